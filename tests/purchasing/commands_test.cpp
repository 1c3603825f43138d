/*
 * Drives the commands of the purchase order window against a test database: closing, reopening and
 * voiding an order, giving its lines one ETA, removing a line and printing roll labels. A typical
 * test stores an order, sets by SQL the state the command has to meet, and only then opens the
 * order, because the window works from what it loaded. The answers to the expected messages are
 * queued before the click, since the handler asks while it runs. Afterwards the grid and labels
 * are compared with the stored rows, because several commands change the window alone until a
 * save. The tests share the saving fixture, which captures the receipts a save prints.
 */
#include "PurchasingFixture.h"
#include "platform/core/HandOff.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/HandOffs.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "purchasing/frmPurchaseOrderEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

using CommandsTest = SavingTest;

// Answers are queued under these texts, so a change of wording in the window has to be made here
// too.
const QString closeQuestion = u"There are items that have been ordered but not received.  Do you want to set the "
                              "quantity ordered to the quantity received and close the order?"_s;
const QString openQuestion = u"Are you sure you want to open this purchase order?"_s;
const QString voidQuestion = u"Are you sure you want to void this purchase order?"_s;
const QString etaQuestion = u"Would you like to update all line items to the same ETA?"_s;

// Reads one grid column from top to bottom. Row 0 holds the headings, so the lines start at row 1
// and rows() is one more than the number of lines.
QStringList column(frmPurchaseOrderEntry* f, int col)
{
    QStringList out;
    for (int row = 1; row < f->vsfgItems->rows(); ++row)
        out << f->vsfgItems->text(row, col);
    return out;
}

// Joins number and name, as in "3 Apple Linen", so that one comparison shows both which line is
// kept and which number it carries.
QStringList items(const QList<PurchaseOrderLine>& lines)
{
    QStringList out;
    for (const PurchaseOrderLine& line : lines)
        out << u"%1 %2"_s.arg(line.ItemNumber).arg(line.ItemName);
    return out;
}

// Closing lowers what is ordered to what was received, but leaves the money of each line alone.
// Refusing the question has to leave both the status and the quantities as they were.
TEST_F(CommandsTest, CloseOrdersEachLineAsReceivedKeepsTheExtensionsAndSaves)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}});
    // Set directly in the table, so neither a receipt row nor a stock movement comes with it. The
    // stock is therefore added by hand below to agree: 100 ordered less 60 received leaves 40 on
    // order.
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 60 WHERE PO = ? AND ItemNumber = 1"_s, {po});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 50 WHERE PO = ? AND ItemNumber = 2"_s, {po});
    // What the order put in when it was saved so.
    addStock(conn(), apple, u"Annex"_s, {.onHand = 60, .onOrder = 40});
    // All 50 have arrived, so nothing of this item is left on order.
    addStock(conn(), twill, u"Annex"_s, {.onHand = 50});

    frmPurchaseOrderEntry* f = openOrder(po);
    messages.answerNo(closeQuestion);
    f->btnClose_Click();
    EXPECT_EQ(messages.last().title, u"Close Purchase Order Confirmation"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_EQ(cell(f, 1, linecol::Qty), u"100"_s);

    messages.answerYes(closeQuestion);
    f->btnClose_Click();
    // The window has closed, yet its object is still there until deferred deletion runs, so its
    // grid and labels can be read below.
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"60"_s, u"50"_s}));
    // The extensions stay those of the ordered quantities: 100 x 2.5 = 250 and 50 x 4.37 = 218.5.
    // Worked out again from 60, the first would be 150. The subtotal of 468.5 follows them, while
    // the yards follow the new quantities: 60 + 50 = 110.
    EXPECT_EQ(column(f, linecol::PriceExt), (QStringList{u"250"_s, u"218.5"_s}));
    EXPECT_EQ(f->txtTotalYards->text(), u"110"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"468.5"_s);
    EXPECT_EQ(status(po), u"Closed"_s);
    EXPECT_EQ(lineFigure(po, 1, u"Quantity"_s), Money::fromWhole(60));
    EXPECT_EQ(lineFigure(po, 1, u"PriceExt"_s), Money::fromWhole(250));
    // The 40 yards that will no longer come leave the on-order figure; what is on hand does not
    // move.
    EXPECT_EQ(stock(apple, u"Annex"_s), u"60/0"_s);
    // Closing changes only what is ordered. The received figures equal those loaded, so the save
    // finds no receipt to write.
    EXPECT_TRUE(receiptRows(po).isEmpty());
}

// A line stored received below 0 (un-received, before un-receiving was
// held to what the receipts put on, at the rolls' yards now): "Close PO"
// orders nothing of it, never less than nothing, and the order closes.
TEST_F(CommandsTest, CloseNeverOrdersALineBelowNothing)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = -3.5 WHERE PO = ? AND ItemNumber = 1"_s, {po});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 20 WHERE PO = ? AND ItemNumber = 2"_s, {po});
    addReceipt(conn(), po, 1, -3.5);
    addReceipt(conn(), po, 2, 20);
    // On order is the quantity less the received figure: 100 - (-3.5) = 103.5 here, and 50 - 20 =
    // 30 for the other item.
    addStock(conn(), apple, u"Annex"_s, {.onHand = -3.5, .onOrder = 103.5});
    addStock(conn(), twill, u"Annex"_s, {.onHand = 20, .onOrder = 30});

    frmPurchaseOrderEntry* f = openOrder(po);
    messages.answerYes(closeQuestion);
    f->btnClose_Click();
    EXPECT_TRUE(f->isUnloaded()) << qPrintable(messages.last().text);
    EXPECT_EQ(status(po), u"Closed"_s);
    // Taking the received figure as it stands would store -3.5; the quantity stops at zero
    // instead.
    EXPECT_EQ(lineFigure(po, 1, u"Quantity"_s), Money());
    EXPECT_EQ(lineFigure(po, 2, u"Quantity"_s), Money::fromWhole(20));
    EXPECT_EQ(stock(twill, u"Annex"_s), u"20/0"_s);
}

// Reopening changes the status in the window only. The save then settles the status from the
// lines, and with 100 of 100 received it comes out as closed again.
TEST_F(CommandsTest, OpenLetsAClosedOrderReceiveAndTheSaveClosesItAgainWhenNothingIsOutstanding)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}}, {{u"Status"_s, u"Closed"_s}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 100 WHERE PO = ?"_s, {po});
    addReceipt(conn(), po, 1, 100);
    frmPurchaseOrderEntry* f = openOrder(po);
    messages.answerNo(openQuestion);
    f->btnOpenOrder_Click();
    EXPECT_EQ(f->lblStatus->text(), u"Closed"_s);
    messages.answerYes(openQuestion);
    f->btnOpenOrder_Click();
    EXPECT_EQ(messages.last().title, u"Open Purchase Order Confirmations"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);
    EXPECT_EQ(status(po), u"Closed"_s); // stored by the save only
    // The stored status is the same before and after, so the label read as "Open" above is what
    // shows that the reopening took place.
    save(f);
    EXPECT_EQ(status(po), u"Closed"_s);
}

// Three paths of voiding: an order never stored closes without a question, a refused void changes
// nothing, and a confirmed one stores the order as it was loaded with the status "Void".
TEST_F(CommandsTest, VoidClosesANewOrderAtOnceAsksForAStoredOneAndStoresItsLinesAsLoaded)
{
    // Never saved: the window closes, nothing asked, nothing stored.
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"10"_s}});
    f->btnVoidOrder_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM PurchaseOrder"_s), 0);

    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}});
    f = openOrder(po);
    // Two messages follow each other here: the refusal of the question, then a notice that has to
    // be acknowledged. They are queued in the order in which they appear.
    messages.answerNo(voidQuestion).answerOk(u"Purchase order was not voided. No changes have been made."_s);
    f->btnVoidOrder_Click();
    EXPECT_EQ(messages.last().title, u"No Changes Made"_s);
    EXPECT_EQ(f->lblStatus->text(), u"Open"_s);

    // Changes since loading are dropped: a received quantity, a new line.
    typeReceived(f, 1, u"30"_s);
    enterLine(f, u"Blue Twill"_s, u"5"_s);
    messages.answerYes(voidQuestion);
    f->btnVoidOrder_Click();
    EXPECT_EQ(messages.last().title, u"Void Purchase Order Confirmations"_s);
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(status(po), u"Void"_s);
    // Two lines and nothing received: the typed 30 and the added third line never reached the
    // database, so no receipt was written and none was printed.
    EXPECT_EQ(lineCount(po), 2);
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money());
    EXPECT_TRUE(receiptRows(po).isEmpty());
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_EQ(messages.pending(), 0);
}

// A removal is held in the window until a save, and a void stores the loaded lines instead of the
// edited ones. Here both meet: the removed line stays out, and the others are stored under the
// numbers they moved up to.
TEST_F(CommandsTest, AVoidAfterARemovalStoresTheLoadedLinesUnderTheNumbersTheyShowed)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}, {apple, 30}});
    frmPurchaseOrderEntry* f = openOrder(po);
    selectLine(f, 1);
    // Both answers can be queued at once because the two clicks ask in this order.
    messages.answerYes(u"delete line item 1?"_s).answerYes(voidQuestion);
    f->btnRemove_Click();
    f->btnVoidOrder_Click();
    EXPECT_TRUE(f->isUnloaded());
    db::Query q(conn(), u"SELECT ItemNumber, Quantity FROM PurchaseOrderItems WHERE PO = ? ORDER BY ItemNumber"_s);
    q.exec({po});
    QStringList stored;
    while (q.next())
        stored << u"%1:%2"_s.arg(q.toInt(u"ItemNumber"_s)).arg(q.money(u"Quantity"_s).toString());
    // The lines loaded as 2 and 3 are stored as 1 and 2 with their own quantities; the 10 yards of
    // the removed line are gone.
    EXPECT_EQ(stored, (QStringList{u"1:20"_s, u"2:30"_s}));
}

// The button copies the order's ETA to the lines in the grid, after a question. The database gets
// the dates with the save.
TEST_F(CommandsTest, UpdateItemsGivesEveryLineTheOrdersEtaWhenItIsADate)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}});
    frmPurchaseOrderEntry* f = openOrder(po);
    f->txtETA->setText(u"6/1/2026"_s);
    messages.answerNo(etaQuestion);
    f->btnUpdateItemETA_Click();
    EXPECT_EQ(column(f, linecol::ETA), (QStringList{QString(), QString()}));

    messages.answerYes(etaQuestion);
    f->btnUpdateItemETA_Click();
    EXPECT_EQ(messages.last().title, u"Update Line Items"_s);
    EXPECT_EQ(column(f, linecol::ETA), (QStringList{u"6/1/2026"_s, u"6/1/2026"_s}));

    f->txtETA->setText(u"soon"_s);
    // The question comes before the date is checked, so even "soon" needs a Yes first. The refusal
    // then leaves the dates given earlier in place.
    messages.answerYes(etaQuestion).answerOk(u"Invalid Date"_s);
    f->btnUpdateItemETA_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Date"_s);
    EXPECT_EQ(column(f, linecol::ETA), (QStringList{u"6/1/2026"_s, u"6/1/2026"_s}));
    f->txtETA->setText(u"6/1/2026"_s);
    save(f);
    // Compares with a real date, so this also shows that the text in the grid was stored as a
    // date, on both lines.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM PurchaseOrderItems WHERE PO = ? AND DueDate2 = ?"_s,
                         {po, QDate(2026, 6, 1)})
                  .toInt(),
              2);
}

TEST_F(CommandsTest, RemoveIsRefusedWhileSomethingStoredNamesTheLineOrALaterOneByItsNumber)
{
    const QString title = u"Cannot Delete Line Item"_s;
    const struct Case {
        const char* name;
        QString arrange; // SQL with the order's number as its one value
        int line;
        QString refusal; // empty: removed
    } cases[] = {
        {"received stored", u"UPDATE PurchaseOrderItems SET Received = 20 WHERE PO = ? AND ItemNumber = 2"_s, 2,
         u"One or more Receipts exists for this Order. The line item cannot be deleted."_s},
        {"rolls of the line", u"INSERT INTO RollSN (POID, PORow, Yards) VALUES (?, 2, 30)"_s, 2,
         u"Rolls have been made for this line item."_s},
        {"receipt of a later line",
         u"INSERT INTO PurchaseOrderReceiptHistory (PO, ReceiptDate, PODateCount, ItemNumber, Received) "
         "VALUES (?, '2026-03-01', 1, 3, 0)"_s,
         2, u"A later line item has receipts or rolls"_s},
        {"rolls of a later line", u"INSERT INTO RollSN (POID, PORow, Yards) VALUES (?, 3, 30)"_s, 2,
         u"A later line item has receipts or rolls"_s},
        // Receipts and rolls before the line keep their numbers.
        {"earlier line's rolls", u"INSERT INTO RollSN (POID, PORow, Yards) VALUES (?, 1, 30)"_s, 2, QString()},
        {"the last line", u"INSERT INTO RollSN (POID, PORow, Yards) VALUES (?, 2, 30)"_s, 3, QString()},
    };
    // Each case stores an order of its own and has its SQL run before the window opens, so the
    // records of one case cannot block the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}, {apple, 30}});
        db::exec(conn(), c.arrange, {po});
        frmPurchaseOrderEntry* f = openOrder(po);
        // What the grid shows does not count: the stored line does.
        typeReceived(f, c.line, u"0"_s);
        selectLine(f, c.line);
        if (c.refusal.isEmpty())
            messages.answerYes(u"Are you sure you want to delete line item %1?"_s.arg(c.line));
        else
            messages.answerOk(c.refusal);
        f->btnRemove_Click();
        // One row is the headings: a removal leaves 2 of the 3 lines, a refusal all 3.
        EXPECT_EQ(f->vsfgItems->rows() - 1, c.refusal.isEmpty() ? 2 : 3);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(messages.last().title, title);
        }
        EXPECT_EQ(messages.pending(), 0);
        discardHeldWork();
        // Closes the window, so that the next case opens its order in a fresh one.
        f->btnExit_Click();
    }
}

// The document keeps the loaded lines beside the edited ones, matched by place. A removal has to
// take the same place out of both, or a later save would compare a line with the loaded figures of
// another.
TEST_F(CommandsTest, RemoveMovesTheLaterLinesUpAndKeepsTheLinesAsLoadedPaired)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}, {apple, 30}, {twill, 40}});
    frmPurchaseOrderEntry* f = openOrder(po);
    // Nothing loaded into the editor: nothing happens.
    f->btnRemove_Click();
    // The heading row and the four lines.
    EXPECT_EQ(f->vsfgItems->rows(), 5);

    // Received typed but not saved does not keep a line.
    typeReceived(f, 2, u"15"_s);
    selectLine(f, 2);
    messages.answerYes(u"Are you sure you want to delete line item 2?"_s);
    f->btnRemove_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(column(f, linecol::Number), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // Only the numbers close up; the quantities stay with their lines, and the total becomes 10 +
    // 30 + 40 = 80.
    EXPECT_EQ(column(f, linecol::Qty), (QStringList{u"10"_s, u"30"_s, u"40"_s}));
    EXPECT_TRUE(f->lblItem->text().isEmpty());
    EXPECT_EQ(f->txtTotalYards->text(), u"80"_s);
    // The loaded lines stay paired with the lines; the removed one is kept as loaded.
    EXPECT_EQ(items(f->document().loadedLines),
              (QStringList{u"1 Apple Linen"_s, u"3 Apple Linen"_s, u"4 Blue Twill"_s}));
    ASSERT_EQ(f->document().removedLines.size(), 1);
    EXPECT_EQ(f->document().removedLines[0].Quantity, Money::fromWhole(20));
    // The 15 typed before the removal is not here, because the copy comes from the lines as
    // loaded.
    EXPECT_EQ(f->document().removedLines[0].Received, Money());

    // A line added since loading goes without touching them.
    enterLine(f, u"Blue Twill"_s, u"5"_s);
    // The added line took number 4 after the first removal. It has no loaded counterpart, so
    // neither list changes when it goes.
    selectLine(f, 4);
    messages.answerYes(u"Are you sure you want to delete line item 4?"_s);
    f->btnRemove_Click();
    EXPECT_EQ(f->document().loadedLines.size(), 3);
    EXPECT_EQ(f->document().removedLines.size(), 1);

    save(f);
    db::Query q(conn(), u"SELECT ItemNumber, Quantity FROM PurchaseOrderItems WHERE PO = ? ORDER BY ItemNumber"_s);
    q.exec({po});
    QStringList stored;
    while (q.next())
        stored << u"%1:%2"_s.arg(q.toInt(u"ItemNumber"_s)).arg(q.money(u"Quantity"_s).toString());
    EXPECT_EQ(stored, (QStringList{u"1:10"_s, u"2:30"_s, u"3:40"_s}));
    EXPECT_TRUE(receiptRows(po).isEmpty()); // the lines kept as loaded received nothing
}

TEST_F(CommandsTest, PrintRollLabelsNeedsAStoredOrderAndOpensTheLabelWindowAtLineOne)
{
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"10"_s}});
    messages.answerOk(u"You must save the Purchase Order before printing Box Labels."_s);
    f->btnPrintRollLabels_Click();
    EXPECT_EQ(messages.last().title, u"PO Not Saved"_s);
    EXPECT_EQ(ui::Workspace::find<frmPrintRollLabelFromPO>(), nullptr);
    // The new order is still unsaved, so leaving it asks first; discarding lets the stored order
    // be opened next.
    messages.answerDiscard(u"Save the new purchase order?"_s);
    f->btnExit_Click();

    const int po = addOrder(u"Annex"_s, {{apple, 10}, {twill, 20}, {apple, 30}});
    f = openOrder(po);
    selectLine(f, 3);
    f->btnPrintRollLabels_Click();
    auto* labels = ui::Workspace::find<frmPrintRollLabelFromPO>();
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->txtPONumber->text(), QString::number(po));
    EXPECT_EQ(labels->txtLine->text(), u"1"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(messages.pending(), 0);
}

} // namespace
