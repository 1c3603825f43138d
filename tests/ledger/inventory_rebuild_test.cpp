#include "Fixtures.h"
#include "TestDatabase.h"
#include "FigureCheck.h"
#include "ledger/InventoryRebuild.h"
#include "ledger/OrderCommitment.h"
#include "ledger/StockLedger.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace testing_support;
using namespace Qt::StringLiterals;
using ledger::StockLedger;

namespace {

Money yards(double y) { return Money::fromDouble(y); }

struct Figures {
    Money quantity, spokenFor, onOrder;
    bool operator==(const Figures&) const = default;
};
using Ledger = std::map<std::pair<int, QString>, Figures>;

void PrintTo(const Figures& f, std::ostream* os)
{
    *os << "{on hand " << f.quantity.toString().toStdString() << ", committed " << f.spokenFor.toString().toStdString()
        << ", on order " << f.onOrder.toString().toStdString() << "}";
}

Ledger readLedger(db::Connection& c)
{
    Ledger out;
    db::Query q(c, u"SELECT Item, Location, Quantity, SpokenFor, OnOrder FROM ItemLocation"_s);
    q.exec();
    while (q.next())
        out[{q.toInt(u"Item"_s), q.text(u"Location"_s).toUpper()}] =
            Figures{q.money(u"Quantity"_s), q.money(u"SpokenFor"_s), q.money(u"OnOrder"_s)};
    return out;
}

// A small business whose stock is posted the way the order, shipment and
// purchase order saves post it: documents written, figures moved through
// the stock ledger with the notes those saves use.
class RebuildTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addCustomer(conn(), u"ACME"_s);
        addLocation(conn(), u"MAIN"_s);
        addLocation(conn(), u"EAST"_s);
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
            item[name[0]] = addItem(conn(), QString::fromLatin1(name));
    }

    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};

    void post(int it, const QString& location, std::optional<Money> onHand, std::optional<Money> committed,
              std::optional<Money> onOrder, const QString& notes)
    {
        StockLedger::post(conn(), {.item = it, .location = location, .onHand = onHand, .committed = committed,
                                   .onOrder = onOrder, .notes = notes}, by);
    }

    // Order entry: the order and the reservation of its lines.
    int order(const QString& location, const QList<std::pair<int, double>>& lines)
    {
        QList<OrderLine> rows;
        for (const auto& [it, q] : lines)
            rows.append({.item = it, .quantity = q, .priceEach = Money::fromWhole(3)});
        const int id = addOrder(conn(), u"ACME"_s, rows, {{u"Location"_s, location}});
        for (const auto& [it, q] : lines)
            post(it, location, std::nullopt, yards(q), std::nullopt, ledger::ledgerNotes::order(id, true));
        return id;
    }

    // Order entry's void: the status, and every line's ordered yards released.
    void voidOrder(int id, const QString& location, const QList<std::pair<int, double>>& lines)
    {
        db::exec(conn(), u"UPDATE Orders SET Status = 'Void' WHERE ID = ?"_s, {id});
        for (const auto& [it, q] : lines)
            post(it, location, std::nullopt, -yards(q), std::nullopt, ledger::ledgerNotes::order(id, false));
    }

    // Shipment entry: the shipment with its rolls (none for a direct sale),
    // the shipped yards on the order lines, stock out at the ship-from and
    // the reservation released at the order's location.
    void ship(int orderId, const QString& orderLocation, const QString& from, const QList<std::tuple<int, int, double>>& lines,
              bool directSale = false)
    {
        QList<ShipmentLine> rows;
        for (const auto& [line, it, q] : lines)
            rows.append({.orderLine = line, .quantity = q, .rolls = directSale ? QList<QPair<double, double>>{}
                                                                              : QList<QPair<double, double>>{{1, q}}});
        const int id = addShipment(conn(), orderId, rows, {{u"Location"_s, from}});
        const QString notes = directSale ? ledger::ledgerNotes::directSale(id) : ledger::ledgerNotes::shipment(id, true);
        for (const auto& [line, it, q] : lines) {
            const auto commitment = [&] {
                db::Query l(conn(), u"SELECT Quantity, Shipped FROM OrderItems WHERE OrderID = ? AND ItemNumber = ?"_s);
                l.exec({orderId, line});
                l.next();
                return ledger::lineCommitment(l.money(u"Quantity"_s), l.money(u"Shipped"_s));
            };
            const Money held = commitment();
            db::exec(conn(), u"UPDATE OrderItems SET Shipped = Shipped + ? WHERE OrderID = ? AND ItemNumber = ?"_s,
                     {q, orderId, line});
            post(it, from, -yards(q), std::nullopt, std::nullopt, notes);
            post(it, orderLocation, std::nullopt, commitment() - held, std::nullopt, notes);
        }
    }

    // Purchase order entry: the order, and its lines on order at the ship-to.
    int purchase(const QString& location, const QList<std::pair<int, double>>& lines)
    {
        QList<PurchaseLine> rows;
        for (const auto& [it, q] : lines)
            rows.append({.item = it, .quantity = q});
        const int po = addPurchaseOrder(conn(), location, rows);
        for (const auto& [it, q] : lines)
            post(it, location, std::nullopt, std::nullopt, yards(q), ledger::ledgerNotes::purchaseOrder(po, true));
        return po;
    }

    // A receipt saved in purchase order entry: off order, on hand.
    void receive(int po, const QString& location, int line, int it, double q)
    {
        addReceipt(conn(), po, line, q, {}, line);
        db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = Received + ? WHERE PO = ? AND ItemNumber = ?"_s, {q, po, line});
        post(it, location, std::nullopt, std::nullopt, -yards(q), ledger::ledgerNotes::purchaseOrder(po, false));
        post(it, location, yards(q), std::nullopt, std::nullopt, ledger::ledgerNotes::purchaseOrder(po, false));
    }

    // The documents of the business and the figures its postings leave.
    void trade()
    {
        const int A = item['A'], B = item['B'], C = item['C'], D = item['D'], E = item['E'], F = item['F'];
        const int po = purchase(u"MAIN"_s, {{A, 100}, {B, 40}});
        receive(po, u"MAIN"_s, 1, A, 100);
        const int sale = order(u"MAIN"_s, {{A, 50}, {B, 10}});
        ship(sale, u"MAIN"_s, u"MAIN"_s, {{1, A, 30}, {2, B, 12}}); // B shipped 2 over
        post(A, u"MAIN"_s, yards(-5), std::nullopt, std::nullopt, u"INV. ADJ: shelf count"_s);
        post(A, u"MAIN"_s, yards(2), std::nullopt, std::nullopt, u"Roll Edit:104"_s);

        const int east = order(u"EAST"_s, {{C, 50}});
        ship(east, u"EAST"_s, u"MAIN"_s, {{1, C, 50}}); // shipped from another location than the order's

        const int closed = purchase(u"EAST"_s, {{D, 30}});
        receive(closed, u"EAST"_s, 1, D, 20);
        db::exec(conn(), u"UPDATE PurchaseOrder SET Status = 'Closed' WHERE PO = ?"_s, {closed});

        const int direct = order(u"MAIN"_s, {{E, 7}});
        ship(direct, u"MAIN"_s, u"MAIN"_s, {{1, E, 7}}, true);

        const int voided = order(u"MAIN"_s, {{F, 25}});
        voidOrder(voided, u"MAIN"_s, {{F, 25}});

        // Ordered without any posting: no stock row comes of it.
        addOrder(conn(), u"ACME"_s, {{.item = item['G'], .quantity = 9, .priceEach = Money::fromWhole(1)}},
                 {{u"Location"_s, u"MAIN"_s}});
    }

    Money column(const QString& sql) { return Money::fromVariant(db::scalar(conn(), sql)); }

    std::map<char, int> item;
};

TEST_F(RebuildTest, GivesWhatThePostingsWroteAndTheSameAgain)
{
    trade();
    const Ledger posted = readLedger(conn());
    const int A = item['A'], B = item['B'], C = item['C'], D = item['D'], E = item['E'], F = item['F'];
    const Ledger expected = {
        {{A, u"MAIN"_s}, {yards(67), yards(20), {}}},        // 100 received - 30 shipped - 5 + 2
        {{B, u"MAIN"_s}, {yards(-12), {}, yards(40)}},       // over-shipped by 2: commits nothing
        {{C, u"EAST"_s}, {{}, {}, {}}},                       // committed and released at the order's location
        {{C, u"MAIN"_s}, {yards(-50), {}, {}}},               // taken out where it was shipped from
        {{D, u"EAST"_s}, {yards(20), {}, yards(10)}},         // a closed order keeps what it did not receive
        {{E, u"MAIN"_s}, {yards(-7), {}, {}}},
        {{F, u"MAIN"_s}, {{}, {}, {}}},
    };
    ASSERT_EQ(posted, expected);
    EXPECT_TRUE(differingFigures(conn()).empty());

    ledger::RecalculateInventoryNumbers(conn());
    EXPECT_EQ(readLedger(conn()), expected);
    ledger::RecalculateInventoryNumbers(conn());
    EXPECT_EQ(readLedger(conn()), expected);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM ItemLocation WHERE Item = %1"_s.arg(item['G'])), Money());
}

// SQLite holds a number as a whole number or a floating one as it comes,
// and a figure summed from fractional rolls (4 x 7.5) comes floating while
// the same figure posted is stored whole (30): they are the same yards, and
// a rebuild of figures that are right writes no row.
TEST_F_ON(SQLiteOnly, RebuildTest, WritesOnlyTheRowsWhoseFigureDiffers)
{
    trade();
    db::exec(conn(), u"UPDATE ShipmentItemsDetail SET Rolls = 4, YardsPerRoll = 7.5 WHERE (ShipmentID, OrderLineItem) IN "
                     "(SELECT ShipmentID, OrderLineItem FROM ShipmentItems WHERE Item = ?)"_s,
             {item['A']});
    ASSERT_EQ(db::scalar(conn(), u"SELECT typeof(SUM(Rolls * YardsPerRoll)) || ' ' || SUM(Rolls * YardsPerRoll) "
                                 "FROM ShipmentItemsDetail d JOIN ShipmentItems s ON s.ShipmentID = d.ShipmentID "
                                 "AND s.OrderLineItem = d.OrderLineItem WHERE s.Item = ?"_s,
                          {item['A']}).toString(),
              u"real 30.0"_s);
    FigureCheck figures(conn());
    const Ledger posted = readLedger(conn());
    const auto written = [&] {
        const qint64 before = db::scalar(conn(), u"SELECT total_changes()"_s).toLongLong();
        ledger::RecalculateInventoryNumbers(conn());
        return db::scalar(conn(), u"SELECT total_changes()"_s).toLongLong() - before;
    };
    EXPECT_EQ(written(), 0);

    // One shipment line wrong: that line is written, and nothing else.
    db::exec(conn(), u"UPDATE ShipmentItems SET Qty = Qty + 1 WHERE Item = ?"_s, {item['A']});
    EXPECT_EQ(written(), 1);
    EXPECT_EQ(column(u"SELECT Qty FROM ShipmentItems WHERE Item = %1"_s.arg(item['A'])), yards(30));
    EXPECT_EQ(readLedger(conn()), posted);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RebuildTest, RepairsEveryFigureFromTheDocuments)
{
    trade();
    const Ledger posted = readLedger(conn());
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 999, SpokenFor = -1, OnOrder = 3"_s);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 77"_s);
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 5"_s);
    // Lines with rolls are counted again from their rolls; the direct sale's
    // line has none and keeps its yards, so it is left right here.
    db::exec(conn(), u"UPDATE ShipmentItems SET Qty = Qty + 1 WHERE Item <> ?"_s, {item['E']});

    // Every corrupted figure is found: 7 stock rows of three figures, 6
    // order lines, 3 purchase order lines and the 3 shipment lines with rolls.
    const std::vector<Figure> corrupted = differingFigures(conn());
    EXPECT_EQ(corrupted.size(), std::size_t(21 + 6 + 3 + 3));
    ASSERT_FALSE(corrupted.empty());
    EXPECT_TRUE(corrupted.front().row.startsWith(u"ShipmentItems.Qty"_s)) << qPrintable(corrupted.front().row);

    // Told before the first statement and after each; it counts the stock rows.
    std::vector<std::pair<int, int>> told;
    EXPECT_EQ(ledger::RecalculateInventoryNumbers(conn(), [&](int done, int total) { told.emplace_back(done, total); }),
              int(posted.size()));
    const int total = int(ledger::rebuildSteps(conn().dialect()).size());
    ASSERT_EQ(told.size(), std::size_t(total + 1));
    for (int i = 0; i <= total; ++i)
        EXPECT_EQ(told[std::size_t(i)], std::make_pair(i, total));

    EXPECT_EQ(readLedger(conn()), posted);
    EXPECT_TRUE(differingFigures(conn()).empty());
    EXPECT_EQ(column(u"SELECT Qty FROM ShipmentItems WHERE Item = %1"_s.arg(item['A'])), yards(30));
    EXPECT_EQ(column(u"SELECT Qty FROM ShipmentItems WHERE Item = %1"_s.arg(item['E'])), yards(7));
    EXPECT_EQ(column(u"SELECT Shipped FROM OrderItems WHERE Item = %1"_s.arg(item['B'])), yards(12));
    EXPECT_EQ(column(u"SELECT Shipped FROM OrderItems WHERE Item = %1"_s.arg(item['G'])), Money());
    EXPECT_EQ(column(u"SELECT Received FROM PurchaseOrderItems WHERE Item = %1"_s.arg(item['D'])), yards(20));
    EXPECT_EQ(column(u"SELECT Received FROM PurchaseOrderItems WHERE Item = %1"_s.arg(item['B'])), Money());
}

TEST_F(RebuildTest, CountsManualMovementsOnlyAndVoidOrdersNowhere)
{
    trade();
    const int A = item['A'], F = item['F'];
    // Roll counts; one whose description begins like a document's note is
    // taken for an audit row.
    StockLedger::post(conn(), {.item = A, .location = u"MAIN"_s, .onHand = yards(-12), .notes = u"Aisle 4 SN: 78"_s}, by);
    StockLedger::post(conn(), {.item = A, .location = u"MAIN"_s, .onHand = yards(-3), .notes = u"Order shelf SN: 79"_s}, by);
    db::exec(conn(), u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty) VALUES (?, ?, 'MAIN', -4)"_s,
             {QDate(2026, 3, 1), QString::number(A)}); // no notes: not a movement either
    // A void order that had shipped 10 of its 40 yards counts in neither figure.
    const int v = order(u"EAST"_s, {{F, 40}});
    ship(v, u"EAST"_s, u"EAST"_s, {{1, F, 10}});
    voidOrder(v, u"EAST"_s, {{F, 40}});

    ledger::RecalculateInventoryNumbers(conn());

    EXPECT_TRUE(differingFigures(conn()).empty());
    const Ledger after = readLedger(conn());
    EXPECT_EQ(after.at({A, u"MAIN"_s}), (Figures{yards(55), yards(20), {}}));
    EXPECT_EQ(after.at({F, u"EAST"_s}), (Figures{{}, {}, {}}));
}

TEST_F(RebuildTest, MatchesLocationsWithoutRegardToCase)
{
    // One stock row, "Main"; each kind of document names it its own way.
    const int A = item['A'];
    post(A, u"Main"_s, yards(3), std::nullopt, std::nullopt, u"INV. ADJ: shelf count"_s);
    post(A, u"MAIN"_s, yards(-1), std::nullopt, std::nullopt, u"Roll Edit:7"_s);
    const int po = purchase(u"mAIN"_s, {{A, 40}, {A, 5}});
    receive(po, u"main"_s, 1, A, 40);
    const int sale = order(u"MaIn"_s, {{A, 30}});
    ship(sale, u"MaIn"_s, u"MAIN"_s, {{1, A, 10}});
    const int other = order(u"EAST"_s, {{A, 4}});
    ship(other, u"EAST"_s, u"main"_s, {{1, A, 4}});
    ASSERT_EQ(column(u"SELECT COUNT(*) FROM ItemLocation WHERE Item = %1 AND Location <> 'EAST'"_s.arg(A)), Money::fromWhole(1));

    FigureCheck figures(conn());
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 0, SpokenFor = 0, OnOrder = 0"_s);
    ledger::RecalculateInventoryNumbers(conn());
    // 3 - 1 + 40 received - 10 - 4 shipped from it; 20 still to ship; 5 on order
    EXPECT_EQ(readLedger(conn()).at({A, u"MAIN"_s}), (Figures{yards(28), yards(20), yards(5)}));
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RebuildTest, TakesShippedStockOutWhereEachShipmentLeft)
{
    // One order at MAIN shipped from its own location, from another, from
    // another named in other letters, and by shipments that name no
    // location (empty, NULL), which left from the order's.
    const int A = item['A'], B = item['B'], C = item['C'], D = item['D'];
    const int sale = order(u"MAIN"_s, {{A, 10}, {B, 10}, {C, 10}, {D, 10}});
    ship(sale, u"MAIN"_s, u"MAIN"_s, {{1, A, 4}});
    ship(sale, u"MAIN"_s, u"EAST"_s, {{1, A, 3}, {2, B, 5}});
    ship(sale, u"MAIN"_s, u"east"_s, {{3, C, 2}});
    for (const auto& [yards, location] : {std::pair{2.0, QVariant(u""_s)}, std::pair{3.0, QVariant()}}) {
        ship(sale, u"MAIN"_s, u"MAIN"_s, {{4, D, yards}});
        db::exec(conn(), u"UPDATE Shipment SET Location = ? WHERE ID = (SELECT MAX(ID) FROM Shipment)"_s, {location});
    }
    const Ledger expected = {
        {{A, u"EAST"_s}, {yards(-3), {}, {}}}, {{A, u"MAIN"_s}, {yards(-4), yards(3), {}}},
        {{B, u"EAST"_s}, {yards(-5), {}, {}}}, {{B, u"MAIN"_s}, {{}, yards(5), {}}},
        {{C, u"EAST"_s}, {yards(-2), {}, {}}}, {{C, u"MAIN"_s}, {{}, yards(8), {}}},
        {{D, u"MAIN"_s}, {yards(-5), yards(5), {}}},
    };
    ASSERT_EQ(readLedger(conn()), expected);

    FigureCheck figures(conn());
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 0, SpokenFor = 0, OnOrder = 0"_s);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 0"_s);
    ledger::RecalculateInventoryNumbers(conn());
    EXPECT_EQ(readLedger(conn()), expected);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RebuildTest, TakesShippedStockOutOnlyForTheOrdersThatCount)
{
    // Shipments that leave from another location than their order's, of
    // orders that do not all count: one with no location, a void one (its
    // status in other letters), and a line whose order is not its
    // shipment's. Rows only, stock rows with wrong figures: the rebuild
    // alone must get them right.
    const int A = item['A'], B = item['B'], C = item['C'], D = item['D'];
    const int nowhere = addOrder(conn(), u"ACME"_s, {{.item = A, .quantity = 10}}, {{u"Location"_s, QVariant()}});
    addShipment(conn(), nowhere, {{.orderLine = 1, .quantity = 4, .rolls = {{1, 4}}}}, {{u"Location"_s, u"EAST"_s}});
    const int voided = addOrder(conn(), u"ACME"_s, {{.item = B, .quantity = 10}},
                                {{u"Location"_s, u"MAIN"_s}, {u"Status"_s, u"VOID"_s}});
    addShipment(conn(), voided, {{.orderLine = 1, .quantity = 5, .rolls = {{1, 5}}}}, {{u"Location"_s, u"EAST"_s}});
    const int own = addOrder(conn(), u"ACME"_s, {{.item = D, .quantity = 10}}, {{u"Location"_s, u"EAST"_s}});
    const int other = addOrder(conn(), u"ACME"_s, {{.item = C, .quantity = 10}}, {{u"Location"_s, u"MAIN"_s}});
    const int mixed = addShipment(conn(), own, {{.orderLine = 1, .quantity = 2, .rolls = {{1, 2}}}}, {{u"Location"_s, u"EAST"_s}});
    db::exec(conn(), u"INSERT INTO ShipmentItems (ShipmentID, OrderID, OrderLineItem, Item, Qty) VALUES (?, ?, 7, ?, 3)"_s,
             {mixed, other, C});
    db::exec(conn(), u"UPDATE OrderItems SET ItemNumber = 7 WHERE OrderID = ?"_s, {other});
    for (const int it : {A, B, C, D})
        for (const char* location : {"MAIN", "EAST"})
            db::exec(conn(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, 9, 9, 9)"_s,
                     {it, QString::fromLatin1(location)});

    ledger::RecalculateInventoryNumbers(conn());

    EXPECT_TRUE(differingFigures(conn()).empty());
    const Ledger expected = {
        {{A, u"EAST"_s}, {yards(-4), {}, {}}}, {{A, u"MAIN"_s}, {}}, // no location: committed nowhere
        {{B, u"EAST"_s}, {}}, {{B, u"MAIN"_s}, {}},                   // void: counts nowhere
        {{C, u"EAST"_s}, {yards(-3), {}, {}}}, {{C, u"MAIN"_s}, {{}, yards(7), {}}},
        {{D, u"EAST"_s}, {yards(-2), yards(8), {}}}, {{D, u"MAIN"_s}, {}},
    };
    EXPECT_EQ(readLedger(conn()), expected);
}

TEST_F(RebuildTest, ReadsTheManualMovementsThroughTheirIndex)
{
    trade();
    // An index with a condition serves a query only when the query's own
    // conditions imply it: the stock step must say them as the index does.
    const std::vector<ledger::RebuildStep> steps = ledger::rebuildSteps(conn().dialect());
    const auto stock = std::find_if(steps.begin(), steps.end(),
                                    [](const ledger::RebuildStep& s) { return s.target.startsWith(u"ItemLocation."_s); });
    ASSERT_NE(stock, steps.end());
    const QString shown = queryPlan(conn(), {stock->update, {}});
    EXPECT_TRUE(shown.contains(u"ix_adjustments_manual"_s)) << shown.toStdString();
}

// Every stored figure wrong: on PostgreSQL each row the rebuild writes gets
// its new version on its own page and no new index entry (a "heap-only"
// update), so that writing them all costs little more than reading them.
// (SQLite changes a row where it is, and only the indexes of the columns it
// changes.)
TEST_F_ON(PostgreSQLOnly, RebuildTest, WritesEveryFigureInItsRowsPlaceOnPostgreSQL)
{
    trade();
    const Ledger posted = readLedger(conn());
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 0, SpokenFor = 0, OnOrder = 0"_s);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 0"_s);
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 0"_s);
    db::exec(conn(), u"UPDATE ShipmentItems SET Qty = 0 WHERE Item <> ?"_s, {item['E']});

    // The rows written in this transaction so far, and how many of them in
    // place, table by table, as the server counts them.
    db::Transaction tx(conn());
    const auto written = [&] {
        std::map<QString, std::pair<qint64, qint64>> out;
        db::Query q(conn(), u"SELECT relname, n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables "
                            "WHERE schemaname = current_schema()"_s);
        q.exec();
        while (q.next())
            out[q.text(u"relname"_s)] = {q.toInt64(u"n_tup_upd"_s), q.toInt64(u"n_tup_hot_upd"_s)};
        return out;
    };
    const auto before = written();
    ledger::RecalculateInventoryNumbers(conn());
    QStringList tables;
    for (const auto& [table, counts] : written()) {
        const auto [rows, inPlace] = counts;
        const auto [rowsBefore, inPlaceBefore] = before.count(table) ? before.at(table) : std::pair<qint64, qint64>();
        if (rows == rowsBefore)
            continue;
        tables << table;
        EXPECT_EQ(inPlace - inPlaceBefore, rows - rowsBefore) << table.toStdString();
    }
    EXPECT_EQ(tables, (QStringList{u"itemlocation"_s, u"orderitems"_s, u"purchaseorderitems"_s, u"shipmentitems"_s}));
    tx.commit();
    EXPECT_EQ(readLedger(conn()), posted);
}

TEST_F(RebuildTest, FiguresAreExactToTheFourthPlace)
{
    // Tenths have no exact binary form: added as floating point numbers they
    // leave 0.30000000000000004, which no comparison with 0.3 matches.
    const int A = item['A'], B = item['B'];
    const int po = purchase(u"MAIN"_s, {{A, 0.3}, {A, 0.4}});
    receive(po, u"MAIN"_s, 1, A, 0.1);
    receive(po, u"MAIN"_s, 2, A, 0.2);
    const int sale = order(u"MAIN"_s, {{B, 1}});
    ship(sale, u"MAIN"_s, u"MAIN"_s, {{1, B, 0.1}});
    ship(sale, u"MAIN"_s, u"MAIN"_s, {{1, B, 0.2}});
    auto exactRows = [&] {
        return db::scalar(conn(), u"SELECT COUNT(*) FROM ItemLocation WHERE Location = 'MAIN' AND ("
                                  "(Item = ? AND Quantity = 0.3 AND OnOrder = 0.4 AND SpokenFor = 0) OR "
                                  "(Item = ? AND Quantity = -0.3 AND OnOrder = 0 AND SpokenFor = 0.7))"_s,
                          {A, B})
            .toInt();
    };
    EXPECT_EQ(exactRows(), 2) << "as posted";
    FigureCheck figures(conn());
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 9, OnOrder = 9, SpokenFor = 9"_s);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 9"_s);
    ledger::RecalculateInventoryNumbers(conn());
    EXPECT_EQ(exactRows(), 2) << "as rebuilt";
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ? AND Shipped = 0.3"_s, {sale}).toInt(), 1);

    // Figures stored as the unrounded sums themselves (on SQLite, where a
    // column holds any number) are rounded as well.
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 0.1 + 0.2 WHERE OrderID = ?"_s, {sale});
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = -(0.1 + 0.2) WHERE Item = ?"_s, {B});
    ledger::RecalculateInventoryNumbers(conn());
    EXPECT_EQ(exactRows(), 2) << "rebuilt from unrounded sums";
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ? AND Shipped = 0.3"_s, {sale}).toInt(), 1);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(RebuildTest, AFailureHalfWayLeavesEveryFigureAsItWas)
{
    trade();
    db::exec(conn(), u"UPDATE ItemLocation SET Quantity = 999, SpokenFor = -1, OnOrder = 3"_s);
    db::exec(conn(), u"UPDATE OrderItems SET Shipped = 77"_s);
    db::exec(conn(), u"UPDATE PurchaseOrderItems SET Received = 5"_s);
    const Ledger before = readLedger(conn());

    int reached = 0;
    EXPECT_THROW(ledger::RecalculateInventoryNumbers(conn(),
                                                    [&](int done, int total) {
                                                        reached = done;
                                                        if (done == total - 1)
                                                            throw db::Error(u"The connection was lost."_s);
                                                    }),
                 db::Error);
    EXPECT_GT(reached, 1);
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(readLedger(conn()), before);
    EXPECT_EQ(column(u"SELECT MIN(Shipped) FROM OrderItems"_s), yards(77));
    EXPECT_EQ(column(u"SELECT MAX(Received) FROM PurchaseOrderItems"_s), yards(5));
}

// A business whose figures were all wrong: the line steps rewrite every
// line, more than the connection's page cache holds, and the stock step
// reads those lines again at once. Nothing of them is put in the log before
// the rebuild commits (spilled there, they are read back through it at half
// the speed). A rebuild with nothing to write keeps the connection's own
// cache, which it gets back after either.
TEST_ON(SQLiteOnly, RebuildOnASharedFile, HoldsTheLinesItWritesUntilItCommits)
{
    const SharedDatabase shared;
    const std::unique_ptr<db::Connection> connection = shared.connect();
    db::Connection& c = *connection;
    addCustomer(c, u"ACME"_s);
    const int velvet = addItem(c, u"Velvet Blue"_s);
    const int order = addOrder(c, u"ACME"_s, {{velvet, 10, Money::fromDouble(1)}});
    // Some 40 MB of order lines, each the size of a line of the sample
    // business, every one recorded as shipped where nothing was.
    db::exec(c, u"WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 600000) "
                "INSERT INTO OrderItems (OrderID, ItemNumber, ItemName, ItemDescription, Quantity, Shipped, Item) "
                "SELECT ?, i, 'Velvet Blue', 'Velvet, 54 in., blue, ' || i, 0, 1, ? FROM n"_s,
             {order, velvet});
    const qint64 cache = db::scalar(c, u"PRAGMA cache_size"_s).toLongLong();
    const QString log = shared.settings().database + u"-wal"_s;
    qint64 logged = -1, rebuildingCache = 0;
    const auto rebuild = [&] {
        c.execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
        ASSERT_EQ(QFileInfo(log).size(), 0);
        ledger::RecalculateInventoryNumbers(c, [&](int done, int total) {
            if (done != total)
                return;
            logged = QFileInfo(log).size();
            rebuildingCache = db::scalar(c, u"PRAGMA cache_size"_s).toLongLong();
        });
    };

    rebuild();
    EXPECT_EQ(logged, 0) << "bytes of the log written before the commit";
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM OrderItems WHERE Shipped <> 0"_s).toInt(), 0);
    EXPECT_EQ(db::scalar(c, u"PRAGMA cache_size"_s).toLongLong(), cache);

    rebuild();
    EXPECT_EQ(rebuildingCache, cache) << "the page cache of a rebuild with nothing to write";
    EXPECT_EQ(db::scalar(c, u"PRAGMA cache_size"_s).toLongLong(), cache);
    EXPECT_TRUE(differingFigures(c).empty());
}

// Two workstations on one database: postings wait until the rebuild ends.
TEST(RebuildLock, KeepsOtherWorkstationsPostingsOutWhileItRuns)
{
    const SharedDatabase shared;
    const auto rebuildingConnection = shared.connect(), postingConnection = shared.connect();
    db::Connection &rebuilding = *rebuildingConnection, &posting = *postingConnection;
    posting.setBusyTimeout(200);
    db::exec(rebuilding, u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (1, 'MAIN', 0, 0, 0)"_s);

    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    QString refusal;
    ledger::RecalculateInventoryNumbers(rebuilding, [&](int done, int) {
        if (done != 1)
            return;
        try {
            StockLedger::post(posting, {.item = 1, .location = u"MAIN"_s, .onHand = yards(5), .notes = u"INV. ADJ: x"_s}, by);
        } catch (const db::Error& e) {
            refusal = e.message();
        }
    });
    // Past the busy time-out the posting gives up, says why, and wrote nothing.
    EXPECT_EQ(refusal, QString::fromLatin1(db::BusyMessage));
    EXPECT_EQ(db::scalar(posting, u"SELECT COUNT(*) FROM Adjustments"_s).toInt(), 0);
    StockLedger::post(posting, {.item = 1, .location = u"MAIN"_s, .onHand = yards(5), .notes = u"INV. ADJ: x"_s}, by);
    EXPECT_EQ(Money::fromVariant(db::scalar(posting, u"SELECT Quantity FROM ItemLocation"_s)), yards(5));
}

// Postings made while other workstations rebuild the figures wait for the
// rebuild and go through, and none is lost or counted twice.
TEST(RebuildLock, PostingsWhileTheRebuildRunsWaitTheirTurn)
{
    const SharedDatabase shared;
    db::exec(*shared.connect(), u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (1, 'MAIN', 0, 0, 0)"_s);
    constexpr int Postings = 150;
    std::atomic<bool> postingDone = false;
    int rebuilds = 0;
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    runAsWorkstations(shared, {
        [&](db::Connection& c) {
            while (!postingDone || rebuilds == 0) {
                ledger::RecalculateInventoryNumbers(c);
                ++rebuilds;
                // A rebuild is somebody's command, not a loop: without a gap
                // SQLite's polling busy wait can lose every race to the next
                // rebuild on a loaded machine, and the postings time out. It
                // asks again only every 100 ms, so the gap is longer than that.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        },
        [&](db::Connection& c) {
            // However the postings end, the rebuilding stops after them.
            const std::unique_ptr<void, std::function<void(void*)>> done(&postingDone, [&](void*) { postingDone = true; });
            // Shaped as a document's posting: it reads, then moves stock.
            for (int i = 0; i < Postings; ++i) {
                db::Transaction tx(c);
                db::scalar(c, u"SELECT Quantity FROM ItemLocation WHERE Item = 1"_s);
                StockLedger::post(c, {.item = 1, .location = u"MAIN"_s, .onHand = yards(1), .notes = u"INV. ADJ: count"_s}, by);
                tx.commit();
            }
        },
    });
    const auto c = shared.connect();
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM Adjustments"_s).toInt(), Postings);
    EXPECT_EQ(Money::fromVariant(db::scalar(*c, u"SELECT Quantity FROM ItemLocation"_s)), yards(Postings));
    ledger::RecalculateInventoryNumbers(*c);
    EXPECT_EQ(Money::fromVariant(db::scalar(*c, u"SELECT Quantity FROM ItemLocation"_s)), yards(Postings));
}

} // namespace
