/*
 * Checks the rows a new database must hold before anyone enters data, and that a later start
 * restores them. The tests read the seeded tables without filling them first, so what they find
 * was there from the set-up. Fixed IDs matter twice: seeded rows are looked up by them, and new
 * rows have to be numbered past them. The last test deletes some of the rows, runs
 * db::ensureSchema and looks again.
 */
#include "Fixtures.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "shell/PermissionNames.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class RequiredRows : public DbTest {
protected:
    // Reads the first column of each row as text, in the order the query gives them; a query that
    // finds nothing gives an empty list.
    QStringList column(const QString& sql)
    {
        db::Query q(conn(), sql);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(RequiredRows, OnePermissionRowPerNameTheProgramTestsAndNoOther)
{
    QStringList expected;
    for (const char* name : perm::All)
        expected << QString::fromUtf8(name);
    // Keeps a change to the length of perm::All from passing unseen. The same 68 stands in
    // AStartPutsBackTheRowsThatWentMissing, so the two numbers change together.
    ASSERT_EQ(expected.size(), 68);
    QStringList stored = column(u"SELECT Name FROM Permission"_s);
    // Compared to the letter: the names are read back exactly as the program spells them.
    stored.sort(Qt::CaseSensitive);
    // Both lists are sorted here by one rule, since the order a database gives depends on its
    // collation. Comparing them whole then catches a missing row, an extra one and a duplicate
    // alike.
    expected.sort(Qt::CaseSensitive);
    EXPECT_EQ(stored, expected);
}

TEST_F(RequiredRows, LookupRowsTheProgramReliesOn)
{
    EXPECT_EQ(column(u"SELECT Name FROM UserType ORDER BY Name"_s), (QStringList{u"Admin"_s, u"Sales Rep"_s, u"User"_s}));
    const QStringList salesTypes = column(u"SELECT Name FROM SalesType"_s);
    // contains() lets the table hold further rows. UserType above and Category below are compared
    // whole, so a row added to either fails the test.
    EXPECT_TRUE(salesTypes.contains(u"Regular"_s) && salesTypes.contains(u"Container"_s));
    const QStringList statuses = column(u"SELECT Name FROM ItemStatus"_s);
    EXPECT_TRUE(statuses.contains(u"CONFIRMED-IN STOCK"_s) && statuses.contains(u"IN TRANSIT-SHIPPED"_s));
    const QStringList orderTypes = column(u"SELECT Name FROM OrderType"_s);
    EXPECT_TRUE(orderTypes.contains(u"REGULAR"_s) && orderTypes.contains(u"ZUROVE - DROP SHIP"_s));
    EXPECT_TRUE(column(u"SELECT State FROM State"_s).contains(u"MS"_s));
    EXPECT_EQ(column(u"SELECT Name FROM Category"_s), QStringList{u"OTHER"_s});
    EXPECT_EQ(db::scalar(conn(), u"SELECT DueDays FROM Term WHERE Name = ?"_s, {u"Net 60"_s}).toInt(), 60);
}

TEST_F(RequiredRows, PartnerHouseAndPlaceholderRows)
{
    // Each statement finds exactly one row.
    const QList<QPair<QString, QVariantList>> rows = {
        {u"SELECT 1 FROM Vendor WHERE Name = ?"_s, {u"Other"_s}},
        // The two fixed sales reps: nobody can log in as them.
        {u"SELECT 1 FROM \"user\" WHERE ID = ? AND Type = 'Sales Rep' AND Inactive = 0 AND Username IS NULL AND Password IS NULL"_s, {34}},
        {u"SELECT 1 FROM \"user\" WHERE ID = ? AND Type = 'Sales Rep' AND Inactive = 0 AND Username IS NULL AND Password IS NULL"_s, {98}},
        {u"SELECT 1 FROM Customer WHERE Name = ? AND Inactive = 0"_s, {u"ZUROVE CONTRACT"_s}},
        {u"SELECT 1 FROM Customer WHERE Name = ? AND Inactive = 0"_s, {u"ZUROVE RESIDENTIAL"_s}},
        {u"SELECT 1 FROM Customer WHERE ID = ? AND Inactive = 0"_s, {645}},
        {u"SELECT 1 FROM Item WHERE ID = ? AND Name = 'Zurove Item Not Found' AND Category = 'OTHER'"_s, {3833}},
        {u"SELECT 1 FROM Location WHERE Name = ? AND InActive = 0"_s, {u"VQP - MS"_s}},
    };
    for (const auto& [sql, values] : rows) {
        db::Query q(conn(), sql);
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        // Rows are counted, not just looked for, because a row seeded twice must fail as well as a
        // missing one.
        int found = 0;
        while (q.next())
            ++found;
        EXPECT_EQ(found, 1) << sql.toStdString();
    }
    // Start-up asks for the company; "DELETED" is a location name without a row.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Company"_s).toInt(), 0);
    EXPECT_FALSE(db::exists(conn(), u"SELECT 1 FROM Location WHERE Name = 'DELETED'"_s));
}

// New rows are numbered past the fixed IDs of the seeded ones on both engines.
TEST_F(RequiredRows, NewRowsAreNumberedPastTheFixedIds)
{
    EXPECT_GT(addCustomer(conn(), u"Harbor Drapery"_s), 645);
    EXPECT_GT(addItem(conn(), u"Linen 60"_s), 3833);
    EXPECT_GT(addUser(conn(), u"ann"_s), 98);
}

// A start on a current database finds the rows that went missing with one
// query and puts them back, their fixed IDs and all.
TEST_F(RequiredRows, AStartPutsBackTheRowsThatWentMissing)
{
    // The losses differ on purpose: single rows with fixed IDs, one permission out of 68 and the
    // whole Term table, so both partly filled and emptied tables are covered.
    const QStringList removed = {u"DELETE FROM \"user\" WHERE ID = 98"_s, u"DELETE FROM Customer WHERE ID = 645"_s,
                                 u"DELETE FROM Item WHERE ID = 3833"_s, u"DELETE FROM Location WHERE Name = 'VQP - MS'"_s,
                                 u"DELETE FROM Permission WHERE Name = 'Order Entry'"_s, u"DELETE FROM Term"_s};
    for (const QString& sql : removed)
        db::exec(conn(), sql);

    // The version passed is the one the database is already at, so the rows must come back without
    // any upgrade.
    db::ensureSchema(conn(), app::schema(), app::SchemaVersion);
    // The name is compared too, so a bare row under ID 98 would not pass.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Name FROM \"user\" WHERE ID = 98"_s).toString(), u"Zurove Import"_s);
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM Customer WHERE ID = 645"_s));
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM Item WHERE ID = 3833"_s));
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM Location WHERE Name = 'VQP - MS'"_s));
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Permission"_s).toInt(), 68);
    EXPECT_EQ(db::scalar(conn(), u"SELECT DueDays FROM Term WHERE Name = ?"_s, {u"Net 60"_s}).toInt(), 60);
    // Restoring rows under fixed IDs must not set the numbering back: with 98 in place again, the
    // next user needs 99 or more.
    EXPECT_GT(addUser(conn(), u"ann"_s), 98);
    EXPECT_GT(addCustomer(conn(), u"Harbor Drapery"_s), 645);
}

} // namespace
