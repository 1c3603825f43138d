/*
 * Reads the name lists from the database with one SELECT per call and no caching, so each call
 * sees the rows as they are then. Functions with fixed SQL pass it to firstColumn, the vendor's
 * items bind a value of their own, and sales reps go through repsOf because their ID is needed
 * beside the name. Sorting is left to ORDER BY and so follows the database's collation.
 */
#include "masterdata/Lists.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace masterdata {

// Runs the SQL as given and binds nothing, so a condition on a typed value needs a query of its
// own, as in VendorItemNames. No rows give an empty list.
QStringList firstColumn(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::Query q(c, sql);
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList CustomerNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Customer ORDER BY Name"_s); }
QStringList VendorNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Vendor ORDER BY Name"_s); }
QStringList LocationNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Location ORDER BY Name"_s); }
QStringList ActiveLocationNames(db::Connection& c)
{
    // A NULL InActive fails this comparison too, so such a location is left out.
    return firstColumn(c, u"SELECT Name FROM Location WHERE InActive = 0 ORDER BY Name"_s);
}
QStringList StateNames(db::Connection& c) { return firstColumn(c, u"SELECT State FROM State ORDER BY State"_s); }
QStringList TermNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Term ORDER BY Name"_s); }
QStringList ZoneNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Zone ORDER BY Name"_s); }
QStringList CustomerTypeNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM CustomerType ORDER BY Name"_s);
}
QStringList ShipMethodNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM ShipMethod ORDER BY Name"_s);
}
QStringList RetainingCustomerNames(db::Connection& c)
{
    // Both conditions must hold, and a NULL in either column drops the customer.
    return firstColumn(c, u"SELECT Name FROM Customer WHERE RetainItemPrice = 1 AND Inactive = 0 ORDER BY Name"_s);
}
QStringList ActiveItemNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM Item WHERE Inactive = 0 ORDER BY Name"_s);
}
QStringList VendorItemNames(db::Connection& c, const QString& vendor)
{
    QStringList out;
    db::Query q(c, u"SELECT Name FROM Item WHERE Vendor = ? AND Inactive <> 1 ORDER BY Name"_s);
    // The vendor name is bound as a value, so an apostrophe in it cannot break the statement. It
    // goes through db::nameKey, the same form LocationRecord.cpp uses to look up a name.
    q.exec({db::nameKey(vendor)});
    while (q.next())
        out << q.text(u"Name"_s);
    return out;
}
QStringList ActiveKitNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT KitName FROM Kit WHERE Status = 'Active' ORDER BY KitName"_s);
}

QStringList ActiveCustomerNames(db::Connection& c)
{
    // Not quite the same test as "= 0": an Inactive of 2 would pass here and fail there, while
    // NULL fails both.
    return firstColumn(c, u"SELECT Name FROM Customer WHERE Inactive <> 1 ORDER BY Name"_s);
}
QStringList PaymentTypeNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT PaymentType FROM PaymentType ORDER BY PaymentType"_s);
}
QStringList OrderTypeNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM OrderType ORDER BY Name"_s); }
QStringList ProductCategoryNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT ProductCategory FROM ProductCategoryForContainer ORDER BY ProductCategory"_s);
}
QStringList SalesTypeNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM SalesType ORDER BY Name"_s); }
QStringList ItemStatusNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM ItemStatus ORDER BY Name"_s);
}

namespace {

// Reads by column name, so the SQL must return columns called ID and Name.
QList<SalesRep> repsOf(db::Connection& c, const QString& sql)
{
    QList<SalesRep> out;
    db::Query q(c, sql);
    q.exec();
    while (q.next())
        out.append({q.toInt(u"ID"_s), q.text(u"Name"_s)});
    return out;
}

} // namespace

QList<SalesRep> SalesReps(db::Connection& c)
{
    // The table name is quoted because user is a reserved word in SQL. ID settles ties: two reps
    // of the same name, with IDs 7 and 12, come in that order every time.
    return repsOf(c, u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' ORDER BY Name, ID"_s);
}

QList<SalesRep> ActiveSalesReps(db::Connection& c)
{
    return repsOf(c, u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' AND Inactive <> 1 ORDER BY Name, ID"_s);
}

} // namespace masterdata
