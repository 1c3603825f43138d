/*
 * Checks how a declared db::Schema becomes tables in a real database and how later runs treat that
 * database. Two schemas feed most of the tests, the second built from the first, so that calling
 * ensureSchema with one and then the other plays out an upgrade over existing rows. The remaining
 * tests cover which changes alter the schema fingerprint, what a repeated ensureSchema restores,
 * how resetData empties and reseeds, and which duplicate declarations are refused. The database
 * tests each open their own connection with blankDatabaseSettings and expect to start without
 * these tables.
 */
#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The starting schema: one table with a unique name and one seeded row, which is looked up by its
// Name. The unique index declared here is the one a later test drops as ux_vendor_name.
db::Schema versionOne()
{
    db::Schema s;
    s.table(QStringLiteral("Vendor")).id().text(QStringLiteral("Name")).uniqueName(QStringLiteral("Name"));
    s.seed(QStringLiteral("Vendor"), {QStringLiteral("Name")}, {{QStringLiteral("Name"), QStringLiteral("Other")}});
    return s;
}

db::Schema versionTwo()
{
    db::Schema s = versionOne();
    // NOT NULL with a default of 0, so rows already in Vendor have a value when the column is
    // added. It must stay the last column here, because the fingerprint cases reach it through
    // columns.back().
    s.findMutable(QStringLiteral("Vendor"))->columns.push_back(db::ColumnDef{QStringLiteral("Balance"), db::ColumnType::Money, 0, true, QStringLiteral("0")});
    s.table(QStringLiteral("User")).id().text(QStringLiteral("Name"));
    s.seed(QStringLiteral("User"), {QStringLiteral("ID")}, {{QStringLiteral("ID"), 34}, {QStringLiteral("Name"), QStringLiteral("House")}});
    // The step needs the Balance column to exist already. It skips Other, so afterwards one row
    // shows the step's 5 and the other the column's default 0.
    s.upgrade(2, [](db::Connection& c) { db::exec(c, QStringLiteral("UPDATE Vendor SET Balance = 5 WHERE Name <> 'Other'")); });
    return s;
}

TEST(Schema, UpgradeKeepsRowsAddsColumnsAndRunsItsSteps)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionOne(), 1);
    EXPECT_EQ(db::storedSchemaVersion(c), 1);
    // Added between the two versions, so this row can reach the second one only by surviving the
    // upgrade.
    db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("Mill Co")});

    db::ensureSchema(c, versionTwo(), 2);
    EXPECT_EQ(db::storedSchemaVersion(c), 2);
    // Sorting by name puts Mill Co before Other, which the fixed order of the checks below relies
    // on.
    db::Query q(c, QStringLiteral("SELECT Name, Balance FROM Vendor ORDER BY Name"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("Name")), QStringLiteral("Mill Co"));
    EXPECT_EQ(q.money(QStringLiteral("Balance")), Money::fromWhole(5));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("Name")), QStringLiteral("Other"));
    EXPECT_EQ(q.money(QStringLiteral("Balance")), Money());
    EXPECT_FALSE(q.next());

    // The seeded user keeps its fixed ID and new rows are numbered past it.
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Name FROM \"user\" WHERE ID = 34")).toString(), QStringLiteral("House"));
    // PostgreSQL does not advance an ID sequence when a row is inserted with an explicit ID, so
    // numbering has to be moved past 34 or a new row could start at 1.
    EXPECT_GT(db::insertReturningId(c, QStringLiteral("INSERT INTO \"user\" (Name) VALUES (?)"), {QStringLiteral("New")}), 34);

    // Running it again changes nothing, and an older program refuses a newer database.
    db::ensureSchema(c, versionTwo(), 2);
    // Still Mill Co and Other: the seed is found by its key and not inserted a second time.
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), 2);
    EXPECT_THROW(db::ensureSchema(c, versionOne(), 1), db::Error);
}

// What the declared tables make in a database changes the fingerprint; what
// they only describe does not.
TEST(Schema, TheFingerprintFollowsWhatTheTablesMakeInADatabase)
{
    using Change = std::function<void(db::Schema&)>;
    const auto vendor = [](db::Schema& s) -> db::TableDef& { return *s.findMutable(QStringLiteral("Vendor")); };
    // Looks the column up in the schema passed in, so each case edits its own copy.
    const auto balance = [vendor](db::Schema& s) -> db::ColumnDef& { return vendor(s).columns.back(); };
    const struct {
        const char* change;
        Change apply;
        bool changes;
    } cases[] = {
        {"a table", [](db::Schema& s) { s.table(QStringLiteral("Zone")).text(QStringLiteral("Name")); }, true},
        {"a column", [vendor](db::Schema& s) { vendor(s).columns.push_back({QStringLiteral("Memo"), db::ColumnType::Memo}); }, true},
        {"a column's kind", [balance](db::Schema& s) { balance(s).type = db::ColumnType::Int; }, true},
        {"NOT NULL", [balance](db::Schema& s) { balance(s).notNull = false; }, true},
        {"a default", [balance](db::Schema& s) { balance(s).defaultSql = QStringLiteral("1"); }, true},
        {"a primary key", [vendor](db::Schema& s) { vendor(s).primaryKey = {QStringLiteral("Name")}; }, true},
        {"an index", [vendor](db::Schema& s) { vendor(s).indexes.push_back({QStringLiteral("ix_vendor_balance"), {QStringLiteral("Balance")}}); }, true},
        {"an index's condition", [vendor](db::Schema& s) { vendor(s).indexes.back().where = QStringLiteral("Balance > 0"); }, true},
        {"an index compared by name", [vendor](db::Schema& s) { vendor(s).indexes.back().nameKey = false; }, true},
        {"an index made on PostgreSQL alone", [vendor](db::Schema& s) { vendor(s).indexes.back().postgresOnly = true; }, true},
        {"an index made on SQLite alone", [vendor](db::Schema& s) { vendor(s).indexes.back().sqliteOnly = true; }, true},
        {"the letter case of names", [vendor](db::Schema& s) { vendor(s).name = QStringLiteral("VENDOR"); }, false},
        {"a column's length", [balance](db::Schema& s) { balance(s).length = 12; }, false},
        {"a row the database must hold", [](db::Schema& s) { s.seed(QStringLiteral("Vendor"), {QStringLiteral("Name")}, {{QStringLiteral("Name"), QStringLiteral("Mill")}}); }, false},
        {"an upgrade step", [](db::Schema& s) { s.upgrade(3, [](db::Connection&) {}); }, false},
    };
    const QString before = db::schemaFingerprint(versionTwo());
    // Every case starts from a fresh versionTwo, so changes do not add up and each one is compared
    // with the same fingerprint.
    for (const auto& k : cases) {
        db::Schema s = versionTwo();
        k.apply(s);
        EXPECT_EQ(db::schemaFingerprint(s) != before, k.changes) << k.change;
    }
}

// A database stamped with the version and fingerprint gets no schema
// statement at start, only the rows it must hold that went missing; one with
// another fingerprint is given what it lacks.
TEST(Schema, ACurrentDatabaseGetsOnlyItsMissingRowsBack)
{
    // Rows found by one key column and by two.
    db::Schema schema = versionTwo();
    // A second seed for the same table, matched on ID and Name together, while the one from
    // versionTwo is matched on ID alone.
    schema.seed(QStringLiteral("User"), {QStringLiteral("ID"), QStringLiteral("Name")},
                {{QStringLiteral("ID"), 40}, {QStringLiteral("Name"), QStringLiteral("Till")}});
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, schema, 2);
    // Serves as a probe: with schema and version unchanged, the next ensureSchema should leave the
    // index missing while it puts the deleted rows back.
    c.execDirect(QStringLiteral("DROP INDEX ux_vendor_name"));
    db::exec(c, QStringLiteral("DELETE FROM Vendor"));
    db::exec(c, QStringLiteral("DELETE FROM \"user\""));

    db::ensureSchema(c, schema, 2);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Name FROM Vendor")).toString(), QStringLiteral("Other"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Name FROM \"user\" WHERE ID = 34")).toString(), QStringLiteral("House"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT Name FROM \"user\" WHERE ID = 40")).toString(), QStringLiteral("Till"));
    EXPECT_GT(db::insertReturningId(c, QStringLiteral("INSERT INTO \"user\" (Name) VALUES (?)"), {QStringLiteral("New")}), 40);
    // The index was not looked for: a name may repeat.
    db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("other ")});
    // To the unique index "other " equals "Other", so the duplicate has to go before the index can
    // be built again below.
    db::exec(c, QStringLiteral("DELETE FROM Vendor WHERE Name = ?"), {QStringLiteral("other ")});

    // The version stays 2; the added column alone changes the fingerprint and brings on the full
    // pass, which also recreates the dropped index.
    schema.findMutable(QStringLiteral("Vendor"))->columns.push_back({QStringLiteral("Memo"), db::ColumnType::Memo});
    db::ensureSchema(c, schema, 2);
    EXPECT_TRUE(db::existingColumns(c, QStringLiteral("Vendor")).contains(QStringLiteral("memo")));
    // Refused now, although the same insert went through while the index was missing.
    EXPECT_THROW(db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("other ")}), db::Error);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), 1);
}

TEST(Schema, ResetDataEmptiesTablesAndPutsTheSeedsBack)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionTwo(), 2);
    db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("Mill Co")});
    // Mill Co is not a seed, so the count of one below means it was removed and Other put back.
    db::resetData(c, versionTwo());
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), 1);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 1);
}

TEST(Schema, DeclaringATableOrColumnTwiceIsAnError)
{
    db::Schema s;
    s.table(QStringLiteral("A")).id();
    // Names are compared without regard to letter case, for tables here and for columns in the
    // next check.
    EXPECT_THROW(s.table(QStringLiteral("a")), db::Error);
    EXPECT_THROW(s.table(QStringLiteral("B")).text(QStringLiteral("X")).text(QStringLiteral("x")), db::Error);
}

} // namespace
