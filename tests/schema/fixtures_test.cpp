/*
 * Checks that the helpers which put customers, items, orders, users and rolls into a test database
 * store what a caller states and derive or default the rest. The tests keep the ID a helper
 * returns and read the row back with plain SQL, so a helper is not judged by its own code. Rows go
 * in before the ones that refer to them: customer, location and items first, then the order, which
 * names the customer and points at the items by ID.
 */
#include "Fixtures.h"
#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/PermissionNames.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class Fixtures : public DbTest {};

TEST_F(Fixtures, AnOrderTakesItsLinesFromTheItemsAndSumsThem)
{
    addCustomer(conn(), u"Harbor Drapery"_s, {{u"Terms"_s, u"Net 60"_s}});
    addLocation(conn(), u"Main"_s);
    const int velvet = addItem(conn(), u"Velvet Blue"_s,
                               {{u"Category"_s, u"OTHER"_s}, {u"Weight"_s, 0.5}, {u"LandedCost"_s, 2.125}, {u"FactoryCost"_s, 1}});
    const int linen = addItem(conn(), u"Linen 60"_s, {{u"LandedCost"_s, 3}});
    const int order = addOrder(conn(), u"Harbor Drapery"_s,
                               {{.item = velvet, .quantity = 10.5, .priceEach = Money::fromCents(399)},
                                {.item = linen, .quantity = 2, .priceEach = Money::fromWhole(7), .more = {{u"ItemStatus"_s, u"BACKORDERED"_s}}}},
                               {{u"Location"_s, u"Main"_s}});

    db::Query h(conn(), u"SELECT * FROM Orders WHERE ID = ?"_s);
    h.exec({order});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text(u"Status"_s), u"Open"_s);
    EXPECT_EQ(h.text(u"Location"_s), u"Main"_s);
    // The order states no date, so a fixed default day is expected here, whatever day the suite
    // runs.
    EXPECT_EQ(h.date(u"OrderDate"_s), QDate(2026, 3, 15));
    EXPECT_FALSE(h.isNull(u"ShipDate"_s)); // empty text until shipped
    EXPECT_EQ(h.text(u"ShipDate"_s), QString());
    EXPECT_EQ(h.money(u"SubTotal"_s), Money::fromCents(4190 + 1400)); // 10.5 × 3.99 = 41.895 → 41.90 (half to even)
    // No other charge is stated, so both come to 41.90 + 14.00 = 55.90.
    EXPECT_EQ(h.money(u"Total"_s), h.money(u"SubTotal"_s));
    // The cost is multiplied before it is rounded: cutting 2.125 to 2.12 first would give 22.26
    // for the line instead of 22.31.
    EXPECT_EQ(h.money(u"TotalCost"_s), Money::fromCents(2231 + 600)); // 10.5 × 2.125 = 22.3125 → 22.31
    EXPECT_EQ(h.toInt(u"PickTicketPrinted"_s), 0);

    db::Query l(conn(), u"SELECT * FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s);
    l.exec({order});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.toInt(u"ItemNumber"_s), 1);
    EXPECT_EQ(l.text(u"ItemName"_s), u"Velvet Blue"_s);
    EXPECT_EQ(l.money(u"PriceExt"_s), Money::fromCents(4190));
    EXPECT_DOUBLE_EQ(l.toDouble(u"WeightExt"_s), 5.25);
    EXPECT_DOUBLE_EQ(l.toDouble(u"Shipped"_s), 0);
    // A line that states no status holds NULL, not empty text as ShipDate does above.
    EXPECT_TRUE(l.isNull(u"ItemStatus"_s));
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.toInt(u"ItemNumber"_s), 2);
    EXPECT_EQ(l.text(u"ItemStatus"_s), u"BACKORDERED"_s);
    EXPECT_FALSE(l.next());
}

TEST_F(Fixtures, AUserHoldsExactlyTheNamedPermissions)
{
    const int ann = addUser(conn(), u"ann"_s, {perm::OrderEntry, perm::ItemDetailReportWeightYards});
    // Sorted by name, so the result does not depend on the order of the grants, which were passed
    // with Order Entry first.
    db::Query q(conn(), u"SELECT Permission.Name FROM UserPermission JOIN Permission ON Permission.ID = UserPermission.PermissionID "
                        "WHERE UserPermission.UserID = ? ORDER BY Permission.Name"_s);
    q.exec({ann});
    QStringList held;
    while (q.next())
        held << q.text(u"Name"_s);
    EXPECT_EQ(held, (QStringList{u"Item Detail Report - Weight & Yards"_s, u"Order Entry"_s}));
    // No type was passed, so User is the default. The table name is quoted because user is a
    // reserved word in SQL.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Type FROM \"user\" WHERE ID = ?"_s, {ann}).toString(), u"User"_s);

    const int boss = addUser(conn(), u"boss"_s, {}, u"Admin"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Type FROM \"user\" WHERE ID = ?"_s, {boss}).toString(), u"Admin"_s);
    // A name no Permission row holds is a mistake in the test, and nothing is left of the user.
    EXPECT_THROW(addUser(conn(), u"cat"_s, {u"Order Entery"_s}), db::Error);
    EXPECT_FALSE(db::exists(conn(), u"SELECT 1 FROM \"user\" WHERE Name = 'cat'"_s));
}

TEST_F(Fixtures, ARollIsOnHandWithItsItemsValues)
{
    const int item = addItem(conn(), u"Velvet Blue"_s, {{u"Vendor"_s, u"Other"_s}, {u"LandedCost"_s, 2.5}});
    const int roll = addRoll(conn(), item, 61.25, u"VQP - MS"_s);
    db::Query q(conn(), u"SELECT * FROM RollSN WHERE ID = ?"_s);
    q.exec({roll});
    ASSERT_TRUE(q.next());
    // No ALU was stated, so the roll's own ID serves as one.
    EXPECT_EQ(q.text(u"ALU"_s), QString::number(roll));
    EXPECT_EQ(q.text(u"ItemName"_s), u"Velvet Blue"_s);
    // Taken from the item's LandedCost: 2.5 is 250 cents a yard.
    EXPECT_EQ(q.money(u"CostPerYard"_s), Money::fromCents(250));
    EXPECT_DOUBLE_EQ(q.toDouble(u"Yards"_s), 61.25);
    EXPECT_TRUE(q.flag(u"Received"_s));
    EXPECT_FALSE(q.flag(u"Shipped"_s));
    EXPECT_FALSE(q.flag(u"Deleted"_s));

    // What a test states wins over the defaults.
    const int shipped = addRoll(conn(), item, 10, u"VQP - MS"_s, {{u"Shipped"_s, 1}, {u"ALU"_s, u"X1"_s}});
    // Shipped is checked by the WHERE clause: had the default stayed, no row would match and X1
    // would not come back.
    EXPECT_EQ(db::scalar(conn(), u"SELECT ALU FROM RollSN WHERE ID = ? AND Shipped = 1"_s, {shipped}).toString(), u"X1"_s);
}

} // namespace
