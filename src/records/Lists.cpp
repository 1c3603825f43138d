/*
 * Reads the names that fill drop-down lists, in three forms. Plain names go through firstColumn,
 * names with their ID go through keyedNames, and the long lists are only described by a
 * db::EntryList, with no query run here. The functions differ chiefly in their WHERE clause, and
 * their tests of the inactive flag are not interchangeable: for the values NULL, 0, 1 and -1, "=
 * 0" keeps only 0, "<> 1" keeps 0 and -1, and the COALESCE form keeps NULL as well.
 */
#include "records/Lists.h"

#include "platform/db/Dialect.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace records {

QStringList firstColumn(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::Query q(c, sql);
    q.exec();
    // The column is read by position, so one loop serves columns of different names, such as
    // KitName or State. A query without rows gives an empty list.
    while (q.next())
        out << q.value(0).toString();
    return out;
}

namespace {

// The rows' Name, keyed by their ID.
QList<core::ListEntry> keyedNames(db::Connection& c, const QString& sql)
{
    QList<core::ListEntry> out;
    db::Query q(c, sql);
    q.exec();
    // The columns are read by name, so every statement passed in must select both ID and Name;
    // their order does not matter.
    while (q.next())
        out.append({q.text(u"Name"_s), q.toInt64(u"ID"_s)});
    return out;
}

} // namespace

QStringList customerNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Customer ORDER BY Name"_s); }

QStringList activeCustomerNames(db::Connection& c)
{
    // A NULL flag makes this comparison unknown in SQL, so such a customer is left out here, while
    // unmarkedCustomers keeps it.
    return firstColumn(c, u"SELECT Name FROM Customer WHERE Inactive <> 1 ORDER BY Name"_s);
}

QList<core::ListEntry> activeCustomersWithInactive(db::Connection& c)
{
    QList<core::ListEntry> out;
    // Names may repeat, so ID settles the order of equal ones and the list comes out the same each
    // time.
    db::Query q(c, u"SELECT Name, Inactive FROM Customer WHERE Inactive <> 1 ORDER BY Name, ID"_s);
    q.exec();
    // The key is the raw flag and not the ID, so these entries cannot stand in for those of
    // customers or unmarkedCustomers.
    while (q.next())
        out.append({q.text(u"Name"_s), q.value(u"Inactive"_s)});
    return out;
}

QStringList retainingCustomerNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM Customer WHERE RetainItemPrice = 1 AND Inactive = 0 ORDER BY Name"_s);
}

QList<core::ListEntry> unmarkedCustomers(db::Connection& c)
{
    return keyedNames(c, u"SELECT ID, Name FROM Customer WHERE COALESCE(Inactive, 0) <> 1 ORDER BY Name, ID"_s);
}

QList<core::ListEntry> customers(db::Connection& c)
{
    return keyedNames(c, u"SELECT ID, Name FROM Customer ORDER BY Name, ID"_s);
}

QStringList vendorNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Vendor ORDER BY Name"_s); }

QStringList locationNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Location ORDER BY Name"_s); }

QStringList activeLocationNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM Location WHERE InActive = 0 ORDER BY Name"_s);
}

QList<core::ListEntry> locations(db::Connection& c)
{
    return keyedNames(c, u"SELECT ID, Name FROM Location ORDER BY Name, ID"_s);
}

QStringList itemNames(db::Connection& c) { return firstColumn(c, u"SELECT Name FROM Item ORDER BY Name"_s); }

QList<core::ListEntry> items(db::Connection& c) { return keyedNames(c, u"SELECT ID, Name FROM Item ORDER BY Name, ID"_s); }

QStringList activeItemNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT Name FROM Item WHERE Inactive = 0 ORDER BY Name"_s);
}

db::EntryList customerList() { return db::nameList(u"Customer"_s, u"Name"_s, u"ID"_s); }

db::EntryList itemList() { return db::nameList(u"Item"_s, u"Name"_s, u"ID"_s); }

// The condition is the one activeItemNames and activeItems use; change the three together, or the
// screens will offer different items.
db::EntryList activeItemList() { return db::nameList(u"Item"_s, u"Name"_s, u"ID"_s, {u"Inactive = 0"_s, {}}); }

db::EntryList vendorList() { return db::nameList(u"Vendor"_s, u"Name"_s, u"ID"_s); }

QList<core::ListEntry> activeItems(db::Connection& c)
{
    return keyedNames(c, u"SELECT ID, Name FROM Item WHERE Inactive = 0 ORDER BY Name, ID"_s);
}

QStringList inventoryItemNames(db::Connection& c)
{
    // Only the inventory flag is tested, so inactive inventory items are listed too.
    return firstColumn(c, u"SELECT Name FROM Item WHERE NonInventory = 0 ORDER BY Name"_s);
}

QStringList vendorItemNames(db::Connection& c, const QString& vendor)
{
    QStringList out;
    // This runs its own query because firstColumn takes no values to bind. The vendor is bound in
    // its name key form, as names are compared elsewhere.
    db::Query q(c, u"SELECT Name FROM Item WHERE Vendor = ? AND Inactive <> 1 ORDER BY Name"_s);
    q.exec({db::nameKey(vendor)});
    while (q.next())
        out << q.text(u"Name"_s);
    return out;
}

QStringList activeKitNames(db::Connection& c)
{
    return firstColumn(c, u"SELECT KitName FROM Kit WHERE Status = 'Active' ORDER BY KitName"_s);
}

// The State and PaymentType tables keep the name in a column called like the table, unlike the
// other lookup tables, which mostly use Name.
QStringList stateNames(db::Connection& c) { return columnValues(c, u"State"_s, u"State"_s); }
QStringList termNames(db::Connection& c) { return columnValues(c, u"Term"_s, u"Name"_s); }
QStringList zoneNames(db::Connection& c) { return columnValues(c, u"Zone"_s, u"Name"_s); }
QStringList customerTypeNames(db::Connection& c) { return columnValues(c, u"CustomerType"_s, u"Name"_s); }
QStringList shipMethodNames(db::Connection& c) { return columnValues(c, u"ShipMethod"_s, u"Name"_s); }
QStringList categoryNames(db::Connection& c) { return columnValues(c, u"Category"_s, u"Name"_s); }
QStringList salesTypeNames(db::Connection& c) { return columnValues(c, u"SalesType"_s, u"Name"_s); }
QStringList userTypeNames(db::Connection& c) { return columnValues(c, u"UserType"_s, u"Name"_s); }
QStringList territoryNames(db::Connection& c) { return columnValues(c, u"Territory"_s, u"Name"_s); }
QStringList paymentTypeNames(db::Connection& c) { return columnValues(c, u"PaymentType"_s, u"PaymentType"_s); }
QStringList orderTypeNames(db::Connection& c) { return columnValues(c, u"OrderType"_s, u"Name"_s); }
QStringList productCategoryNames(db::Connection& c)
{
    return columnValues(c, u"ProductCategoryForContainer"_s, u"ProductCategory"_s);
}
QStringList itemStatusNames(db::Connection& c) { return columnValues(c, u"ItemStatus"_s, u"Name"_s); }

QStringList columnValues(db::Connection& c, const QString& table, const QString& column)
{
    // Only the table is quoted. The column goes in as given, twice, so it must be a plain column
    // name and never typed text. Both arguments are filled in by one arg call, so a percent sign
    // in the first is not taken for a marker.
    return firstColumn(c, u"SELECT %2 FROM %1 ORDER BY %2"_s.arg(db::quoteIdentifier(table), column));
}

QList<core::ListEntry> salesReps(db::Connection& c)
{
    // USER is a reserved word in SQL, so the table name needs its double quotes.
    return keyedNames(c, u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' ORDER BY Name, ID"_s);
}

QList<core::ListEntry> activeSalesReps(db::Connection& c)
{
    return keyedNames(c, u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' AND Inactive <> 1 ORDER BY Name, ID"_s);
}

} // namespace records
