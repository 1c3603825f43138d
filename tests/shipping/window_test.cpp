// The shipment window as it opens, the orders it offers, what it copies
// from the order it is given, and the checks of its boxes and its grid.
#include "ShippingFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"
#include "shipping/ShipmentGrid.h"
#include "shipping/frmShipmentEntry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

using WindowTest = ShippingTest;

// Drives the shipment entry window through its menu entry, its boxes, its grid and directly called
// handlers, then reads back what it shows and what hidden() holds. The fixture supplies the
// database connection, the sign-in and a recorder of message boxes: a test queues the expected
// text with answerOk before the step that raises the box, and checks messages.last() or pending()
// afterwards. Orders are written to the database before their customer is chosen, because that
// choice fills the order list. The helper here returns a list's entries in display order, so whole
// lists can be compared.
QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Runs the same menu item under two sign-ins and then a second time with the window open. Order
// entry permission alone must end in the message with no window created; the repeated choice must
// not reload the form.
TEST_F(WindowTest, TheMenuOpensTheWindowForShipmentEntryAndLeavesAnOpenOneAsItIs)
{
    signIn({QString::fromLatin1(perm::OrderEntry)});
    messages.answerOk(u"You do not have permission to view this screen."_s);
    shell::chooseMenuItem(u"ShipmentEntry"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(ui::Workspace::find<frmShipmentEntry>(), nullptr);

    signIn({QString::fromLatin1(perm::ShipmentEntry)});
    frmShipmentEntry* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Shipment Entry"_s);
    EXPECT_EQ(f->subWindow()->pos(), QPoint(0, 0));
    const int order = addTwoLineOrder();
    chooseOrder(f, u"ACME"_s, order);
    // The window already holds a customer and an order here. Had the menu loaded it afresh, the
    // customer would be blank and the grid would have lost its header and two line rows.
    shell::chooseMenuItem(u"ShipmentEntry"_s);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(f->vsfgItems->rows(), 3);

    f->btnExit_Click();
    // Qt keeps deferred deletions until control returns to the event loop, which a test body never
    // does by itself. Sending them by hand lets the next check see the window really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::Workspace::find<frmShipmentEntry>(), nullptr);
}

// Checks the state before anything is chosen: what each list offers, that no list has a choice
// made for it, and which boxes and buttons are usable. A list that chose its first entry by itself
// would put an unasked value on the shipment.
TEST_F(WindowTest, AWindowJustOpenedOffersActiveRecordsAndLocksWhatItWorksOut)
{
    frmShipmentEntry* f = open();
    EXPECT_EQ(f->dtDate->value(), QDate(2026, 3, 15));
    // A customer or location whose flag is empty is not offered either.
    EXPECT_TRUE(entries(f->cmbCustomer).contains(u"ACME"_s));
    for (const QString& name : {u"Dormant Mills"_s, u"Unflagged"_s})
        EXPECT_FALSE(entries(f->cmbCustomer).contains(name)) << qPrintable(name);
    // The comparison is of the whole list, so it fixes the order of the entries as well as leaving
    // out any location that should not be offered.
    EXPECT_EQ(entries(f->cmbLocation), (QStringList{u"Annex"_s, u"VQP - MS"_s}));
    EXPECT_TRUE(entries(f->cmbShipMethod).contains(u"Truck"_s));
    EXPECT_TRUE(entries(f->cmbTerms).contains(u"Net 90"_s));
    EXPECT_TRUE(entries(f->cmbShipState).contains(u"TX"_s));
    EXPECT_EQ(entries(f->cmbShipState), entries(f->cmbBillState));
    for (ui::ComboBox* list : {f->cmbCustomer, f->cmbOrder, f->cmbLocation, f->cmbShipMethod, f->cmbTerms,
                               f->cmbShipState, f->cmbBillState})
        EXPECT_EQ(list->currentIndex(), -1) << qPrintable(list->objectName());
    // Type-ahead on every list but the terms.
    for (ui::ComboBox* list : {f->cmbCustomer, f->cmbOrder, f->cmbLocation, f->cmbShipMethod, f->cmbShipState,
                               f->cmbBillState})
        EXPECT_TRUE(list->typeAhead()) << qPrintable(list->objectName());
    EXPECT_FALSE(f->cmbTerms->typeAhead());

    for (QWidget* w : std::initializer_list<QWidget*>{f->btnReverse, f->btnEdit, f->btnRemoveRolls,
                                                      f->txtOrderFreight, f->txtOrderMisc, f->txtPrevFreight,
                                                      f->txtPrevMisc, f->txtDiscount, f->txtSubtotal, f->txtTax,
                                                      f->txtTotal, f->txtWeight})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    for (QWidget* w : std::initializer_list<QWidget*>{f->btnSave, f->btnExit, f->txtFreight, f->txtMisc,
                                                      f->btnAddRow, f->btnLoadScans, f->vsfgItems})
        EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
    EXPECT_EQ(f->vsfgItems->rows(), 0); // not even a header
    EXPECT_EQ(f->hidden().mode, ShipmentMode::New);
    EXPECT_EQ(f->SSTab1->tabText(0), u"Shipping Address"_s);
    EXPECT_EQ(f->SSTab1->tabText(1), u"Billing Address"_s);
    EXPECT_EQ(f->SSTab1->tabText(2), u"Memo"_s);
}

// Only orders that are open or partially shipped may be offered, sorted by order number and
// labelled with number and date. B-2 is added before A-1, so a list in order of creation would
// fail.
TEST_F(WindowTest, ACustomerOffersItsOrdersStillToShipByOrderNumber)
{
    const int stillOpen = addTwoLineOrder({{u"OrderNumber"_s, u"B-2"_s}});
    const int partly =
        addTwoLineOrder({{u"OrderNumber"_s, u"A-1"_s}, {u"Status"_s, u"Partially Shipped"_s},
                         {u"OrderDate"_s, QDate(2026, 2, 3)}});
    // The status doubles as the order number, so an order offered by mistake names its own status
    // in the failure output.
    for (const QString& status : {u"Fully Shipped"_s, u"Paid"_s, u"Partially Paid"_s, u"Void"_s, u"Closed"_s})
        addTwoLineOrder({{u"OrderNumber"_s, status}, {u"Status"_s, status}});
    addTwoLineOrder({{u"Customer"_s, u"Dormant Mills"_s}});

    frmShipmentEntry* f = open();
    ASSERT_TRUE(f->cmbCustomer->choose(u"ACME"_s));
    EXPECT_EQ(entries(f->cmbOrder), (QStringList{u"A-1 - 2/3/2026"_s, u"B-2 - 3/15/2026"_s}));
    EXPECT_EQ(f->cmbOrder->key(0).toInt(), partly);
    EXPECT_EQ(f->cmbOrder->key(1).toInt(), stillOpen);
    EXPECT_EQ(f->cmbOrder->currentIndex(), -1);
    // Choosing the customer only fills the order list. The grid stays without rows until an order
    // is chosen as well.
    EXPECT_EQ(f->vsfgItems->rows(), 0);

    // A quote in a name is just a character.
    addCustomer(conn(), u"O'Brien Drapes"_s);
    const int quoted = addTwoLineOrder({{u"Customer"_s, u"O'Brien Drapes"_s}, {u"OrderNumber"_s, u"7'"_s}});
    // The customer was added after the window had filled its lists, so the form is loaded again to
    // pick the name up.
    f->Form_Load();
    ASSERT_TRUE(f->cmbCustomer->choose(u"O'Brien Drapes"_s));
    EXPECT_EQ(entries(f->cmbOrder), QStringList{u"7' - 3/15/2026"_s});
    ASSERT_TRUE(f->cmbOrder->chooseKey(quoted));
    EXPECT_EQ(f->vsfgItems->rows(), 3);
}

// Follows one order with nearly every header field set into the boxes, the charges and the grid,
// then chooses a second, sparse order to show which boxes an empty field leaves alone and which it
// resets.
TEST_F(WindowTest, AnOrderFillsTheHeaderTheChargesStillToBillAndTheGrid)
{
    const int order = addTwoLineOrder(
        {{u"Location"_s, u"Old Store"_s}, {u"FOB"_s, u"Dallas"_s}, {u"ShipTo"_s, u"ACME Dock 4"_s},
         {u"ShipToAddress1"_s, u"1 Mill Road"_s}, {u"ShipToCity"_s, u"Plano"_s}, {u"ShipToState"_s, u"TX"_s},
         {u"ShipToZip"_s, u"75023"_s}, {u"BillTo"_s, u"ACME Accounts"_s}, {u"BillToState"_s, u"Atlantis"_s},
         {u"DiscountPercent"_s, 5}, {u"TaxPercent"_s, 8.25}, {u"ShipMethod"_s, u"Truck"_s},
         {u"Terms"_s, u"Net 90"_s}, {u"Freight"_s, 40}, {u"Miscellaneous"_s, 10},
         {u"Memo"_s, u"Handle with care"_s}});
    // Line 2 is shipped in full already; it still gets its row.
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 50 WHERE OrderID = ? AND ItemNumber = 2"_s, {order});
    // The earlier shipment's charges are what the order's own are reduced by: freight 40 - 15
    // leaves 25 to bill, and miscellaneous 10 - 10 leaves 0.
    addShipment(conn(), order, {{.orderLine = 2, .quantity = 50}}, {{u"Freight"_s, 15}, {u"Miscellaneous"_s, 10}});

    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    EXPECT_EQ(f->hidden().orderId, order);
    // The inactive location is added to the list.
    EXPECT_EQ(f->cmbLocation->currentText(), u"Old Store"_s);
    EXPECT_EQ(f->hidden().orderLocation, u"Old Store"_s);
    EXPECT_EQ(f->txtFOB->text(), u"Dallas"_s);
    EXPECT_EQ(f->txtShipto->text(), u"ACME Dock 4"_s);
    EXPECT_EQ(f->txtShipAddress1->text(), u"1 Mill Road"_s);
    EXPECT_EQ(f->txtShipAddress2->text(), u""_s);
    EXPECT_EQ(f->txtShipCity->text(), u"Plano"_s);
    EXPECT_EQ(f->cmbShipState->currentText(), u"TX"_s);
    EXPECT_EQ(f->txtShipZip->text(), u"75023"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"ACME Accounts"_s);
    EXPECT_EQ(f->cmbBillState->currentIndex(), -1); // not a state of the list
    EXPECT_EQ(f->txtDiscount->text(), u"5"_s);
    EXPECT_EQ(f->txtTax->text(), u"8.25"_s);
    EXPECT_EQ(f->cmbShipMethod->currentText(), u"Truck"_s);
    EXPECT_EQ(f->cmbTerms->currentText(), u"Net 90"_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Handle with care"_s);
    EXPECT_EQ(f->txtOrderFreight->text(), u"40"_s);
    EXPECT_EQ(f->txtPrevFreight->text(), u"15"_s);
    EXPECT_EQ(f->txtFreight->text(), u"25"_s);
    EXPECT_EQ(f->txtOrderMisc->text(), u"10"_s);
    EXPECT_EQ(f->txtPrevMisc->text(), u"10"_s);
    EXPECT_EQ(f->txtMisc->text(), u"0"_s);
    // text() gives the bare number that calculations and comparisons use, while shownText() gives
    // the same value dressed as currency. The two must not be mixed up in a check.
    EXPECT_EQ(f->txtFreight->shownText(), u"$25.00"_s);

    // The grid: the header, one row per line, five hidden columns.
    grid::Grid* g = f->vsfgItems;
    ASSERT_EQ(g->rows(), 3);
    ASSERT_EQ(g->cols(), 18);
    EXPECT_EQ(g->rowCells(0), shipmentHeaders());
    // The loop visits all 18 columns, so it fails both when a listed column shows and when any
    // other column is hidden.
    for (int col = 0; col < 18; ++col)
        EXPECT_EQ(g->isColHidden(col), QList<int>({3, 13, 15, 16, 17}).contains(col)) << col;
    EXPECT_EQ(g->value(1, shipcol::Number), grid::Value(1));
    EXPECT_EQ(g->text(1, shipcol::ItemRoll), u"Apple Linen"_s);
    EXPECT_EQ(g->text(1, shipcol::PartPO), u"AL-1"_s);
    EXPECT_EQ(g->value(1, shipcol::Ordered).money(), Money::fromWhole(100));
    EXPECT_EQ(g->value(1, shipcol::Rolls).money(), Money());
    EXPECT_EQ(g->value(1, shipcol::YardsPerRoll).money(), Money::fromWhole(40));
    EXPECT_EQ(g->value(1, shipcol::ThisShipment).money(), Money());
    EXPECT_EQ(g->shownText(1, shipcol::PriceEach), u"$2.00"_s);
    EXPECT_EQ(g->value(1, shipcol::ID), grid::Value(apple));
    EXPECT_EQ(g->text(1, shipcol::Description), u"Linen, apple green"_s);
    EXPECT_EQ(g->value(1, shipcol::CostEach).money(), Money::fromCents(125));
    EXPECT_EQ(g->text(1, shipcol::MainRow), u"YES"_s);
    EXPECT_EQ(g->value(2, shipcol::TotalShipped).money(), Money::fromWhole(50));
    EXPECT_EQ(g->shownText(2, shipcol::PriceEach), u"$4.50"_s);
    // Nothing is shipped yet: the extensions are this shipment's, 0.
    EXPECT_EQ(g->value(2, shipcol::PriceExt).money(), Money());
    EXPECT_EQ(g->value(2, shipcol::WeightExt).money(), Money());
    for (int row : {1, 2}) {
        EXPECT_EQ(g->cellBackColor(row, shipcol::Rolls), grid::EditableShade);
        EXPECT_EQ(g->cellBackColor(row, shipcol::YardsPerRoll), grid::EditableShade);
        EXPECT_NE(g->cellBackColor(row, shipcol::ItemRoll), grid::EditableShade);
    }
    EXPECT_EQ(f->txtSubtotal->text(), u"0.00"_s);
    // The order's 5 % discount does not touch freight: 25 x 1.0825 = 27.0625, shown as 27.06.
    // Discounting the freight as well would give 25.71.
    EXPECT_EQ(f->txtTotal->text(), u"27.06"_s); // 25 freight with 8.25 % tax

    // Another order of the customer without a location, FOB, ship method or
    // memo keeps those of the first.
    const int bare = addTwoLineOrder({{u"OrderNumber"_s, u"PO-8"_s}, {u"Location"_s, QVariant()}});
    // Choosing the customer again clears these boxes, so they are filled after it and before the
    // order is chosen. Done the other way round, the test would find them blank. The memo needs no
    // retyping because a change of customer leaves it.
    f->cmbCustomer->choose(u"ACME"_s);
    f->txtFOB->setText(u"Dallas"_s);
    f->cmbLocation->choose(u"Annex"_s);
    f->cmbShipMethod->choose(u"Truck"_s);
    ASSERT_TRUE(f->cmbOrder->chooseKey(bare));
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_EQ(f->txtFOB->text(), u"Dallas"_s);
    EXPECT_EQ(f->cmbShipMethod->currentText(), u"Truck"_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Handle with care"_s);
    // The terms were cleared with the customer and not set again, and the order brings none, so
    // nothing is chosen. The charges, by contrast, are written even when the order has none, as 0.
    EXPECT_EQ(f->cmbTerms->currentIndex(), -1);
    EXPECT_EQ(f->txtOrderFreight->text(), u"0"_s);
}

// The charge offered is the order's amount less the sum of its earlier shipments' charges, but not
// below 0. Billed 30 + 25 against 40 gives 0, not -15; billed 40 and then reversed by -40 sums to
// 0, so the full 40 is offered again.
TEST_F(WindowTest, ChargesStillToBillCountEveryEarlierShipmentReversalsIncluded)
{
    struct Case {
        const char* name;
        QList<QPair<double, double>> earlier; // freight, misc of each earlier shipment
        QString freight, misc;
    };
    const QList<Case> cases = {
        {"no earlier shipment", {}, u"40"_s, u"10"_s},
        {"earlier shipments billed more than the order carries", {{30, 4}, {25, 8}}, u"0"_s, u"0"_s},
        {"a reversal's negative charges free them again", {{40, 10}, {-40, -10}}, u"40"_s, u"10"_s},
    };
    frmShipmentEntry* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addTwoLineOrder({{u"Freight"_s, 40}, {u"Miscellaneous"_s, 10}});
        // The earlier shipments carry no lines, so only their charges can affect the result. They
        // must be stored before the order is chosen, which is when the window works out what is
        // left.
        for (const auto& [freight, misc] : c.earlier)
            addShipment(conn(), order, {}, {{u"Freight"_s, freight}, {u"Miscellaneous"_s, misc}});
        chooseOrder(f, u"ACME"_s, order);
        EXPECT_EQ(f->txtFreight->text(), c.freight);
        EXPECT_EQ(f->txtMisc->text(), c.misc);
    }
}

// Fills the window from an order and by hand, then chooses the same customer again. Even an
// unchanged name counts as a fresh start: the order is dropped and the date goes back, while the
// memo and tracking numbers are kept.
TEST_F(WindowTest, ChoosingACustomerClearsTheWindowButTheMemoAndTrackingNumbers)
{
    const int order = addTwoLineOrder({{u"ShipTo"_s, u"Dock"_s}, {u"Freight"_s, 40}, {u"Terms"_s, u"Net 90"_s},
                                       {u"ShipMethod"_s, u"Truck"_s}, {u"ShipToState"_s, u"TX"_s}});
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    f->dtDate->setValue(QDate(2026, 4, 1));
    f->txtMemo->setPlainText(u"Fragile"_s);
    f->txtTrackNumber->setPlainText(u"1Z999"_s);
    f->txtSkids->setText(u"2"_s);
    // Nothing is shipped yet, so the weight comes from the skids alone: 2 x 35 = 70.
    EXPECT_EQ(f->txtWeight->text(), u"70"_s);

    ASSERT_TRUE(f->cmbCustomer->choose(u"ACME"_s));
    EXPECT_EQ(f->dtDate->value(), QDate(2026, 3, 15));
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    EXPECT_FALSE(f->hidden().orderId);
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txtShipto, f->txtOrderFreight, f->txtPrevFreight,
                                                            f->txtFreight, f->txtDiscount, f->txtSkids})
        EXPECT_EQ(box->text(), u""_s) << qPrintable(box->objectName());
    for (ui::ComboBox* list : {f->cmbLocation, f->cmbShipMethod, f->cmbTerms, f->cmbShipState, f->cmbBillState})
        EXPECT_EQ(list->currentIndex(), -1) << qPrintable(list->objectName());
    // The order list is filled again for the customer, so the order just dropped can be chosen
    // once more.
    EXPECT_EQ(f->cmbOrder->count(), 1);
    // Emptying the skids worked the totals out again on the empty grid.
    EXPECT_EQ(f->txtWeight->text(), u"0"_s);
    EXPECT_EQ(f->txtSubtotal->text(), u"0.00"_s);
    EXPECT_EQ(f->txtTotal->text(), u"0"_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Fragile"_s);
    EXPECT_EQ(f->txtTrackNumber->toPlainText(), u"1Z999"_s);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
}

TEST_F(WindowTest, TheTotalsFollowTheSkidsAndTheSubtotalShowsWithGrouping)
{
    const int order = addOrder(conn(), u"ACME"_s,
                               {{.item = apple, .quantity = 1000, .priceEach = Money::fromCents(1234)}},
                               {{u"DiscountPercent"_s, 10}, {u"TaxPercent"_s, 5}});
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    grid::Grid* g = f->vsfgItems;
    g->setText(1, shipcol::Rolls, u"2"_s);
    g->setText(1, shipcol::YardsPerRoll, u"50"_s);
    // The cells are written directly, so the handler that follows a clerk's edit is called here to
    // work out the row and the totals.
    f->vsfgItems_AfterEdit(1, shipcol::YardsPerRoll);
    EXPECT_EQ(g->value(1, shipcol::ThisShipment).money(), Money::fromWhole(100));
    EXPECT_EQ(f->txtSubtotal->text(), u"1,234.00"_s);
    EXPECT_EQ(f->txtSubtotal->shownText(), u"$1,234.00"_s);
    EXPECT_EQ(f->txtWeight->text(), u"50"_s);
    EXPECT_EQ(f->hidden().totalCost, Money::fromWhole(125));
    // (1234 - 123.40) x 1.05, to the cent: what the save stores.
    EXPECT_EQ(f->txtTotal->text(), u"1166.13"_s);
    f->txtSkids->setText(u"2"_s);
    // Changing the skids reworks the totals at once, with no focus handler called: 50 for the
    // goods and 2 x 35 for the skids make 120.
    EXPECT_EQ(f->txtWeight->text(), u"120"_s);
    // Text that is no number counts as no skids and raises no message, so the weight falls back to
    // that of the goods.
    f->txtSkids->setText(u"a few"_s);
    EXPECT_EQ(f->txtWeight->text(), u"50"_s);
}

// Amounts may be typed with a currency sign, grouping commas or parentheses for a negative. Other
// text, an empty box included, is answered with a message and replaced by 0.
TEST_F(WindowTest, ChargeBoxesTakeAmountsAsTheyAreShownAndRefuseAnythingElse)
{
    const int order = addTwoLineOrder();
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    struct Case {
        ui::NumberBox* box;
        QString typed;
        QString total; // "" : refused
    };
    // The order of the cases matters, since each total builds on what the boxes already hold:
    // freight 1250 from the second case plus 12.5 in the third gives 1262.5.
    const QList<Case> cases = {
        {f->txtFreight, u"($25.00)"_s, u"-25"_s},
        {f->txtFreight, u"$1,250.00"_s, u"1250"_s},
        {f->txtMisc, u"12.5"_s, u"1262.5"_s},
        {f->txtFreight, u"abc"_s, u""_s},
        {f->txtMisc, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.box->setText(c.typed);
        // The answer has to be queued before the handler runs, because the message is raised
        // inside it.
        if (c.total.isEmpty())
            messages.answerOk(u"You can only enter currency amounts in this field."_s);
        if (c.box == f->txtFreight)
            f->txtFreight_LostFocus();
        else
            f->txtMisc_LostFocus();
        if (c.total.isEmpty()) {
            EXPECT_EQ(c.box->text(), u"0"_s);
            EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        } else {
            // An accepted amount keeps the form it was typed in; only the total shows how it was
            // read, as with ($25.00) counted as -25.
            EXPECT_EQ(c.box->text(), c.typed);
            EXPECT_EQ(f->txtTotal->text(), c.total);
        }
    }
    EXPECT_EQ(messages.pending(), 0);
    // A box refused into "0" leaves the totals as they were worked out before.
    EXPECT_EQ(f->txtTotal->text(), u"1262.5"_s);
    // A charge that is no amount counts 0 while the box still holds it.
    f->txtFreight->setText(u"lots"_s);
    // No focus handler runs for these two boxes, so the unreadable freight stays in place. The
    // change to the skids then triggers the totals: freight counts 0 and 7.5 remains.
    f->txtMisc->setText(u"7.5"_s);
    f->txtSkids->setText(u"1"_s);
    EXPECT_EQ(f->txtTotal->text(), u"7.5"_s);
}

// Tests both sides of the limit: 250 characters pass silently, 251 bring the message. The text is
// not cut, so the clerk decides what to shorten.
TEST_F(WindowTest, AMemoOfMoreThan250CharactersIsReportedAndKeptAsTyped)
{
    frmShipmentEntry* f = open();
    f->txtMemo->setPlainText(QString(250, u'm'));
    f->txtMemo_LostFocus();
    EXPECT_TRUE(messages.shown().empty());

    f->txtMemo->setPlainText(QString(251, u'm'));
    messages.answerOk(u"This field can only be up to 250 characters."_s);
    f->txtMemo_LostFocus();
    EXPECT_EQ(messages.last().title, u"Too Much Data"_s);
    EXPECT_EQ(f->txtMemo->toPlainText().size(), 251);
    // The memo sits on the third tab, which is brought to the front so the clerk sees the box the
    // message is about.
    EXPECT_EQ(f->SSTab1->currentIndex(), 2);

    // No more than 254 characters go in.
    f->txtMemo->setPlainText(QString(255, u'm'));
    EXPECT_EQ(f->txtMemo->toPlainText().size(), 254);
}

// Clicks a different box each time, so every click moves the focus, and mixes boxes that select
// their text with boxes that do not.
TEST_F(WindowTest, OnlyTheFOBShipToAndFreightBoxesSelectTheirTextOnFocus)
{
    frmShipmentEntry* f = open();
    for (QLineEdit* box : {f->txtFOB, f->txtShipto, f->txtShipAddress1, static_cast<QLineEdit*>(f->txtFreight),
                           static_cast<QLineEdit*>(f->txtMisc)}) {
        // An empty box can never have selected text, so each gets some, and any selection left by
        // setting it is dropped before the clicks.
        box->setText(u"12"_s);
        box->deselect();
    }
    struct Case {
        QLineEdit* box;
        bool selects;
    };
    for (const Case& c : {Case{f->txtFOB, true}, Case{f->txtShipAddress1, false}, Case{f->txtShipto, true},
                          Case{f->txtMisc, false}, Case{f->txtFreight, true}}) {
        QTest::mouseClick(c.box, Qt::LeftButton);
        // A mouse press in a line edit places the cursor and drops the selection, so the check
        // waits until pending events have run and looks at what the clerk is left with.
        QApplication::processEvents();
        EXPECT_EQ(c.box->hasSelectedText(), c.selects) << qPrintable(c.box->objectName());
    }
}

// Asks the handler that precedes an edit about every column of two rows, after a roll row has been
// inserted. Columns 1, 2, 6 and 7 accept typing and the other columns refuse it, by the same rule
// in both rows.
TEST_F(WindowTest, OnlyTheSerialPOAndQuantitiesCanBeTypedIntoTheGrid)
{
    const int order = addTwoLineOrder();
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    f->vsfgItems->setCurrentCell(1, 0);
    f->InsertRollRow(1);
    for (int row : {1, 2})
        for (int col = 0; col < 18; ++col) {
            // The handler answers through this reference. It is reset to false for each cell, so a
            // refusal must be set by the handler and cannot carry over from the cell before.
            bool cancel = false;
            f->vsfgItems_BeforeEdit(row, col, cancel);
            EXPECT_EQ(cancel, !QList<int>({1, 2, 6, 7}).contains(col)) << row << ", " << col;
        }
}

} // namespace
