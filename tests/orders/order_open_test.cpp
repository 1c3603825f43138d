/*
 * Opens stored orders in the order entry window and checks what the window then shows, locks and
 * keeps. A fixture adds the lookup rows and writes orders straight to the tables; the tests go
 * through openStored or OpenOrder and read back the window's controls, its lines and the two lists
 * vsfgCopy and vsfgDeleteItems. The global flag shell::AppState.OrderCopyPending turns opening
 * into copying, so it has to be set before the order is opened. Answers to prompts are queued in
 * messages before the step that raises the prompt.
 */
#include "OrderEntryFixture.h"
#include "items/HandOffs.h"
#include "platform/core/Clock.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

// Adds the lookup rows that the stored headers refer to, so that a value such as "Net 30" has a
// list entry to match. Values the lists lack, such as the location "DELETED", are left out of the
// set-up on purpose of the tests that use them.
class OpenOrder : public OrderEntryTest {
protected:
    void SetUp() override
    {
        OrderEntryTest::SetUp();
        db::exec(conn(), u"INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"_s);
        db::exec(conn(), u"INSERT INTO ShipMethod (Name) VALUES ('UPS GROUND')"_s);
        db::exec(conn(), u"INSERT INTO OrderType (Name) VALUES ('SAMPLE')"_s);
    }

    // An order of ACME with two lines (Velvet Blue 10 at 2.125, Linen Grey 3
    // at 4) at MAIN; `more` states further columns.
    int storedOrder(const Columns& more = {})
    {
        Columns all{{u"Location"_s, u"MAIN"_s}};
        // Location can now stand in the list twice, MAIN first and the caller's value after it.
        // The tests that pass DELETED count on the later entry winning, so `more` must be appended
        // and not put in front.
        all += more;
        return addOrder(conn(), u"ACME"_s,
                        {{.item = velvet, .quantity = 10, .priceEach = money("2.125")},
                         {.item = linen, .quantity = 3, .priceEach = money("4")}},
                        all);
    }

    // Gives back the object names of the disabled controls, in the order passed in. Callers
    // compare the size of the list and print the names, so a failure says which controls differ
    // and not just how many.
    static QStringList disabledOf(frmOrderEntry* f, std::initializer_list<QWidget*> controls)
    {
        QStringList out;
        for (QWidget* w : controls)
            if (!w->isEnabled())
                out << w->objectName();
        return out;
    }
};

TEST_F(OpenOrder, TheStoredHeaderFillsTheWindow)
{
    // The rep is inactive and so not offered by the list. The order below still points to this
    // user, which forces the window to add the entry when it opens the order.
    const int formerRep = addUser(conn(), u"Former Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});
    const int id = storedOrder({{u"Location"_s, u"DELETED"_s},
                                {u"SalesRep"_s, formerRep},
                                {u"OrderNumber"_s, u"PO-55"_s},
                                {u"Terms"_s, u"Net 30"_s},
                                {u"FOB"_s, u"Mill"_s},
                                {u"OrderType"_s, QVariant()},
                                {u"OrderDate"_s, QDate(2026, 2, 1)},
                                {u"RequestedShipDate"_s, QDate(2026, 2, 20)},
                                {u"RequestedDeliveryDate"_s, u"3/6/2026"_s},
                                {u"ShipDate"_s, u"2/25/2026"_s},
                                {u"ETA"_s, u"3/2/2026"_s},
                                {u"ShipMethod"_s, u"UPS GROUND"_s},
                                {u"Status"_s, QVariant()},
                                {u"Memo"_s, u"Order memo"_s},
                                {u"Memo2"_s, QVariant()},
                                {u"BillTo"_s, u"ACME Accounts"_s},
                                {u"BillToState"_s, u"NC"_s},
                                {u"ShipToState"_s, QVariant()},
                                {u"TPBillToCity"_s, u"Reno"_s},
                                {u"FreightTerms"_s, u"Collect"_s},
                                {u"Freight"_s, 12.5},
                                {u"Miscellaneous"_s, QVariant()},
                                {u"DiscountPercent"_s, 5},
                                {u"TaxPercent"_s, QVariant()},
                                {u"SubTotal"_s, QVariant()},
                                {u"Total"_s, QVariant()},
                                {u"ProductCategory"_s, u"Sofa"_s},
                                {u"ShipFrom"_s, u""_s},
                                {u"ShipFromCity"_s, u"Dallas"_s}});
    // The down payment is a row of its own that refers to the order, so it can be inserted only
    // once the order's ID is known, and before the window reads the order.
    db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, 25, 'Check', '501')"_s,
             {id});
    frmOrderEntry* f = openStored(id);

    EXPECT_EQ(f->lblID->text(), QString::number(id));
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s) << "no status shows Open";
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"ACME"_s);
    // findText returns the first entry with this text. If it equals the current index, the stored
    // customer was matched to the existing entry and not added a second time behind it.
    EXPECT_EQ(f->cmbCustomer->findText(u"ACME"_s), f->cmbCustomer->currentIndex());
    EXPECT_TRUE(f->chkPriceHistory->isChecked());
    EXPECT_EQ(f->txtOrderNumber->text(), u"PO-55"_s);
    EXPECT_EQ(ui::chosenText(f->cmbTerms), u"Net 30"_s);
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Regular"_s);
    EXPECT_EQ(f->txtFOB->text(), u"Mill"_s);
    EXPECT_EQ(f->cmbOrderType->currentIndex(), 0) << "no order type: the list's first entry";
    EXPECT_EQ(ui::chosenText(f->cmbLocationOE), u"DELETED"_s) << "a location the list lacks is added";
    EXPECT_EQ(f->txtLocationOE->text(), u"DELETED"_s);
    EXPECT_EQ(ui::chosenText(f->cmbSalesRep), u"Former Rep"_s) << "a rep the list lacks is added";
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), formerRep);
    EXPECT_EQ(f->dtOrderDate->date(), QDate(2026, 2, 1));
    EXPECT_EQ(f->dtRequestedShipDate->date(), QDate(2026, 2, 20));
    EXPECT_EQ(f->txtReqDeliveryDate->text(), u"3/6/2026"_s);
    EXPECT_EQ(f->txtShipDate->text(), u"2/25/2026"_s);
    EXPECT_EQ(f->txtETA->text(), u"3/2/2026"_s);
    EXPECT_EQ(ui::chosenText(f->cmbShipMethod), u"UPS GROUND"_s);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Order memo"_s);
    EXPECT_EQ(f->txtMemo2->toPlainText(), u""_s);
    EXPECT_EQ(f->txtBillTo->text(), u"ACME Accounts"_s);
    EXPECT_EQ(ui::chosenText(f->cmbBillState), u"NC"_s);
    // A NULL state selects nothing, unlike the NULL order type above, which falls back to entry 0.
    EXPECT_EQ(f->cmbShipState->currentIndex(), -1);
    EXPECT_EQ(f->txtShipto->text(), u"ACME"_s);
    EXPECT_EQ(f->txtTPBillToCity->text(), u"Reno"_s);
    EXPECT_EQ(ui::chosenText(f->cmbFreight), u"Collect"_s);
    EXPECT_EQ(f->txtFreight->text(), u"12.5"_s);
    EXPECT_EQ(f->txtMisc->text(), u""_s);
    EXPECT_EQ(f->txtDiscountPercent->text(), u"5"_s);
    EXPECT_EQ(f->txtTaxPercent->text(), u""_s);
    EXPECT_EQ(f->cmbProductCategory->currentText(), u"Sofa"_s);
    EXPECT_EQ(f->txtShipFromCity->text(), u""_s) << "without a ship-from name none of the block shows";
    // The test does not know the ID the database gave the payment row, so it checks just that one
    // is held.
    EXPECT_EQ(f->txtDownPaymentID->text().isEmpty(), false);
    EXPECT_EQ(f->txtPayment->text(), u"25"_s);
    EXPECT_EQ(f->cmbPaymentType->currentText(), u"Check"_s);
    EXPECT_EQ(f->txtCheckNumber->text(), u"501"_s);
    // The totals are worked out from the lines: 21.25 + 12.
    EXPECT_EQ(f->lblSubTotal->text(), u"33.25"_s);
    ASSERT_EQ(f->lines().size(), 2);
    EXPECT_EQ(f->lines()[0].PriceExt, money("21.25"));
    EXPECT_FALSE(f->cmbSalesType->isEnabled()) << "an order with lines keeps its sales type";
    EXPECT_TRUE(f->cmbCustomer->isEnabled());

    // The snapshot of the stored lines, by line number.
    ASSERT_EQ(f->vsfgCopy.size(), 2);
    EXPECT_EQ(f->vsfgCopy[0].Item, velvet);
    EXPECT_EQ(f->vsfgCopy[0].PriceExt, money("21.25"));
    EXPECT_EQ(f->vsfgCopy[1].Item, linen);
    EXPECT_TRUE(f->vsfgDeleteItems.isEmpty());

    // Saving stores the same rep and location again.
    f->btnSave_Click();
    // Saving must have closed the window before the table is read; had the save been refused, the
    // two checks below would pass on the old values without proving anything.
    ASSERT_TRUE(f->isUnloaded());
    // Both values were missing from the lists, so a save that took just what the lists normally
    // offer would lose them.
    EXPECT_EQ(scalar(u"SELECT SalesRep FROM Orders WHERE ID = ?"_s, {id}).toInt(), formerRep);
    EXPECT_EQ(scalar(u"SELECT Location FROM Orders WHERE ID = ?"_s, {id}).toString(), u"DELETED"_s);
}

TEST_F(OpenOrder, AClosedOrderIsShownOnly)
{
    const int id = storedOrder({{u"Status"_s, u"Closed"_s}});
    frmOrderEntry* f = openStored(id);
    EXPECT_EQ(f->lblStatus->text(), u"Closed"_s);
    // The list type is spelled out because the controls have different classes, and a bare braced
    // list could not settle on one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmbCustomer, f->txtFOB, f->txtMemo, f->cmbItem, f->btnInsert,
                                                      f->btnSave, f->btnSaveShip, f->btnRemove, f->txtFreight})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // What is needed to look at the order and leave it stays enabled. Qt disables children
    // together with their parent, so a container that holds usable controls cannot itself be
    // switched off.
    for (QWidget* w : std::initializer_list<QWidget*>{f->btnOpenOrder, f->btnExit, f->vsfgItems, f->tbsInfo, f->fraItems})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(OpenOrder, ShippedYardsLockTheHeaderOnceTheyComeToAWholeYard)
{
    struct Case {
        QList<double> shipped;
        bool locked;
    };
    // Two lines at 0.4 come to 0.8 and do not lock, yet a single 0.6 does, so the lines are judged
    // one by one and not by their sum. A line at exactly 0.5 does not lock. This agrees with
    // rounding each line to a whole number, halves to even: 0.4 and 0.5 give 0, 0.6 gives 1.
    const Case cases[] = {{{0.4, 0.4}, false}, {{0.6, 0}, true}, {{0.5, 0}, false}, {{1, 0}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.shipped));
        const int id = storedOrder();
        // Item numbers start at 1 and the list index at 0, so `shipped` needs one figure for each
        // of the two lines of storedOrder.
        for (int line : {1, 2})
            db::exec(conn(), u"UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND ItemNumber = ?"_s,
                     {k.shipped[line - 1], id, line});
        figureCheck().rebase(); // shipped by hand
        frmOrderEntry* f = openStored(id);
        const QStringList header = disabledOf(f, {f->cmbCustomer, f->cmbTerms, f->dtOrderDate, f->txtShipDate,
                                                  f->cmbShipMethod, f->dtRequestedShipDate, f->txtETA});
        // The lock covers these seven controls together: either seven are disabled or none is,
        // with no state between.
        EXPECT_EQ(header.size(), k.locked ? 7 : 0) << header.join(u' ').toStdString();
        EXPECT_TRUE(f->txtOrderNumber->isEnabled()) << "opening leaves the PO number open";
        EXPECT_TRUE(f->cmbLocationOE->isEnabled());
    }
}

TEST_F(OpenOrder, ACopyIsANewOpenOrderWithNothingShipped)
{
    const int source = storedOrder({{u"Status"_s, u"Partially Shipped"_s}, {u"OrderDate"_s, QDate(2026, 1, 5)},
                                     {u"DirectSale"_s, 1}});
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 3 WHERE OrderID = ?"_s, {source});
    figureCheck().rebase(); // shipped by hand
    // The flag is global and is read when the order is opened, so it must be set before
    // openStored. From here on the source only supplies values; it is not the order being edited.
    shell::AppState.OrderCopyPending = true;
    frmOrderEntry* f = openStored(source);
    EXPECT_TRUE(f->lblID->text().isEmpty());
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    // The source is dated 5 January 2026; the copy takes the current day of the program's clock
    // instead.
    EXPECT_EQ(f->dtOrderDate->date(), core::Clock::today());
    for (const orders::OrderLine& l : f->lines())
        EXPECT_EQ(l.Shipped, Money());
    EXPECT_EQ(f->lines()[0].PriceEach, money("2.125")) << "prices are not looked up again";
    // Each source line has 3 yards shipped, which would lock the customer if the order were opened
    // as itself. In the copy the shipped figures are zero, so that lock must not carry over.
    EXPECT_TRUE(f->cmbCustomer->isEnabled()) << "no lock of the source applies";
    EXPECT_FALSE(f->cmbSalesType->isEnabled());
    EXPECT_FALSE(f->chkDirectSale->isEnabled()) << "a copy of a direct sale cannot be made one";
    EXPECT_EQ(f->lblSubTotal->text(), u"33.25"_s);
    EXPECT_TRUE(f->txtLocationOE->text().isEmpty());
    // The snapshot holds lines as stored, and a copy has none stored yet.
    EXPECT_TRUE(f->vsfgCopy.isEmpty());
    EXPECT_EQ(ui::chosenText(f->cmbLocationOE), u"MAIN"_s);

    // The flag stays until the window closes: the next order opened is a copy too.
    f->OpenOrder(source);
    EXPECT_TRUE(f->lblID->text().isEmpty());
    // The copy counts as an unsaved new order, so leaving the window asks about it; the answer has
    // to be waiting before the exit click.
    messages.answerDiscard(u"Save the new order?"_s);
    f->btnExit_Click();
    // Closing the window is what clears the flag. Left set, it would make the next stored order
    // open as a copy.
    EXPECT_FALSE(shell::AppState.OrderCopyPending);
}

TEST_F(OpenOrder, OpeningOverAnotherOrderShowsNothingOfTheFormer)
{
    // The first order carries something in each place that could linger: a read-only status, a
    // memo, an ETA, a down payment and a location added to the list. The second has none of these.
    const int first = storedOrder({{u"Status"_s, u"Closed"_s}, {u"Memo"_s, u"first memo"_s}, {u"ETA"_s, u"soon"_s},
                                   {u"Location"_s, u"DELETED"_s}});
    db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod) VALUES (?, 25, 'Check')"_s, {first});
    const int second = addOrder(conn(), u"Plain Buyer"_s, {{.item = linen, .quantity = 1, .priceEach = money("4")}},
                                {{u"Location"_s, u"MAIN"_s}, {u"ETA"_s, QVariant()}});
    frmOrderEntry* f = openStored(first);
    // Puts a line into the list of deletions by hand, since opening alone leaves it empty. Without
    // this, the check that the list is emptied would hold even if OpenOrder never touched it.
    f->vsfgDeleteItems.append(f->vsfgCopy.first());
    f->OpenOrder(second);
    EXPECT_EQ(f->lblID->text(), QString::number(second));
    EXPECT_TRUE(f->txtMemo->toPlainText().isEmpty());
    EXPECT_TRUE(f->txtETA->text().isEmpty());
    EXPECT_TRUE(f->txtPayment->text().isEmpty());
    EXPECT_TRUE(f->txtDownPaymentID->text().isEmpty());
    // Orders of ACME open with this box checked, so an unchecked box shows that it was set anew
    // for the second customer.
    EXPECT_FALSE(f->chkPriceHistory->isChecked());
    EXPECT_EQ(f->vsfgCopy.size(), 1);
    EXPECT_TRUE(f->vsfgDeleteItems.isEmpty());
    EXPECT_TRUE(f->txtFOB->isEnabled()) << "the former order's read-only state is gone";
    EXPECT_EQ(f->cmbLocationOE->findText(u"DELETED"_s), -1) << "the lists are the window's own again";

    // No such order: the window keeps what it shows.
    f->OpenOrder(0);
    // With no order of this ID, OpenOrder must stop before it clears anything; otherwise the
    // window would end up blank or half filled.
    EXPECT_EQ(f->lblID->text(), QString::number(second));
    EXPECT_EQ(f->lines().size(), 1);
}

TEST_F(OpenOrder, TheItemInquiriesOpenTheOrderInItsWindow)
{
    const int id = storedOrder();
    // The opener is provided for the whole test, so the second call further down is refused for
    // lack of permission and not because nobody answers the hand-off.
    handoff::Provided<items::OrderEntryWindow> opener{items::orderEntryWindow, {.openOrder = orders::openOrderWindow}};
    workspace = std::make_unique<TestWorkspace>();
    EXPECT_TRUE(items::orderEntryWindow.call(&items::OrderEntryWindow::openOrder, id));
    frmOrderEntry* f = ui::Workspace::find<frmOrderEntry>();
    // An ASSERT, because the lines below use the pointer and must not run without a window.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblID->text(), QString::number(id));
    EXPECT_EQ(f->lines().size(), 2);

    // Without "Order Entry" the hand-off refuses.
    f->btnExit_Click();
    signIn({});
    messages.answerOk(u"You do not have permission to view this screen."_s);
    EXPECT_FALSE(items::orderEntryWindow.call(&items::OrderEntryWindow::openOrder, id));
    EXPECT_EQ(ui::Workspace::find<frmOrderEntry>(), nullptr);
}

} // namespace
