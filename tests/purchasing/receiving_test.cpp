#include "FigureCheck.h"
#include "PurchasingFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "rolls/rules/RollSplit.h"
#include "shell/AppState.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;

namespace {

class ReceivingTest : public SavingTest {
protected:

    int roll(int po, int line, int item, double yards, const QString& receiver, const Columns& more = {})
    {
        Columns columns{{u"POID"_s, po}, {u"PORow"_s, line}, {u"ReceiverNumber"_s, receiver}, {u"Received"_s, 0},
                        {u"ReceivedDate"_s, QVariant()}, {u"ReceivedBy"_s, u""_s}};
        columns << more;
        return addRoll(conn(), item, yards, u"Annex"_s, columns);
    }
    // "received date by" of a roll: "1 3/15/2026 10:00 buyer3", "0  " when not received.
    QString rollState(int id)
    {
        db::Query q(conn(), u"SELECT Received, ReceivedDate, ReceivedBy FROM RollSN WHERE ID = ?"_s);
        q.exec({id});
        EXPECT_TRUE(q.next());
        const QDateTime when = q.dateTime(u"ReceivedDate"_s);
        return u"%1 %2 %3"_s.arg(q.toInt(u"Received"_s))
            .arg(when.isValid() ? when.toString(u"M/d/yyyy hh:mm"_s) : QString(), q.text(u"ReceivedBy"_s));
    }
};

TEST_F(ReceivingTest, ReceiveAllMakesEveryLineReceivedAsOrderedAndTheSaveRecordsWhatWasOutstanding)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 20 WHERE PO = ? AND ItemNumber = 1"_s, {po});
    // What the order put in when it was saved so.
    addStock(conn(), apple, u"Annex"_s, {.onHand = 20, .onOrder = 80});
    addStock(conn(), twill, u"Annex"_s, {.onOrder = 50});
    frmPurchaseOrderEntry* f = openOrder(po);
    f->btnReceive_Click();
    EXPECT_EQ(cell(f, 1, linecol::Received), u"100"_s);
    EXPECT_EQ(cell(f, 2, linecol::Received), u"50"_s);
    EXPECT_TRUE(messages.shown().empty());
    save(f);
    EXPECT_EQ(receiptRows(po), (QStringList{u"3/15/2026#1 1 80 200 40"_s, u"3/15/2026#1 2 50 218.5 12.5"_s}));
    EXPECT_EQ(status(po), u"Closed"_s);
}

TEST_F(ReceivingTest, ATypedQuantityAboveTheOrderedOneIsOrderedOrReceivedAsOrdered)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    frmPurchaseOrderEntry* f = openOrder(po);
    const QString question =
        u"Qty received is greater than qty ordered.  Would you like to adjust the qty ordered to match the qty received?"_s;
    messages.answerYes(question);
    typeReceived(f, 1, u"120"_s);
    EXPECT_EQ(messages.last().title, u"Excess Quantity Received"_s);
    EXPECT_EQ(cell(f, 1, linecol::Qty), u"120"_s);
    EXPECT_EQ(cell(f, 1, linecol::PriceExt), u"300"_s);
    EXPECT_EQ(cell(f, 1, linecol::WeightExt), u"60"_s);
    EXPECT_EQ(f->lblSubTotal->text(), u"300"_s);

    messages.answerNo(question);
    typeReceived(f, 1, u"130"_s);
    EXPECT_EQ(cell(f, 1, linecol::Received), u"120"_s);
    EXPECT_EQ(cell(f, 1, linecol::Qty), u"120"_s);

    // Below the order: no question; the extensions follow the ordered yards.
    typeReceived(f, 1, u"80"_s);
    EXPECT_EQ(cell(f, 1, linecol::PriceExt), u"300"_s);
    EXPECT_EQ(messages.shown().size(), 2u);

    // A text that is no number is refused and the line shows what it held.
    messages.answerOk(u"Received quantity must be a number."_s);
    typeReceived(f, 1, u"eighty"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(cell(f, 1, linecol::Received), u"80"_s);
    EXPECT_EQ(f->document().lines[0].Received, Money::fromWhole(80));
    save(f);
    EXPECT_EQ(lineFigure(po, 1, u"Quantity"_s), Money::fromWhole(120));
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money::fromWhole(80));
}

TEST_F(ReceivingTest, AReceiptRecordsTheYardsToTheTenThousandthAsTheLineHoldsThem)
{
    // Rounded to three places, the receipt would say 10.124 while the line
    // says 10.1235, and the rebuild would make the line 10.124.
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    FigureCheck figures(conn());
    frmPurchaseOrderEntry* f = openOrder(po);
    typeReceived(f, 1, u"10.1235"_s);
    save(f);
    const Money yards = Money::fromUnits(101235);
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), yards);
    EXPECT_EQ(Money::fromVariant(db::scalar(conn(), u"SELECT Received FROM PurchaseOrderReceiptHistory WHERE PO = ?"_s,
                                            {po})),
              yards);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceivingTest, ReceiveRollsAddsTheYardsOfTheNumbersRollsAndTheSaveMarksExactlyThoseRolls)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 50}});
    const int first = roll(po, 2, twill, 30, u"R-1"_s);
    const int second = roll(po, 2, twill, 25, u"r-1"_s);
    // Received before, by another user: keeps its date and user.
    const int earlier = roll(po, 1, apple, 10, u"R-1"_s,
                             {{u"Received"_s, 1}, {u"ReceivedDate"_s, QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
                              {u"ReceivedBy"_s, u"mara"_s}});
    const int deleted = roll(po, 1, apple, 40, u"R-1"_s, {{u"Deleted"_s, 1}});
    const int noLine = roll(po, 3, apple, 15, u"R-1"_s);
    const int otherNumber = roll(po, 1, apple, 20, u"R-2"_s);

    frmPurchaseOrderEntry* f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber->choose(u"R-1"_s));
    // The second roll takes the line above its order: said once, with the item's name.
    messages.answerOk(u"Blue Twill: Qty Recieved on rolls greater than qty open. The Order qty has been increased. If "
                      "this is incorrect, you will need to edit the rolls for this receiver number and then reload "
                      "the receiver."_s);
    f->btnReceiveRolls_Click();
    EXPECT_EQ(messages.last().title, u"Qty Ordered Exceeded"_s);
    EXPECT_EQ(cell(f, 1, linecol::Received), u"0"_s);
    EXPECT_EQ(cell(f, 2, linecol::Received), u"55"_s);
    EXPECT_EQ(cell(f, 2, linecol::Qty), u"55"_s);
    EXPECT_EQ(cell(f, 2, linecol::PriceExt), u"218.5"_s); // left as it was
    // One roll action per opening.
    for (QWidget* w : std::initializer_list<QWidget*>{f->cmbReceiverNumber, f->btnReceiveRolls, f->cmbReceiverNumber2,
                                                      f->btnUnReceive})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    f->btnReceiveRolls_Click();
    EXPECT_EQ(cell(f, 2, linecol::Received), u"55"_s);

    save(f);
    const QString now = u"1 3/15/2026 10:00 "_s + shell::AppState.CurrentUserName;
    EXPECT_EQ(rollState(first), now);
    EXPECT_EQ(rollState(second), now);
    EXPECT_EQ(rollState(earlier), u"1 3/1/2026 08:00 mara"_s);
    for (int untouched : {deleted, noLine, otherNumber})
        EXPECT_EQ(rollState(untouched), u"0  "_s) << untouched;
    // The rolls marked were written: their versions rose, the others' did not.
    const auto version = [&](int id) {
        return db::scalar(conn(), u"SELECT Version FROM RollSN WHERE ID = ?"_s, {id}).toInt();
    };
    EXPECT_EQ(version(first), 1);
    EXPECT_EQ(version(earlier), 0);
    EXPECT_EQ(receiptRows(po), QStringList{u"3/15/2026#1 2 55 240.35 13.75 R-1"_s});
    EXPECT_EQ(messages.pending(), 0);

    // Taken off again: what the receipts of R-1's rolls put on their lines;
    // the roll received before never reached line 1, which stays at 0 and
    // never goes below. The save marks the rolls not received.
    f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber2->choose(u"R-1"_s));
    f->btnUnReceive_Click();
    EXPECT_TRUE(f->document().unreceiveMode);
    EXPECT_EQ(cell(f, 1, linecol::Received), u"0"_s);
    EXPECT_EQ(cell(f, 2, linecol::Received), u"0"_s);
    EXPECT_EQ(messages.shown().size(), 1u);
    save(f);
    for (int roll : {first, second, earlier})
        EXPECT_EQ(rollState(roll), u"0  "_s) << roll;
    EXPECT_EQ(version(first), 2);
    EXPECT_EQ(receiptRows(po).mid(1), QStringList{u"3/15/2026#2 2 -55 -240.35 -13.75"_s});
}

// A roll's yards may change after it came in: raised in the roll navigator
// with "Don't Adjust Inventory" (no stock moved), or split into a new roll.
// "UNRECEIVE Rolls" takes off what the receipt put on, never the yards the
// rolls measure now, so the line is not left received below 0 and "Close
// PO" then orders nothing less than nothing.
TEST_F(ReceivingTest, UnreceiveTakesOffWhatTheReceiptPutOnWhateverTheRollsMeasureSince)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}, {twill, 100}});
    addStock(conn(), apple, u"Annex"_s, {.onOrder = 100});
    addStock(conn(), twill, u"Annex"_s, {.onOrder = 100});
    const int raised = roll(po, 2, twill, 36.5, u"R-1"_s);
    const int split = roll(po, 2, twill, 20, u"R-1"_s);
    frmPurchaseOrderEntry* f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber->choose(u"R-1"_s));
    f->btnReceiveRolls_Click();
    EXPECT_EQ(cell(f, 2, linecol::Received), u"56.5"_s);
    save(f);
    const auto receivedYards = [&](int id) {
        return db::scalar(conn(), u"SELECT ReceivedYards FROM RollSN WHERE ID = ?"_s, {id});
    };
    EXPECT_EQ(Money::fromVariant(receivedYards(raised)), Money::fromDouble(36.5));
    EXPECT_EQ(Money::fromVariant(receivedYards(split)), Money::fromWhole(20));

    // As the roll navigator's save with "Don't Adjust Inventory" leaves it.
    db::exec(conn(), u"UPDATE RollSN SET Yards = 61.75, Version = Version + 1 WHERE ID = ?"_s, {raised});
    const std::optional<rolls::StoredRoll> scanned = rolls::loadRoll(conn(), split);
    ASSERT_TRUE(scanned);
    const rolls::SplitRolls pieces =
        rolls::saveRollSplit(conn(), {*scanned, {Money::fromWhole(12), u""_s, u"Annex"_s}, {Money::fromWhole(8), u""_s, u"Annex"_s}, {}},
                             {u"clerk"_s, QDate(2026, 3, 15)}, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    ASSERT_TRUE(pieces.first);

    f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber2->choose(u"R-1"_s));
    f->btnUnReceive_Click();
    EXPECT_EQ(cell(f, 2, linecol::Received), u"0"_s); // not 56.5 - 61.75 - 12 - 8
    save(f);
    EXPECT_EQ(lineFigure(po, 2, u"Received"_s), Money());
    EXPECT_EQ(receiptRows(po).mid(1), QStringList{u"3/15/2026#2 2 -56.5 -246.905 -14.125"_s});
    for (int roll : {raised, split, int(*pieces.first)}) {
        EXPECT_EQ(rollState(roll), u"0  "_s) << roll;
        EXPECT_TRUE(receivedYards(roll).isNull()) << roll;
    }
    EXPECT_EQ(stock(twill, u"Annex"_s), u"0/100"_s);

    const QString closeQuestion = u"There are items that have been ordered but not received.  Do you want to set the "
                                  "quantity ordered to the quantity received and close the order?"_s;
    f = openOrder(po);
    messages.answerYes(closeQuestion);
    f->btnClose_Click();
    EXPECT_TRUE(f->isUnloaded()) << qPrintable(messages.last().text);
    EXPECT_EQ(status(po), u"Closed"_s);
    EXPECT_EQ(lineFigure(po, 2, u"Quantity"_s), Money());
    EXPECT_EQ(stock(twill, u"Annex"_s), u"0/0"_s);
}

// A line whose received yards were lowered by hand since its rolls came in
// gives back what it still holds, and no more.
TEST_F(ReceivingTest, UnreceiveNeverTakesALineBelowNothing)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    addStock(conn(), apple, u"Annex"_s, {.onOrder = 100});
    roll(po, 1, apple, 30, u"R-1"_s);
    roll(po, 1, apple, 25, u"R-1"_s);
    frmPurchaseOrderEntry* f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber->choose(u"R-1"_s));
    f->btnReceiveRolls_Click();
    save(f);
    f = openOrder(po);
    typeReceived(f, 1, u"40"_s);
    save(f);

    f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber2->choose(u"R-1"_s));
    f->btnUnReceive_Click();
    EXPECT_EQ(cell(f, 1, linecol::Received), u"0"_s);
    save(f);
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money());
    EXPECT_EQ(stock(apple, u"Annex"_s), u"0/100"_s);
}

TEST_F(ReceivingTest, ARollShippedSinceUnreceiveReadItRefusesTheSaveAndKeepsTheWindow)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    const int first = roll(po, 1, apple, 30, u"R-1"_s, {{u"Received"_s, 1}});
    const int second = roll(po, 1, apple, 25, u"R-1"_s, {{u"Received"_s, 1}});
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 55 WHERE PO = ?"_s, {po});
    frmPurchaseOrderEntry* f = openOrder(po);
    ASSERT_TRUE(f->cmbReceiverNumber2->choose(u"R-1"_s));
    f->btnUnReceive_Click();
    EXPECT_EQ(cell(f, 1, linecol::Received), u"0"_s);
    // Another workstation ships the second roll meanwhile.
    db::exec(conn(), u"UPDATE RollSN SET Shipped = 1, ShipmentID = 9, Version = Version + 1 WHERE ID = ?"_s, {second});
    figureCheck().rebase();
    messages.answerOk(u"This record was changed on another workstation after you opened it."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(cell(f, 1, linecol::Received), u"0"_s);
    EXPECT_EQ(rollState(first).left(1), u"1"_s);
    EXPECT_TRUE(receiptRows(po).isEmpty());
    EXPECT_EQ(lineFigure(po, 1, u"Received"_s), Money::fromWhole(55));
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_TRUE(figureCheck().unchanged());
}

TEST_F(ReceivingTest, RollsAreReceivedOnlyForAStoredOrderAndAChosenNumber)
{
    const QString refusal = u"No PO and Receiver Number selected."_s;
    frmPurchaseOrderEntry* f = enterOrder(u"Annex"_s, {{u"Apple Linen"_s, u"10"_s}});
    f->cmbReceiverNumber->addItem(u"R-1"_s);
    ASSERT_TRUE(f->cmbReceiverNumber->choose(u"R-1"_s));
    messages.answerOk(refusal).answerOk(refusal);
    f->btnReceiveRolls_Click();
    EXPECT_EQ(messages.last().title, u"No PO and Receiver Number Selected"_s);
    f->btnUnReceive_Click();
    EXPECT_FALSE(f->document().unreceiveMode);
    EXPECT_TRUE(f->btnReceiveRolls->isEnabled());
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ReceivingTest, AScannedReceiverNumberIsChosenAndItsEnterNeverSaves)
{
    const int po = addOrder(u"Annex"_s, {{apple, 100}});
    roll(po, 1, apple, 30, u"R-10"_s);
    roll(po, 1, apple, 30, u"R-2"_s);
    roll(po, 1, apple, 30, u"R-21"_s);
    frmPurchaseOrderEntry* f = openOrder(po);
    // Even with "Save and Close" the default button, the scanner's Enter stays in the list.
    f->btnSave->setDefault(true);
    shell::AppState.KeyPressDelay = 1;
    f->cmbReceiverNumber->setFocus();
    QTest::keyClicks(f->cmbReceiverNumber, u"R-21"_s);
    QTest::keyClick(f->cmbReceiverNumber, Qt::Key_Return);
    EXPECT_EQ(f->cmbReceiverNumber->currentText(), u"R-21"_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(scalarInt(u"SELECT Version FROM PurchaseOrder WHERE PO = ?"_s, {po}), 0);
}

} // namespace
