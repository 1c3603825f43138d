/*
 * Tests the posting of stock movements, which changes the figures of an item at a location and
 * writes a log entry for each movement. Most tests post through StockLedger, then compare the
 * stock row as a whole and walk the log in ID order. They cover a missing stock row, many
 * movements in one call, rolls taken out, postings that must not add a row, and a rollback that
 * has to undo figures and log together.
 */
#include "FigureCheck.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "ledger/StockLedger.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using ledger::StockLedger;

namespace {

class StockLedgerTest : public DbTest {
protected:
    // Creates the item and the location but no stock row joining them, so a test starts with no
    // figures at MAIN unless it adds them.
    void SetUp() override
    {
        DbTest::SetUp();
        item = addItem(conn(), u"Velvet Blue"_s);
        addLocation(conn(), u"MAIN"_s);
    }

    struct Row {
        Money quantity, spokenFor, onOrder;
        // Compares all three figures at once, so each expectation also proves that the figures it
        // leaves empty stayed at zero.
        bool operator==(const Row&) const = default;
    };
    // Empty when there is no stock row, which keeps a missing row apart from one whose figures are
    // all zero. Reads the fixture's item only.
    std::optional<Row> figures(const QString& location)
    {
        db::Query q(conn(), u"SELECT Quantity, SpokenFor, OnOrder FROM ItemLocation WHERE Item = ? AND Location = ?"_s);
        q.exec({item, location});
        if (!q.next())
            return std::nullopt;
        return Row{q.money(u"Quantity"_s), q.money(u"SpokenFor"_s), q.money(u"OnOrder"_s)};
    }
    int adjustments() { return db::scalar(conn(), u"SELECT COUNT(*) FROM Adjustments"_s).toInt(); }

    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    int item = 0;
};

TEST_F(StockLedgerTest, PostAddsTheMissingRowAndThenMovesFiguresByTheirAmounts)
{
    // The committed amount lands in SpokenFor on the stock row and in AdjAcFor in the log;
    // likewise onHand goes to Quantity and AdjQty, onOrder to OnOrder and AdjOrder.
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .committed = Money::fromWhole(40),
                               .notes = ledger::ledgerNotes::order(7, true)}, by);
    EXPECT_EQ(figures(u"MAIN"_s), (Row{{}, Money::fromWhole(40), {}}));

    // Money units are ten-thousandths, so -125000 is -12.5 yards. The location differs from MAIN
    // in letter case and trailing blanks and must still find the same row, whose quantity may go
    // below zero.
    StockLedger::post(conn(), {.item = item, .location = u"main  "_s, .onHand = Money::fromUnits(-125000),
                               .notes = ledger::ledgerNotes::shipment(3, true)}, by);
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onOrder = Money::fromWhole(100),
                               .notes = ledger::ledgerNotes::purchaseOrder(12, true)}, by);
    EXPECT_EQ(figures(u"MAIN"_s), (Row{Money::fromUnits(-125000), Money::fromWhole(40), Money::fromWhole(100)}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM ItemLocation"_s).toInt(), 1);

    // Each movement is logged once, with only its own figure, the notes as given, the user and today.
    db::Query log(conn(), u"SELECT EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate "
                          "FROM Adjustments ORDER BY ID"_s);
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.date(u"EntryDate"_s), QDate(2026, 3, 15));
    EXPECT_EQ(log.text(u"Item"_s), QString::number(item));
    EXPECT_EQ(log.text(u"Location"_s), u"MAIN"_s);
    // Figures a movement does not touch are logged as NULL, not as 0.
    EXPECT_TRUE(log.isNull(u"AdjQty"_s));
    EXPECT_EQ(log.money(u"AdjAcFor"_s), Money::fromWhole(40));
    EXPECT_TRUE(log.isNull(u"AdjOrder"_s));
    EXPECT_EQ(log.text(u"Notes"_s), u"Order 7 Entry"_s);
    EXPECT_EQ(log.text(u"AdjBy"_s), u"clerk"_s);
    EXPECT_TRUE(log.isNull(u"AdjDate"_s));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.money(u"AdjQty"_s), Money::fromUnits(-125000));
    EXPECT_TRUE(log.isNull(u"AdjAcFor"_s));
    EXPECT_EQ(log.text(u"Notes"_s), u"Shipment 3 Entry"_s);
    // The log keeps the letter case of the posting, not that of the stock row, and reads back
    // without the trailing blanks.
    EXPECT_EQ(log.text(u"Location"_s), u"main"_s);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.money(u"AdjOrder"_s), Money::fromWhole(100));
    EXPECT_EQ(log.text(u"Notes"_s), u"Purchase Order 12 Entry"_s);
}

// One call of many movements, more than one statement carries: each stock
// row (its location in any letter case, blanks on the right) moves once by
// the sum of its movements, and every movement is logged in the order given.
TEST_F(StockLedgerTest, ManyMovementsInOneCallMoveEachRowByTheirSumAndAreLoggedInOrder)
{
    const int other = addItem(conn(), u"Velvet Red"_s);
    FigureCheck check(conn());
    QList<ledger::StockMovement> moves;
    // The remainders by 2, 3 and 5 are independent, so within every 30 movements each item meets
    // both spellings of the location with both amounts.
    for (int i = 0; i < 1200; ++i)
        moves.append({.item = i % 2 ? other : item,
                      .location = i % 3 ? u"MAIN"_s : u"main  "_s,
                      .onHand = Money::fromUnits(i % 5 == 4 ? -25000 : 12500),
                      .notes = ledger::ledgerNotes::inventoryAdjustment(QString::number(i))});
    StockLedger::post(conn(), moves, by);

    // Of each item's 600 movements, 120 take 2.5 yards out and 480 put 1.25 in.
    EXPECT_EQ(figures(u"MAIN"_s), (Row{Money::fromWhole(300), {}, {}}));
    // The figures helper looks at the fixture's item only, so the second item needs its own query.
    db::Query other_(conn(), u"SELECT Quantity FROM ItemLocation WHERE Item = ?"_s);
    other_.exec({other});
    ASSERT_TRUE(other_.next());
    EXPECT_EQ(other_.money(u"Quantity"_s), Money::fromWhole(300));
    // One row per item: the two spellings of MAIN have not split the stock.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM ItemLocation"_s).toInt(), 2);
    db::Query log(conn(), u"SELECT Item, Notes, AdjQty FROM Adjustments ORDER BY ID"_s);
    log.exec();
    for (int i = 0; i < 1200; ++i) {
        // Stops the test at a missing entry, since the reads below need a current row. The number
        // in the notes ties each entry to its place in the list.
        ASSERT_TRUE(log.next()) << i;
        EXPECT_EQ(log.text(u"Notes"_s), ledger::ledgerNotes::inventoryAdjustment(QString::number(i)));
        EXPECT_EQ(log.toInt(u"Item"_s), i % 2 ? other : item);
        EXPECT_EQ(log.money(u"AdjQty"_s), Money::fromUnits(i % 5 == 4 ? -25000 : 12500));
    }
    EXPECT_FALSE(log.next());
    EXPECT_TRUE(check.unchanged());
}

TEST_F(StockLedgerTest, RollsTakenOutLeaveTheirItemsStockAndARollOfNoItemLeavesItemZeros)
{
    addStock(conn(), item, u"MAIN"_s, {.onHand = 100});
    // A stock row under item 0, where rolls without an item are counted.
    addStock(conn(), 0, u"MAIN"_s, {.onHand = 15});
    const qint64 first = addRoll(conn(), item, 40, u"MAIN"_s);
    // The roll is added with an item whose ID is then overridden by NULL, so its 15 yards must
    // come off item 0: 15 - 15 leaves 0, while the item's own stock goes from 100 to 100 - 40 - 25
    // = 35.
    const qint64 noItem = addRoll(conn(), item, 15, u"MAIN"_s, {{u"ItemID"_s, QVariant()}});
    const qint64 second = addRoll(conn(), item, 25, u"MAIN"_s);
    // Begins after the stock and the rolls are in place, so the fixtures' own writes do not count
    // as a change.
    FigureCheck check(conn());

    // The rolls are handed over out of ID order on purpose; the log below has to follow the order
    // of the list. Each note is the given prefix followed by the roll's ID.
    StockLedger::takeOutRolls(conn(), {second, noItem, first}, u"main"_s, u"Count SN: "_s, QDate(2026, 3, 14),
                              QDateTime(QDate(2026, 3, 15), QTime(10, 0)), by);

    EXPECT_EQ(figures(u"MAIN"_s), (Row{Money::fromWhole(35), {}, {}}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Quantity FROM ItemLocation WHERE Item = 0"_s).toDouble(), 0.0);
    db::Query log(conn(), u"SELECT Item, AdjQty, Notes FROM Adjustments ORDER BY ID"_s);
    log.exec();
    const QList<std::tuple<int, int, qint64>> expected{{item, -25, second}, {0, -15, noItem}, {item, -40, first}};
    for (const auto& [logItem, yards, roll] : expected) {
        ASSERT_TRUE(log.next());
        EXPECT_EQ(log.toInt(u"Item"_s), logItem);
        EXPECT_EQ(log.money(u"AdjQty"_s), Money::fromWhole(yards));
        EXPECT_EQ(log.text(u"Notes"_s), u"Count SN: %1"_s.arg(roll));
    }
    EXPECT_FALSE(log.next());
    EXPECT_TRUE(check.unchanged());
}

TEST_F(StockLedgerTest, APostingToTheExistingRowLogsButAddsNoRowWhereThereIsNone)
{
    // No row at MAIN: nothing is added, the movement is still logged.
    StockLedger::postToExistingRow(conn(), {.item = item, .location = u"MAIN"_s, .onOrder = Money::fromWhole(-30),
                                            .notes = ledger::ledgerNotes::purchaseOrder(4, false)}, by);
    EXPECT_FALSE(figures(u"MAIN"_s));
    EXPECT_EQ(adjustments(), 1);

    // With the row, only the named figure moves, by its amount.
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromWhole(5),
                               .notes = u"INV. ADJ: found"_s}, by);
    // 5 yards less 1.25 leave 3.75, which is 37500 units. The -30 on order posted while there was
    // no row is not made up for later, so that figure stays at zero.
    StockLedger::postToExistingRow(conn(), {.item = item, .location = u"main "_s, .onHand = Money::fromUnits(-12500),
                                            .notes = ledger::ledgerNotes::purchaseOrder(4, false)}, by);
    EXPECT_EQ(figures(u"MAIN"_s), (Row{Money::fromUnits(37500), {}, {}}));
    db::Query log(conn(), u"SELECT AdjQty, AdjOrder, Notes FROM Adjustments ORDER BY ID"_s);
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.money(u"AdjOrder"_s), Money::fromWhole(-30));
    EXPECT_TRUE(log.isNull(u"AdjQty"_s));
    EXPECT_EQ(log.text(u"Notes"_s), u"Purchase Order 4 Edit"_s);
    // Steps over the entry of the ordinary posting; the next one is the second movement sent to
    // the existing row.
    ASSERT_TRUE(log.next());
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.money(u"AdjQty"_s), Money::fromUnits(-12500));
    EXPECT_FALSE(log.next());
}

TEST_F(StockLedgerTest, APostingRolledBackLeavesNeitherFigureNorLog)
{
    // Posted outside the transaction, so this quantity and its log entry are what must remain.
    StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromWhole(10), .notes = u"INV. ADJ: found"_s}, by);
    try {
        // Declared inside the try block, so that it ends while the exception unwinds and the
        // checks below see the state after the rollback.
        db::Transaction tx(conn());
        StockLedger::post(conn(), {.item = item, .location = u"MAIN"_s, .onHand = Money::fromWhole(-4),
                                   .notes = ledger::ledgerNotes::directSale(9)}, by);
        // This posting would add a stock row for EAST, so the rollback has to remove a new row as
        // well as restore a changed figure.
        StockLedger::post(conn(), {.item = item, .location = u"EAST"_s, .onHand = Money::fromWhole(4),
                                   .notes = u"Roll Edit:77"_s}, by);
        db::exec(conn(), u"INSERT INTO NoSuchTable VALUES (1)"_s); // the posting's next write fails
        tx.commit();
    } catch (const db::Error&) {
    }
    EXPECT_EQ(figures(u"MAIN"_s), (Row{Money::fromWhole(10), {}, {}}));
    EXPECT_FALSE(figures(u"EAST"_s));
    EXPECT_EQ(adjustments(), 1);
}

} // namespace
