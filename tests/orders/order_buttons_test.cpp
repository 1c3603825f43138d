/*
 * Exercises the buttons of the order window: removing and inserting lines, closing and reopening
 * an order, clearing the line boxes, resetting the header and copying the billing address. A test
 * typically builds an order through the window or stores one and opens it, queues the answers to
 * the questions it expects, calls the click handler and then compares lines, labels and enabled
 * states. Answers must be queued before the click, because the handler asks its question while it
 * runs. Tests on stored orders also follow the two lists the window keeps beside its visible
 * lines: the stored lines still present and the stored lines removed.
 */
#include "OrderEntryFixture.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;


namespace {

// Shared by two tests, because the Open Order button and an Insert on an order that is not open
// ask the same question.
const QString Reopen = u"Are you sure you want to open this order?"_s;

// Adds helpers that address a line by its grid row. Rows of lines count from 1, so a row equals
// the number of the line it shows, and both shift together when an earlier line is removed.
class OrderButtons : public OrderEntryTest {
protected:
    // "1 Velvet Blue 10": each line's number, item and quantity.
    static QStringList shown(const QList<orders::OrderLine>& lines)
    {
        QStringList out;
        for (const orders::OrderLine& l : lines)
            out << u"%1 %2 %3"_s.arg(l.ItemNumber).arg(l.ItemName, l.Quantity.toString());
        return out;
    }
    static void select(frmOrderEntry* f, int row)
    {
        // The current cell is first moved off the grid, so that picking a row that is already
        // current still counts as a change and loads the line into the edit boxes.
        f->vsfgItems->setCurrentCell(-1, -1);
        f->vsfgItems->setCurrentCell(row, 1);
    }
    // Covers only the path on which the confirmation is asked. An order with shipments gets a
    // different message, so the test for that case presses the button itself.
    void remove(frmOrderEntry* f, int row, bool yes = true)
    {
        select(f, row);
        messages.expect(yes ? ui::Answer::Yes : ui::Answer::No,
                        u"Are you sure you want to delete line item %1?"_s.arg(row));
        f->btnRemove_Click();
        EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    }
    // A stored order of Plain Buyer at MAIN: Velvet Blue 1, Linen Grey 2, Velvet Blue 3.
    int storedOrder(const Columns& more = {})
    {
        // The location goes in first and the caller's columns are added after it, so a test names
        // only what is special about its order. At 8.5, 4 and 8.5 each, the three lines come to
        // 8.5 + 8 + 25.5 = 42.
        Columns all{{u"Location"_s, u"MAIN"_s}};
        all += more;
        return addOrder(conn(), u"Plain Buyer"_s,
                        {{.item = velvet, .quantity = 1, .priceEach = money("8.5")},
                         {.item = linen, .quantity = 2, .priceEach = money("4")},
                         {.item = velvet, .quantity = 3, .priceEach = money("8.5")}},
                        all);
    }
};

// Works on an order that was never stored. The subtotal starts at 8.5 + 8 + 25.5 + 16 = 58, and
// removing the two Linen Grey at 4 each brings it to 50.
TEST_F(OrderButtons, RemovingALineMovesTheLaterLinesUp)
{
    frmOrderEntry* f = openOrder();
    enterLine(f, u"Velvet Blue"_s, u"1"_s);
    enterLine(f, u"Linen Grey"_s, u"2"_s);
    enterLine(f, u"Velvet Blue"_s, u"3"_s);
    enterLine(f, u"Linen Grey"_s, u"4"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"58"_s);

    // Declining must leave all four lines in place, so the accepted removal after it starts from
    // the same state.
    remove(f, 2, false);
    EXPECT_EQ(f->lines().size(), 4) << "declined";

    remove(f, 2);
    EXPECT_EQ(shown(f->lines()),
              (QStringList{u"1 Velvet Blue 1"_s, u"2 Velvet Blue 3"_s, u"3 Linen Grey 4"_s}));
    EXPECT_EQ(f->lblSubTotal->text(), u"50"_s);
    // An empty line label means that no line is being edited, so the next Insert would add a line
    // instead of changing one.
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    // Both lists concern stored lines only. Nothing here has been saved, so a removal leaves no
    // trace in either.
    EXPECT_TRUE(f->vsfgCopy.isEmpty());
    EXPECT_TRUE(f->vsfgDeleteItems.isEmpty());

    // With no line chosen nothing happens.
    f->btnRemove_Click();
    EXPECT_EQ(f->lines().size(), 3);
    EXPECT_EQ(messages.pending(), 0);

    EXPECT_FALSE(f->cmbSalesType->isEnabled());
    // Row 1 is removed each time because the remaining lines move up into it; counting upwards
    // would skip lines.
    for (int n = 0; n < 3; ++n)
        remove(f, 1);
    EXPECT_TRUE(f->lines().isEmpty());
    EXPECT_TRUE(f->cmbSalesType->isEnabled()) << "the last line gone, the sales type may change";
}

// A removed stored line moves from vsfgCopy to vsfgDeleteItems with the quantity it had in the
// database, not the one last typed in the window.
TEST_F(OrderButtons, AStoredLineRemovedIsKeptAsStoredForTheSave)
{
    const int id = storedOrder();
    frmOrderEntry* f = openStored(id);
    enterLine(f, u"Linen Grey"_s, u"4"_s);
    // Changed in the window first: what is reserved for it is what was stored.
    select(f, 2);
    // The line was stored with 2 and now reads 7. The entry in the delete list must still say 2.
    f->txtQty->setText(u"7"_s);
    // With a line chosen, Insert writes the boxes back to that line, so the order still has four
    // lines before the removal.
    f->btnInsert_Click();
    remove(f, 2);
    // ASSERT, because the next checks index element 0 and would read beyond an empty list.
    ASSERT_EQ(f->vsfgDeleteItems.size(), 1);
    EXPECT_EQ(f->vsfgDeleteItems[0].Item, linen);
    EXPECT_EQ(f->vsfgDeleteItems[0].Quantity, money("2"));
    // The copy keeps the stored numbers 1 and 3, while the window renumbers its own lines to 1, 2
    // and 3. The two numberings therefore part after the first removal.
    EXPECT_EQ(shown(f->vsfgCopy), (QStringList{u"1 Velvet Blue 1"_s, u"3 Velvet Blue 3"_s}));
    EXPECT_EQ(shown(f->lines()), (QStringList{u"1 Velvet Blue 1"_s, u"2 Velvet Blue 3"_s, u"3 Linen Grey 4"_s}));

    // The line added since leaves both lists alone.
    remove(f, 3);
    EXPECT_EQ(f->vsfgDeleteItems.size(), 1);
    EXPECT_EQ(f->vsfgCopy.size(), 2);

    // A line added since is told by its row, not its number: after line 1
    // went, the added line carries number 3 as a stored line did.
    f = openStored(id);
    enterLine(f, u"Linen Grey"_s, u"4"_s);
    remove(f, 1);
    EXPECT_EQ(shown(f->lines()).last(), u"3 Linen Grey 4"_s);
    remove(f, 3);
    EXPECT_EQ(shown(f->vsfgDeleteItems), QStringList{u"1 Velvet Blue 1"_s});
    // The copy still holds the lines stored as 2 and 3. Matching the added line by its number 3
    // would have dropped the second of them and left one.
    EXPECT_EQ(f->vsfgCopy.size(), 2);
}

// Shipment on one line blocks removal for the whole order, even of a line that has shipped
// nothing.
TEST_F(OrderButtons, NoLineOfAnOrderWithShipmentsCanBeRemoved)
{
    const int id = storedOrder();
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 0.25 WHERE OrderID = ? AND ItemNumber = 3"_s, {id});
    figureCheck().rebase(); // shipped by hand
    frmOrderEntry* f = openStored(id);
    enterLine(f, u"Linen Grey"_s, u"4"_s);
    select(f, 4);
    messages.answerOk(u"One or more Shipments exists for this Order. The line item cannot be deleted."_s);
    f->btnRemove_Click();
    EXPECT_EQ(messages.last().title, u"Cannot Delete Line Item"_s);
    EXPECT_EQ(f->lines().size(), 4);
    EXPECT_TRUE(f->vsfgDeleteItems.isEmpty());
}

TEST_F(OrderButtons, CloseOrderCutsEveryLineDownToWhatShipped)
{
    struct Case {
        const char* name;
        QList<double> shipped;
        bool yes;
        QStringList quantities;
        QString subtotal;
    };
    const Case cases[] = {
        {"nothing shipped", {0, 0, 0}, true, {u"0"_s, u"0"_s, u"0"_s}, u"0"_s},
        {"fully shipped", {1, 2, 3}, true, {u"1"_s, u"2"_s, u"3"_s}, u"42"_s},
        {"part shipped", {1, 0.5, 0}, true, {u"1"_s, u"0.5"_s, u"0"_s}, u"10.5"_s},
        {"declined", {0, 0, 0}, false, {u"1"_s, u"2"_s, u"3"_s}, u"42"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int id = storedOrder();
        // Item numbers start at 1 and the list at 0, hence the shift by one. The amounts are
        // written before the window opens, since it works from the lines it loads.
        for (int line = 1; line <= 3; ++line)
            db::exec(conn(), u"UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND ItemNumber = ?"_s,
                     {k.shipped[line - 1], id, line});
        frmOrderEntry* f = openStored(id);
        messages.expect(k.yes ? ui::Answer::Yes : ui::Answer::No, u"Are you sure you want to close this order?"_s);
        f->btnCloseOrder_Click();
        EXPECT_EQ(messages.last().title, u"Close Confirmation"_s);
        QStringList quantities;
        for (const orders::OrderLine& l : f->lines()) {
            quantities << l.Quantity.toString();
            // The extensions are compared with a fresh calculation from the reduced quantity, so a
            // close that changed the quantity alone would fail here.
            EXPECT_EQ(l.PriceExt, orders::extension(l.Quantity, l.PriceEach));
            EXPECT_EQ(l.WeightExt, orders::extension(l.Quantity, l.WeightEach));
            EXPECT_EQ(l.CostExt, orders::extension(l.Quantity, l.CostEach));
        }
        EXPECT_EQ(quantities, k.quantities);
        EXPECT_EQ(f->lblSubTotal->text(), k.subtotal);
        EXPECT_EQ(f->lblStatus->text(), u"Open"_s) << "the status stays";

        // "Exit" without saving, what changed discarded, leaves the stored
        // order as it was.
        if (k.quantities != QStringList{u"1"_s, u"2"_s, u"3"_s})
            messages.answerDiscard(u"Save the changes to order %1?"_s.arg(id));
        f->btnExit_Click();
        // The stored quantities must still add up to 1 + 2 + 3 = 6, which shows that closing
        // changes the window only and needs a save to reach the tables.
        EXPECT_EQ(Money::fromVariant(scalar(u"SELECT SUM(Quantity) FROM OrderItems WHERE OrderID = ?"_s, {id})),
                  money("6"));
        EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Adjustments"_s).toInt(), 0);
    }
}

// Reopening gives the status Open whatever it was before, but only an accepted reopening of a Void
// order sets ReopenedFromVoid.
TEST_F(OrderButtons, OpenOrderAsksThenOpensTheOrderForChanges)
{
    struct Case {
        const char* name;
        QString status;
        QList<double> shipped; // per stored line; none: a new order without lines
        bool yes;
        bool reopenedFromVoid;
        bool headerLocked;
    };
    // The two partly shipped cases differ in the header lock: 0.3 and 0.4 shipped leave the header
    // fields editable, while one whole yard on a line locks them.
    const Case cases[] = {
        {"declined", u"Void"_s, {0, 0, 0}, false, false, false},
        {"void", u"Void"_s, {0, 0, 0}, true, true, false},
        {"partly shipped", u"Partially Shipped"_s, {0.3, 0.4, 0}, true, false, false},
        {"a whole yard shipped", u"Partially Shipped"_s, {1, 0, 0}, true, false, true},
        {"closed", u"Closed"_s, {0, 0, 0}, true, false, false},
        {"a new order", u""_s, {}, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmOrderEntry* f = nullptr;
        if (k.shipped.isEmpty()) {
            f = openOrder();
        } else {
            const int id = storedOrder({{u"Status"_s, k.status}});
            for (int line = 1; line <= 3; ++line)
                db::exec(conn(), u"UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND ItemNumber = ?"_s,
                         {k.shipped[line - 1], id, line});
            f = openStored(id);
        }
        // Read before the click, so that the declined case can show that the status did not move.
        const QString before = f->lblStatus->text();
        messages.expect(k.yes ? ui::Answer::Yes : ui::Answer::No, Reopen);
        f->btnOpenOrder_Click();
        EXPECT_EQ(messages.last().title, u"Open Order Confirmations"_s);
        EXPECT_EQ(f->ReopenedFromVoid, k.reopenedFromVoid);
        // A declined question ends the case here; the checks below describe an order that was
        // really opened.
        if (!k.yes) {
            EXPECT_EQ(f->lblStatus->text(), before);
            continue;
        }
        EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
        for (QWidget* w : std::initializer_list<QWidget*>{f->txtFOB, f->btnSave, f->cmbItem, f->txtItemID})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(f->txtItemID->isVisible()) << "hidden controls stay hidden";
        // These controls show computed or fixed values and stay disabled even though the order is
        // open for changes.
        for (QWidget* w : std::initializer_list<QWidget*>{f->chkDirectSale, f->lblPriceExt, f->lblWeightExt,
                                                          f->txtTotalWeight, f->lblSubTotal, f->lblTotal})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(f->cmbSalesType->isEnabled(), k.shipped.isEmpty()) << "locked while there are lines";
        for (QWidget* w : std::initializer_list<QWidget*>{f->cmbCustomer, f->txtOrderNumber, f->cmbTerms,
                                                          f->dtOrderDate, f->txtShipDate, f->cmbShipMethod,
                                                          f->dtRequestedShipDate, f->txtETA})
            EXPECT_EQ(w->isEnabled(), !k.headerLocked) << w->objectName().toStdString();
    }
}

// One click does both steps: a Yes reopens the order and then adds the line that was already in
// the boxes. A No leaves the three lines and the status as they were.
TEST_F(OrderButtons, InsertOnAnOrderThatIsNotOpenOffersToReopenItFirst)
{
    const int id = storedOrder({{u"Status"_s, u"Fully Shipped"_s}});
    frmOrderEntry* f = openStored(id);
    messages.answerNo(Reopen);
    enterLine(f, u"Linen Grey"_s, u"5"_s);
    EXPECT_EQ(f->lines().size(), 3);
    EXPECT_EQ(f->lblStatus->text(), u"Fully Shipped"_s);

    messages.answerYes(Reopen);
    enterLine(f, u"Linen Grey"_s, u"5"_s);
    EXPECT_EQ(f->lines().size(), 4);
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
}

// The order is stored with values unlike those of a new order, so that a field the reset missed
// would show. Lines, customer, location and the order's ID must survive it.
TEST_F(OrderButtons, ResetOrderHeaderPutsTheHeaderBackToANewOrder)
{
    // The order refers to these terms by name, so the row is added before the order that uses it
    // and before the window loads its lists.
    db::exec(conn(), u"INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)"_s);
    const int id = storedOrder({{u"Terms"_s, u"Net 30"_s},
                                {u"FOB"_s, u"Mill"_s},
                                {u"OrderNumber"_s, u"PO-9"_s},
                                {u"OrderDate"_s, QDate(2026, 1, 2)},
                                {u"ETA"_s, u"soon"_s},
                                {u"BillTo"_s, u"Buyer HQ"_s},
                                {u"BillToState"_s, u"NC"_s},
                                {u"Memo"_s, u"memo"_s},
                                {u"Memo2"_s, u"customer memo"_s},
                                {u"Freight"_s, 20},
                                {u"DiscountPercent"_s, 5},
                                {u"TPAcctNo"_s, u"A-1"_s},
                                {u"ShipFrom"_s, u"Mill Outlet"_s},
                                {u"ShipFromState"_s, u"TX"_s}});
    // The payment boxes are empty without a down payment, and checking that they are cleared would
    // then prove nothing.
    db::exec(conn(), u"INSERT INTO SODownPayment (OrderID, Amount, PaymentMethod, CheckNo) VALUES (?, 25, 'Check', '5')"_s,
             {id});
    frmOrderEntry* f = openStored(id);
    // Both boxes are switched on by hand so that the unchecked state expected later can come only
    // from the reset.
    f->chkShip->setChecked(true);
    f->chkPriceHistory->setChecked(true);
    f->ResetOrderHeader();

    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txtFOB, f->txtOrderNumber, f->txtETA, f->txtBillTo,
                                                            f->txtShipto, f->txtAcctNo, f->txtShipFrom,
                                                            f->txtCheckNumber, f->txtPayment, f->txtDownPaymentID,
                                                            f->txtTotalCost, f->txtCostEach})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    // Number boxes go back to 0 instead of becoming empty. The subtotal reads 0 as well although
    // the three lines are still there, so after a reset it does not reflect them.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{f->txtTotalWeight, f->lblSubTotal, f->txtDiscountPercent,
                                                            f->txtMisc, f->txtTaxPercent, f->lblTotal, f->txtOrderBalance})
        EXPECT_EQ(box->text(), u"0"_s) << box->objectName().toStdString();
    for (ui::ComboBox* list : {f->cmbTerms, f->cmbSalesRep, f->cmbShipMethod, f->cmbBillState, f->cmbShipState,
                               f->cmbFreight, f->cmbTPBillToState, f->cmbShipFromState})
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
    EXPECT_TRUE(f->cmbPaymentType->currentText().isEmpty());
    EXPECT_TRUE(f->cmbProductCategory->currentText().isEmpty());
    // The order type returns to REGULAR rather than to no choice, unlike the lists checked above.
    EXPECT_EQ(ui::chosenText(f->cmbOrderType), u"REGULAR"_s);
    // The date comes from the program's clock, which the fixture holds fixed, and replaces the
    // stored 2 January 2026.
    EXPECT_EQ(f->dtOrderDate->date(), core::Clock::today());
    EXPECT_TRUE(f->txtMemo->toPlainText().isEmpty());
    for (QCheckBox* box : {f->chkShip, f->chkPriceHistory, f->chkDirectSale})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();

    // What it leaves alone.
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"Plain Buyer"_s);
    EXPECT_EQ(ui::chosenText(f->cmbSalesType), u"Regular"_s);
    EXPECT_EQ(ui::chosenText(f->cmbLocationOE), u"MAIN"_s);
    // Freight keeps its 20 while the other charges go to zero, and the second memo stays while the
    // first is cleared.
    EXPECT_EQ(f->txtFreight->text(), u"20"_s);
    EXPECT_EQ(f->txtMemo2->toPlainText(), u"customer memo"_s);
    EXPECT_EQ(f->lines().size(), 3);
    EXPECT_EQ(f->lblID->text(), QString::number(id));
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
}

TEST_F(OrderButtons, ClearEndsTheLineBeingEdited)
{
    frmOrderEntry* f = openOrder();
    enterLine(f, u"Velvet Blue"_s, u"2"_s);
    select(f, 1);
    ASSERT_EQ(f->lblItem->text(), u"1"_s);
    f->btnClear_Click();
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    // The cleared quantity reads 0 while the cleared price is empty, so the two boxes cannot be
    // checked alike.
    EXPECT_EQ(f->txtQty->text(), u"0"_s);
    EXPECT_TRUE(f->txtPriceEach->text().isEmpty());
    EXPECT_EQ(f->cmbItem->currentIndex(), -1);
    EXPECT_EQ(f->cmbItemStatus->currentIndex(), -1);
    EXPECT_EQ(f->dtPromiseDate->date(), core::Clock::today());
    EXPECT_TRUE(messages.shown().empty());
    enterLine(f, u"Velvet Blue"_s, u"3"_s);
    EXPECT_EQ(shown(f->lines()), (QStringList{u"1 Velvet Blue 2"_s, u"2 Velvet Blue 3"_s}));
}

// An empty billing state is not copied: the ship-from state then keeps its earlier choice, TX,
// while the name, street, city and zip are taken over.
TEST_F(OrderButtons, CopyBillingFillsTheShipFromAddress)
{
    for (const QString& billState : {u"NC"_s, u""_s}) {
        SCOPED_TRACE(billState.toStdString());
        frmOrderEntry* f = openOrder();
        f->txtBillTo->setText(u"Buyer HQ"_s);
        f->txtBillAddress1->setText(u"1 Main St"_s);
        // The second address line is filled in, yet the ship-from address is expected to hold the
        // first line alone.
        f->txtBillAddress2->setText(u"Suite 4"_s);
        f->txtBillCity->setText(u"Raleigh"_s);
        ui::chooseOrNone(f->cmbBillState, billState);
        f->txtBillZip->setText(u"27601"_s);
        // TX is chosen beforehand because it differs from both billing states tried, so the final
        // check can tell a copied state from one left alone.
        ASSERT_TRUE(f->cmbShipFromState->choose(u"TX"_s));
        f->btnCopyBilling_Click();
        EXPECT_EQ(f->txtShipFrom->text(), u"Buyer HQ"_s);
        EXPECT_EQ(f->txtShipFromAddress->text(), u"1 Main St"_s);
        EXPECT_EQ(f->txtShipFromCity->text(), u"Raleigh"_s);
        EXPECT_EQ(ui::chosenText(f->cmbShipFromState), billState.isEmpty() ? u"TX"_s : billState);
        EXPECT_EQ(f->txtShipFromZip->text(), u"27601"_s);
    }
}

} // namespace
