#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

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
    s.findMutable(QStringLiteral("Vendor"))->columns.push_back(db::ColumnDef{QStringLiteral("Balance"), db::ColumnType::Money, 0, true, QStringLiteral("0")});
    s.table(QStringLiteral("User")).id().text(QStringLiteral("Name"));
    s.seed(QStringLiteral("User"), {QStringLiteral("ID")}, {{QStringLiteral("ID"), 34}, {QStringLiteral("Name"), QStringLiteral("House")}});
    s.upgrade(2, [](db::Connection& c) { db::exec(c, QStringLiteral("UPDATE Vendor SET Balance = 5 WHERE Name <> 'Other'")); });
    return s;
}

TEST(Schema, UpgradeKeepsRowsAddsColumnsAndRunsItsSteps)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionOne(), 1);
    EXPECT_EQ(db::storedSchemaVersion(c), 1);
    db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("Mill Co")});

    db::ensureSchema(c, versionTwo(), 2);
    EXPECT_EQ(db::storedSchemaVersion(c), 2);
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
    EXPECT_GT(db::insertReturningId(c, QStringLiteral("INSERT INTO \"user\" (Name) VALUES (?)"), {QStringLiteral("New")}), 34);

    // Running it again changes nothing, and an older program refuses a newer database.
    db::ensureSchema(c, versionTwo(), 2);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), 2);
    EXPECT_THROW(db::ensureSchema(c, versionOne(), 1), db::Error);
}

TEST(Schema, ResetDataEmptiesTablesAndPutsTheSeedsBack)
{
    db::Connection c;
    c.open(blankDatabaseSettings());
    db::ensureSchema(c, versionTwo(), 2);
    db::exec(c, QStringLiteral("INSERT INTO Vendor (Name) VALUES (?)"), {QStringLiteral("Mill Co")});
    db::resetData(c, versionTwo());
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInt(), 1);
    EXPECT_EQ(db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 1);
}

TEST(Schema, DeclaringATableOrColumnTwiceIsAnError)
{
    db::Schema s;
    s.table(QStringLiteral("A")).id();
    EXPECT_THROW(s.table(QStringLiteral("a")), db::Error);
    EXPECT_THROW(s.table(QStringLiteral("B")).text(QStringLiteral("X")).text(QStringLiteral("x")), db::Error);
}

} // namespace
