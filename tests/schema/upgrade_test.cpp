#include "Fixtures.h"
#include "OldestSchema.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "masterdata/MasterDataSchema.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

TEST(SchemaUpgrade, AVersionOneDatabaseReachesTheCurrentVersionKeepingItsRows)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, oldestSchema(), OldestSchemaVersion);
    db::exec(c, u"INSERT INTO Company (Name, State, InvoicePrintQty) VALUES (?, ?, ?)"_s,
             {u"Bolt & Bobbin"_s, u"MS"_s, 2});
    const int main = db::insertReturningId(c, u"INSERT INTO Location (Name) VALUES (?)"_s, {u"Main Warehouse"_s});
    const int ann = db::insertReturningId(c, u"INSERT INTO \"user\" (Name, Username, Password, Type, DefaultLocationID) "
                                             "VALUES (?, ?, ?, ?, ?)"_s,
                                          {u"Ann"_s, u"ann"_s, u"pw"_s, u"Admin"_s, main});

    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    EXPECT_EQ(db::storedSchemaVersion(c), app::SchemaVersion);

    // The old rows are all there, as they were.
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Company"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(c, u"SELECT Name FROM Company WHERE InvoicePrintQty = 2"_s).toString(), u"Bolt & Bobbin"_s);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM \"user\""_s).toInt(), 3);
    EXPECT_EQ(db::scalar(c, u"SELECT Password FROM \"user\" WHERE ID = ? AND DefaultLocationID = ?"_s, {ann, main}).toString(), u"pw"_s);
    EXPECT_EQ(db::scalar(c, u"SELECT Name FROM \"user\" WHERE ID = 34"_s).toString(), u"House Account"_s);
    // The old location gains the new columns, empty.
    db::Query loc(c, u"SELECT Name, Description, InActive FROM Location WHERE ID = ?"_s);
    loc.exec({main});
    ASSERT_TRUE(loc.next());
    EXPECT_EQ(loc.text(u"Name"_s), u"Main Warehouse"_s);
    EXPECT_TRUE(loc.isNull(u"Description"_s));

    // The new tables and their rows are in place, and work.
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Permission"_s).toInt(), 68);
    EXPECT_TRUE(db::exists(c, u"SELECT 1 FROM Location WHERE Name = 'VQP - MS'"_s));
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Location"_s).toInt(), 2);
    const int item = addItem(c, u"Velvet Blue"_s);
    EXPECT_GT(addOrder(c, u"ZUROVE CONTRACT"_s, {{.item = item, .quantity = 3}}), 0);

    // Starting again changes nothing.
    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM \"user\""_s).toInt(), 3);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Permission"_s).toInt(), 68);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt(), 1);
}

// Today's schema with a column of the tables `of` picks of the kind it had
// before a version changed it.
db::Schema withColumnKind(const std::function<bool(const db::TableDef&)>& of, const QString& column, db::ColumnType kind)
{
    db::Schema s = app::schema();
    for (const db::TableDef& t : app::schema().tables())
        if (of(t))
            for (db::ColumnDef& c : s.findMutable(t.name)->columns)
                if (c.name == column)
                    c.type = kind;
    return s;
}

// The schema of version 2: today's, before the roll count's stamp in
// Adjustments.AdjDate kept its time of day.
db::Schema versionTwo()
{
    return withColumnKind([](const db::TableDef& t) { return t.name == u"Adjustments"_s; }, u"AdjDate"_s, db::ColumnType::Date);
}

TEST(SchemaUpgrade, AVersionTwoDatabaseKeepsItsRowsAndItsStampsGainTheTimeOfDay)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionTwo(), 2);
    const int item = addItem(c, u"Velvet Blue"_s);
    const int order = addOrder(c, u"ZUROVE CONTRACT"_s, {{.item = item, .quantity = 3, .priceEach = Money::fromWhole(5)}});
    const int roll = addRoll(c, item, 61.25, u"VQP - MS"_s);
    const QString logRow = u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes, AdjBy, AdjDate) "
                           "VALUES (?, ?, 'VQP - MS', -5, ?, 'ann', ?)"_s;
    db::exec(c, logRow, {QDate(2026, 3, 1), QString::number(item), u"Spring count SN: 1"_s, QDate(2026, 3, 1)});

    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    EXPECT_EQ(db::storedSchemaVersion(c), app::SchemaVersion);

    db::Query o(c, u"SELECT Customer, Total FROM Orders WHERE ID = ?"_s);
    o.exec({order});
    ASSERT_TRUE(o.next());
    EXPECT_EQ(o.text(u"Customer"_s), u"ZUROVE CONTRACT"_s);
    EXPECT_EQ(o.money(u"Total"_s), Money::fromWhole(15));
    EXPECT_DOUBLE_EQ(db::scalar(c, u"SELECT Yards FROM RollSN WHERE ID = ?"_s, {roll}).toDouble(), 61.25);

    // The old stamp reads as that day at midnight; a new one keeps its time.
    db::exec(c, logRow, {QDate(2026, 3, 2), QString::number(item), u"Spring count SN: 2"_s, QDateTime(QDate(2026, 3, 2), QTime(14, 30))});
    db::Query log(c, u"SELECT AdjDate FROM Adjustments ORDER BY ID"_s);
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.dateTime(u"AdjDate"_s), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.dateTime(u"AdjDate"_s), QDateTime(QDate(2026, 3, 2), QTime(14, 30)));
    EXPECT_FALSE(log.next());
}

// The schema of version 16: today's, before the work tables' session column
// was compared exactly.
db::Schema versionSixteen()
{
    return withColumnKind([](const db::TableDef& t) { return t.workTable; }, u"SessionID"_s, db::ColumnType::Text);
}

TEST(SchemaUpgrade, WorkTablesOfAVersionSixteenDatabaseKeepTheirRowsAndCompareSessionsExactly)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionSixteen(), 16);
    db::exec(c, u"INSERT INTO tmpCustomerStatement (Customer, Total, SessionID) VALUES ('Ann', 5, 'a1b2-c3')"_s);

    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM tmpCustomerStatement WHERE SessionID = ?"_s, {u"a1b2-c3"_s}).toInt(), 1);
    // SQLite keeps the column it has.
    if (c.dialect().isPostgres()) {
        EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM tmpCustomerStatement WHERE SessionID = ?"_s, {u"A1B2-C3"_s}).toInt(), 0);
        EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                                "AND column_name = 'sessionid' AND data_type = 'text' AND collation_name = 'C'"_s)
                      .toInt(),
                  5);
    }
}

// The names of a table's indexes, in lower case.
QStringList indexNames(db::Connection& c, const QString& table)
{
    db::Query q(c, c.dialect().isPostgres()
                       ? u"SELECT indexname FROM pg_indexes WHERE tablename = ? AND schemaname = current_schema()"_s
                       : u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE"_s);
    q.exec({table.toLower()});
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

// The stock log's item, case-blind text before version 20, is compared
// exactly on PostgreSQL after it; its rows and its indexes by item stay.
TEST(SchemaUpgrade, AVersionNineteenLogKeepsItsRowsAndComparesItsItemExactly)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, withColumnKind([](const db::TableDef& t) { return t.name == u"Adjustments"_s; }, u"Item"_s,
                                       db::ColumnType::Text),
                     19);
    db::exec(c, u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes) VALUES (?, ?, ?, ?, ?)"_s,
             {QDate(2026, 3, 2), u"42"_s, u"VQP - MS"_s, 12.5, u"Count"_s});

    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    EXPECT_EQ(db::scalar(c, u"SELECT SUM(AdjQty) FROM Adjustments WHERE Item = ? AND Location = ?"_s,
                         {u"42"_s, u"vqp - ms"_s})
                  .toDouble(),
              12.5);
    const QStringList names = indexNames(c, u"Adjustments"_s);
    EXPECT_TRUE(names.contains(u"ix_adjustments_item"_s) && names.contains(u"ix_adjustments_manual"_s))
        << names.join(u", "_s).toStdString();
    // SQLite keeps the column it has.
    if (c.dialect().isPostgres()) {
        EXPECT_TRUE(db::exists(c, u"SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                  "AND table_name = 'adjustments' AND column_name = 'item' AND data_type = 'text' "
                                  "AND collation_name = 'C'"_s));
    }
}

// The schema of version 7: today's, before a roll could have one live scan
// only and a shipment name the one it reverses.
db::Schema versionSeven()
{
    db::Schema s = app::schema();
    auto& scans = s.findMutable(u"BCScanShipment"_s)->indexes;
    std::erase_if(scans, [](const db::IndexDef& ix) { return !ix.where.isEmpty(); });
    db::TableDef* shipment = s.findMutable(u"Shipment"_s);
    std::erase_if(shipment->indexes, [](const db::IndexDef& ix) { return !ix.where.isEmpty(); });
    std::erase_if(shipment->columns, [](const db::ColumnDef& c) { return c.name == u"ReversalOf"_s; });
    return s;
}

TEST(SchemaUpgrade, AVersionSevenDatabaseKeepsTheNewestLiveScanOfARollScannedTwice)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionSeven(), 7);
    const QString scan = u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, ScannedDate, ScannedBy, Scanner, "
                         "Deleted) VALUES (?, 1, ?, ?, 'ann', 'ann', ?)"_s;
    const QDateTime morning(QDate(2026, 3, 2), QTime(9, 0));
    db::exec(c, scan, {10, 500, morning, 0});
    db::exec(c, scan, {11, 500, morning.addSecs(60), 0}); // the newest of roll 500
    db::exec(c, scan, {12, 500, morning.addSecs(-60), 1});
    db::exec(c, scan, {10, 600, morning, 0});              // two alike: the last stored stays
    db::exec(c, scan, {13, 600, morning, 0});
    db::exec(c, scan, {10, 700, morning, 0});

    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    db::Query live(c, u"SELECT SN, OrderID FROM BCScanShipment WHERE Deleted = 0 ORDER BY SN"_s);
    live.exec();
    QStringList kept;
    while (live.next())
        kept << u"%1/%2"_s.arg(live.toInt(u"SN"_s)).arg(live.toInt(u"OrderID"_s));
    EXPECT_EQ(kept, (QStringList{u"500/11"_s, u"600/13"_s, u"700/10"_s}));
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM BCScanShipment"_s).toInt(), 6);

    // From now on a roll has one live scan; used ones may repeat.
    EXPECT_THROW(db::exec(c, scan, {14, 700, morning, 0}), db::Error);
    db::exec(c, scan, {14, 700, morning, 1});
    db::exec(c, scan, {15, 700, morning, 1});
    // And a shipment is reversed by one shipment only.
    const int item = addItem(c, u"Velvet Blue"_s);
    const int order = addOrder(c, u"ZUROVE CONTRACT"_s, {{.item = item, .quantity = 3}});
    const int shipped = addShipment(c, order, {{.orderLine = 1, .quantity = 3}});
    addShipment(c, order, {{.orderLine = 1, .quantity = -3}}, {{u"ReversalOf"_s, shipped}});
    addShipment(c, order, {{.orderLine = 1, .quantity = 1}}); // no reversal: any number of these
    EXPECT_THROW(addShipment(c, order, {{.orderLine = 1, .quantity = -3}}, {{u"ReversalOf"_s, shipped}}), db::Error);
}

// A workstation upgrading the database while another's save holds rows of two
// tables, the second written only after the upgrade began: the upgrade waits
// for the save instead of holding the first table, so neither deadlocks.
TEST(SchemaUpgrade, AnUpgradeBesideAnOpenSaveWaitsForItAndBothSucceed)
{
    SharedDatabase shared;
    {
        const auto c = shared.connect();
        c->execDirect(u"DROP INDEX ix_orders_status"_s);
        db::exec(*c, u"UPDATE SchemaVersion SET Fingerprint = 'older'"_s);
    }
    std::latch saving(2);
    runAsWorkstations(shared, {
        [&](db::Connection& c) {
            // Were there a deadlock, the save would be the one to find it and fail.
            if (c.dialect().isPostgres())
                c.execDirect(u"SET deadlock_timeout = 100"_s);
            db::Transaction save(c);
            db::exec(c, u"INSERT INTO Orders (Customer, Status) VALUES (?, ?)"_s, {u"Cobb"_s, u"Open"_s});
            saving.arrive_and_wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // Location is declared before Orders: the old upgrade held it by now.
            db::exec(c, u"INSERT INTO Location (Name) VALUES (?)"_s, {u"Annex"_s});
            save.commit();
        },
        [&](db::Connection& c) {
            saving.arrive_and_wait();
            db::ensureSchema(c, app::schema(), app::SchemaVersion);
        },
    });

    const auto c = shared.connect();
    EXPECT_TRUE(db::exists(*c, u"SELECT 1 FROM Orders WHERE Customer = 'Cobb'"_s));
    EXPECT_TRUE(db::exists(*c, u"SELECT 1 FROM Location WHERE Name = 'Annex'"_s));
    EXPECT_EQ(db::scalar(*c, u"SELECT Fingerprint FROM SchemaVersion"_s).toString(), db::schemaFingerprint(app::schema()));
    EXPECT_TRUE(indexNames(*c, u"Orders"_s).contains(u"ix_orders_status"_s));
}

TEST(SchemaUpgrade, AVersionEightDatabaseCommitsNothingForAnOverShippedLine)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 8);
    addLocation(c, u"EAST"_s);
    const int a = addItem(c, u"Apple Linen"_s);
    const int b = addItem(c, u"Blue Twill"_s);
    auto line = [](int item, double quantity, double shipped) {
        return OrderLine{.item = item, .quantity = quantity, .more = {{u"Shipped"_s, shipped}}};
    };
    // Committed as it was posted: ordered less shipped, over-shipped lines negative.
    addOrder(c, u"ZUROVE CONTRACT"_s, {line(a, 60, 100), line(b, 30, 12)});
    addOrder(c, u"ZUROVE CONTRACT"_s, {line(a, 50, 0)});
    addOrder(c, u"ZUROVE CONTRACT"_s, {line(b, 10, 12)}, {{u"Location"_s, u"EAST"_s}});
    addStock(c, a, u"VQP - MS"_s, {.onHand = 500, .committed = 10});
    addStock(c, b, u"VQP - MS"_s, {.committed = 18});
    addStock(c, b, u"EAST"_s, {.committed = -2});

    ::testing::internal::CaptureStderr();
    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("committed stock recomputed, 2 stock rows changed"), std::string::npos) << told;

    db::Query q(c, u"SELECT Item, Location, Quantity, SpokenFor FROM ItemLocation ORDER BY Item, Location"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << u"%1 %2 %3/%4"_s.arg(q.toInt(u"Item"_s) == a ? u"a"_s : u"b"_s, q.text(u"Location"_s),
                                     q.money(u"Quantity"_s).toString(), q.money(u"SpokenFor"_s).toString());
    EXPECT_EQ(rows, (QStringList{u"a VQP - MS 500/50"_s, u"b EAST 0/0"_s, u"b VQP - MS 0/18"_s}));
}


// A version-15 database: its rolls' pages packed full, the log indexed by
// location and by day apart.
TEST(SchemaUpgrade, AVersionSixteenDatabaseLeavesRoomOnItsRollPagesAndIndexesTheLogByLocationAndDay)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 15);
    const bool pg = c.dialect().isPostgres();
    if (pg)
        c.execDirect(u"ALTER TABLE RollSN RESET (fillfactor)"_s);
    c.execDirect(u"DROP INDEX ix_adjustments_locationdate"_s);
    c.execDirect(u"CREATE INDEX ix_adjustments_location ON Adjustments (Location)"_s);
    c.execDirect(u"CREATE INDEX ix_adjustments_entrydate ON Adjustments (EntryDate)"_s);
    const int item = addItem(c, u"Velvet Blue"_s);
    QList<int> rolls;
    for (int i = 1; i <= 300; ++i)
        rolls << addRoll(c, item, i, u"VQP - MS"_s);
    db::exec(c, u"UPDATE RollSN SET Deleted = 1 WHERE ID = ?"_s, {rolls[7]});
    db::exec(c, u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, Notes) VALUES (?, ?, ?, ?, ?)"_s,
             {QDate(2026, 3, 2), QString::number(item), u"VQP - MS"_s, 12.5, u"Count"_s});
    const auto stored = [&] {
        return db::scalar(c, u"SELECT COUNT(*) || '/' || SUM(Yards) || '/' || SUM(COALESCE(Deleted, 0)) FROM RollSN"_s).toString();
    };
    const QString before = stored();
    const QString pages = u"SELECT relfilenode FROM pg_class WHERE oid = CAST('rollsn' AS regclass)"_s;
    const QVariant pagesBefore = pg ? db::scalar(c, pages) : QVariant();

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    EXPECT_EQ(stored(), before);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Adjustments WHERE Location = ? AND EntryDate = ?"_s,
                         {u"VQP - MS"_s, QDate(2026, 3, 2)})
                  .toInt(),
              1);
    const QStringList names = indexNames(c, u"Adjustments"_s);
    EXPECT_TRUE(names.contains(u"ix_adjustments_locationdate"_s)) << names.join(u", "_s).toStdString();
    EXPECT_FALSE(names.contains(u"ix_adjustments_location"_s) || names.contains(u"ix_adjustments_entrydate"_s))
        << names.join(u", "_s).toStdString();
    if (!pg)
        return;
    // The rolls' rows were written again, with half of each page left free,
    // and the table is clustered by nothing.
    EXPECT_NE(db::scalar(c, pages), pagesBefore);
    EXPECT_EQ(db::scalar(c, u"SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = CAST('rollsn' AS regclass)"_s)
                  .toString(),
              u"fillfactor=50"_s);
    EXPECT_FALSE(db::exists(c, u"SELECT 1 FROM pg_index WHERE indrelid = CAST('rollsn' AS regclass) AND indisclustered"_s));
}

// The rebuild's indexes of each order's shipments, and of the orders and
// shipments by ID with their locations, are read by PostgreSQL's plans
// alone: SQLite, which would only keep them up, has none. The order lines'
// index by key and shipped yards goes.
TEST(SchemaUpgrade, AVersionSeventeenDatabaseGainsTheRebuildIndexesOnPostgreSQLAlone)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 17);
    const bool pg = c.dialect().isPostgres();
    const struct {
        QString table, index;
    } lines[] = {{u"ShipmentItems"_s, u"ix_shipmentitems_ordershipment"_s},
                 {u"Orders"_s, u"ix_orders_idstatuslocation"_s},
                 {u"Shipment"_s, u"ix_shipment_idlocation"_s}};
    if (pg) {
        for (const auto& l : lines)
            c.execDirect(u"DROP INDEX "_s + l.index);
        c.execDirect(u"CREATE INDEX ix_orderitems_keyshipped ON OrderItems (OrderID, ItemNumber, Shipped)"_s);
    }

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    for (const auto& l : lines)
        EXPECT_EQ(indexNames(c, l.table).contains(l.index), pg) << l.index.toStdString();
    EXPECT_FALSE(indexNames(c, u"OrderItems"_s).contains(u"ix_orderitems_keyshipped"_s));
}

// A report's work rows stay out of PostgreSQL's log: a new database makes
// its work tables so and only those, and a version-21 one, whose work
// tables were logged, has them changed keeping their rows.
TEST(SchemaUpgrade, AVersionTwentyOneDatabaseKeepsTheReportWorkRowsOutOfPostgreSQLsLog)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 21);
    const bool pg = c.dialect().isPostgres();
    QStringList work;
    for (const db::TableDef& t : app::schema().tables())
        if (t.workTable)
            work << t.name.toLower();
    ASSERT_FALSE(work.isEmpty());
    // The tables of the schema not written to the log, in lower case.
    const auto unlogged = [&] {
        QStringList names;
        if (!pg)
            return names;
        db::Query q(c, u"SELECT relname FROM pg_class WHERE relkind = 'r' AND relpersistence = 'u' "
                       "AND relnamespace = CAST(current_schema() AS regnamespace) ORDER BY relname"_s);
        q.exec();
        while (q.next())
            names << q.text(u"relname"_s);
        return names;
    };
    std::sort(work.begin(), work.end());
    EXPECT_EQ(unlogged(), pg ? work : QStringList());

    if (pg)
        for (const QString& table : work)
            c.execDirect(u"ALTER TABLE %1 SET LOGGED"_s.arg(table));
    db::exec(c, u"INSERT INTO tmpCustomerStatement (Customer, Total, SessionID) VALUES (?, ?, ?)"_s,
             {u"Bolt & Bobbin"_s, 12.5, u"run-1"_s});
    ASSERT_TRUE(unlogged().isEmpty());

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    EXPECT_EQ(unlogged(), pg ? work : QStringList());
    EXPECT_EQ(db::scalar(c, u"SELECT Customer FROM tmpCustomerStatement WHERE SessionID = ? AND Total = 12.5"_s, {u"run-1"_s}).toString(),
              u"Bolt & Bobbin"_s);
}

// A customer's balance, and what it was invoiced and paid before a
// statement's period, read the invoices and payments from indexes that carry
// the amounts, and a list's count of shipments the ship dates by order: a
// version-22 database's indexes by invoice, by customer and by order without
// them give way to those with them, on both engines.
TEST(SchemaUpgrade, AVersionTwentyTwoDatabaseIndexesWhatBalancesStatementsAndCountsRead)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 22);
    const struct {
        QString table, index, before;
    } replaced[] = {{u"Invoice"_s, u"ix_invoice_listbalance"_s, u"ix_invoice_list ON Invoice (Customer, ID)"_s},
                    {u"Payments"_s, u"ix_payments_invoiceamount"_s, u"ix_payments_invoice ON Payments (Invoice)"_s},
                    {u"Invoice"_s, u"ix_invoice_customertotal"_s, u"ix_invoice_customer ON Invoice (Customer, InvoiceDate)"_s},
                    {u"Payments"_s, u"ix_payments_customeramount"_s, u"ix_payments_customer ON Payments (Customer, EntryDate)"_s},
                    {u"Shipment"_s, u"ix_shipment_orderdate"_s, u"ix_shipment_orderid ON Shipment (OrderID)"_s}};
    for (const auto& r : replaced) {
        c.execDirect(u"DROP INDEX "_s + r.index);
        c.execDirect(u"CREATE INDEX "_s + r.before);
    }

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    for (const auto& r : replaced) {
        const QStringList names = indexNames(c, r.table);
        EXPECT_TRUE(names.contains(r.index)) << names.join(u", "_s).toStdString();
        EXPECT_FALSE(names.contains(r.before.section(u' ', 0, 0))) << names.join(u", "_s).toStdString();
    }
}

// Rolls received on a purchase order before a roll kept what its receipt
// took in: un-receiving took their yards as they were, which is the best
// there is of what came in. Rolls not received, or received without a
// purchase order, took nothing in on a line.
TEST(SchemaUpgrade, AVersionTwentyThreeDatabaseKeepsWhatItsReceivedRollsTookIn)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 23);
    const int item = addItem(c, u"Łódź Velvet"_s);
    const int onOrder = addRoll(c, item, 36.5, u"VQP - MS"_s, {{u"POID"_s, 7}, {u"PORow"_s, 1}});
    const int notYet = addRoll(c, item, 20, u"VQP - MS"_s, {{u"POID"_s, 7}, {u"PORow"_s, 1}, {u"Received"_s, 0}});
    const int noOrder = addRoll(c, item, 12, u"VQP - MS"_s);
    c.execDirect(u"ALTER TABLE RollSN DROP COLUMN ReceivedYards"_s);

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    const auto tookIn = [&](int roll) { return db::scalar(c, u"SELECT ReceivedYards FROM RollSN WHERE ID = ?"_s, {roll}); };
    EXPECT_EQ(Money::fromVariant(tookIn(onOrder)), Money::fromDouble(36.5));
    EXPECT_TRUE(tookIn(notYet).isNull());
    EXPECT_TRUE(tookIn(noOrder).isNull());
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt(), 3);
}

// A list's key is ordered with no word on NULLs, as it holds none, so that
// PostgreSQL reads the order from an index: a version-24 database's list
// indexes, made NULL first on every column, key included, are made again
// NULL first on the columns that may hold NULL alone, and the primary key
// serves a list newest first.
// (SQLite's indexes take no NULL order.)
TEST_ON(PostgreSQLOnly, SchemaUpgrade, AVersionTwentyFourDatabaseOrdersItsListIndexesKeysAsTheListsDo)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 24);
    c.execDirect(u"DROP INDEX ix_orders_list"_s);
    c.execDirect(u"CREATE INDEX ix_orders_list ON Orders (Customer NULLS FIRST, OrderNumber NULLS FIRST, ID NULLS FIRST)"_s);
    c.execDirect(u"DROP INDEX ix_purchaseorder_list"_s);
    c.execDirect(u"CREATE INDEX ix_purchaseorder_list ON PurchaseOrder (Vendor NULLS FIRST, PO NULLS FIRST)"_s);

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    const auto definition = [&](const QString& index) {
        return db::scalar(c, u"SELECT indexdef FROM pg_indexes WHERE indexname = ? AND schemaname = current_schema()"_s,
                          {index})
            .toString();
    };
    EXPECT_EQ(definition(u"ix_orders_list"_s).section(u'(', 1),
              u"customer NULLS FIRST, ordernumber NULLS FIRST, id)"_s);
    EXPECT_EQ(definition(u"ix_purchaseorder_list"_s).section(u'(', 1), u"vendor NULLS FIRST, po)"_s);
}

// On PostgreSQL no index holds a figure that the postings and the rebuild
// write (each such write would be a new row version in every index of its
// table, on another page), and the tables of those figures leave half of
// each page free for their rows' new versions. SQLite, where a write
// changes only the indexes of the columns it changes, keeps reading the
// shipped yards of the shipment lines from their index by line.
TEST(SchemaUpgrade, AVersionTwentyFiveDatabaseWritesItsFiguresInPlace)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, app::schema(), 25);
    const bool pg = c.dialect().isPostgres();
    // What version 25 had.
    if (pg) {
        c.execDirect(u"DROP INDEX ix_shipmentitems_line"_s);
        c.execDirect(u"CREATE INDEX ix_shipmentitems_lineqty ON ShipmentItems (OrderID, OrderLineItem, Qty)"_s);
        c.execDirect(u"CREATE INDEX ix_shipmentitems_keyqty ON ShipmentItems (ShipmentID, OrderLineItem, Qty)"_s);
        c.execDirect(u"CREATE INDEX ix_orderitems_keyshippeditem ON OrderItems (OrderID, ItemNumber, Shipped, Item)"_s);
        for (const QString& table : {u"ItemLocation"_s, u"OrderItems"_s, u"PurchaseOrderItems"_s, u"ShipmentItems"_s})
            c.execDirect(u"ALTER TABLE %1 RESET (fillfactor)"_s.arg(table));
    }
    c.execDirect(u"CREATE INDEX ix_orderitems_open ON OrderItems (OrderID, Item, Quantity, Shipped) "
                 "WHERE COALESCE(Quantity, 0) <> COALESCE(Shipped, 0)"_s);
    addCustomer(c, u"Łódź Textiles"_s);
    const int velvet = addItem(c, u"Ωμέγα Velvet"_s);
    const int order = addOrder(c, u"Łódź Textiles"_s, {{.item = velvet, .quantity = 5, .priceEach = Money::fromWhole(2)}});
    db::exec(c, u"UPDATE OrderItems SET Shipped = 3 WHERE OrderID = ?"_s, {order});

    db::ensureSchema(c, app::schema(), app::SchemaVersion);

    EXPECT_EQ(Money::fromVariant(db::scalar(c, u"SELECT Shipped FROM OrderItems WHERE OrderID = ?"_s, {order})),
              Money::fromWhole(3));
    const QStringList orderLines = indexNames(c, u"OrderItems"_s), shipmentLines = indexNames(c, u"ShipmentItems"_s);
    for (const QString& gone : {u"ix_orderitems_open"_s, u"ix_orderitems_keyshippeditem"_s})
        EXPECT_FALSE(orderLines.contains(gone)) << gone.toStdString();
    EXPECT_FALSE(shipmentLines.contains(u"ix_shipmentitems_keyqty"_s));
    EXPECT_EQ(shipmentLines.contains(u"ix_shipmentitems_lineqty"_s), !pg);
    EXPECT_EQ(shipmentLines.contains(u"ix_shipmentitems_line"_s), pg);
    if (!pg)
        return;
    // Every column of every index of the figures' tables, the columns of
    // their conditions too, as the server reads them.
    const QString figureInAnIndex = db::scalar(c, u"SELECT string_agg(i.relname || ': ' || a.attname, ', ') "
        "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 "
        "WHERE t.relnamespace = CAST(current_schema() AS regnamespace) "
        "AND (t.relname, a.attname) IN (('itemlocation', 'quantity'), ('itemlocation', 'spokenfor'), "
        "('itemlocation', 'onorder'), ('orderitems', 'shipped'), ('purchaseorderitems', 'received'), "
        "('shipmentitems', 'qty')) "
        "AND (a.attnum = ANY (CAST(x.indkey AS int2[])) "
        "OR pg_get_expr(x.indpred, x.indrelid) ILIKE '%' || a.attname || '%')"_s).toString();
    EXPECT_EQ(figureInAnIndex, QString());
    for (const QString& table : {u"itemlocation"_s, u"orderitems"_s, u"purchaseorderitems"_s, u"shipmentitems"_s})
        EXPECT_EQ(db::scalar(c, u"SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = CAST(? AS regclass)"_s,
                             {table})
                      .toString(),
                  u"fillfactor=50"_s)
            << table.toStdString();
}

// The payment methods: a new database holds the usual ones and keeps the
// list as the clerks edit it (one deleted stays deleted at the next start);
// a database of an earlier version whose list is empty takes them at its
// upgrade, one whose list holds methods keeps its own.
TEST(SchemaUpgrade, PaymentMethodsStartAsTheUsualOnesAndFollowTheEditorAfterwards)
{
    const auto methods = [](db::Connection& c) {
        QStringList out;
        db::Query q(c, u"SELECT PaymentType FROM PaymentType ORDER BY PaymentType"_s);
        q.exec();
        while (q.next())
            out << q.text(0);
        return out;
    };
    QStringList usual = masterdata::UsualPaymentMethods;
    std::sort(usual.begin(), usual.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    db::Connection fresh;
    fresh.open(blankDatabaseSettings());
    db::ensureSchema(fresh, app::schema(), app::SchemaVersion);
    EXPECT_EQ(methods(fresh), usual);
    db::exec(fresh, u"DELETE FROM PaymentType WHERE PaymentType = 'Disc'"_s);
    db::exec(fresh, u"UPDATE SchemaVersion SET Fingerprint = 'older'"_s); // a start that upgrades it again
    db::ensureSchema(fresh, app::schema(), app::SchemaVersion);
    EXPECT_FALSE(methods(fresh).contains(u"Disc"_s));
    db::resetData(fresh, app::schema());
    EXPECT_EQ(methods(fresh), usual) << "emptied as new, it starts as new";

    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a list of its own" : "an empty list");
        db::Connection c;
        c.open(blankDatabaseSettings());
        // A database from before the payment methods were filled in.
        db::ensureSchema(c, app::schema(), 28);
        db::exec(c, u"DELETE FROM PaymentType"_s);
        if (kept)
            db::exec(c, u"INSERT INTO PaymentType (PaymentType) VALUES ('Wire')"_s);
        db::ensureSchema(c, app::schema(), app::SchemaVersion);
        EXPECT_EQ(methods(c), kept ? QStringList{u"Wire"_s} : usual);
    }
}

} // namespace
