#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/EntryList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace records {

// The entries of the drop-down lists every screen offers, each in ascending
// order of the name shown. Screens fill their lists from these (ui::fill),
// never from a query of their own. "Active" follows each list's own test of
// the flag, as the screens have always read it.

// The first column of every row of a query without values, as text, in
// the query's order.
QStringList firstColumn(db::Connection& c, const QString& sql);

// Customers
QStringList customerNames(db::Connection& c);          // every customer, inactive ones included
QStringList activeCustomerNames(db::Connection& c);    // Inactive <> 1
// The same customers, each keyed by its Inactive value (a value other than
// 1 that reads as true, such as -1, still marks an inactive customer).
QList<core::ListEntry> activeCustomersWithInactive(db::Connection& c);
QStringList retainingCustomerNames(db::Connection& c); // RetainItemPrice = 1 and Inactive = 0
// Customers not marked inactive (Inactive empty or 0), keyed by ID.
QList<core::ListEntry> unmarkedCustomers(db::Connection& c);

// Every customer, inactive ones included, keyed by ID.
QList<core::ListEntry> customers(db::Connection& c);

// Vendors, locations and items
QStringList vendorNames(db::Connection& c);
QStringList locationNames(db::Connection& c);       // inactive ones included
QStringList activeLocationNames(db::Connection& c); // InActive = 0
QList<core::ListEntry> locations(db::Connection& c); // every location, keyed by ID
QStringList itemNames(db::Connection& c);            // every item, inactive ones included
QList<core::ListEntry> items(db::Connection& c);     // every item, keyed by ID
QStringList activeItemNames(db::Connection& c);      // Inactive = 0

// The long lists as a drop-down list reads them a screen at a time, in the
// order of the name and by index (db::EntryList, ui::DocumentEntries), each
// entry keyed by ID: as many entries as the business has customers, items
// or vendors, however many that is.
db::EntryList customerList();   // every customer, inactive ones included
db::EntryList itemList();       // every item, inactive ones included
db::EntryList activeItemList(); // Inactive = 0
db::EntryList vendorList();
QList<core::ListEntry> activeItems(db::Connection& c); // Inactive = 0, keyed by ID
QStringList inventoryItemNames(db::Connection& c);   // NonInventory = 0
// The vendor's items that are not inactive (an Inactive of NULL leaves an item out).
QStringList vendorItemNames(db::Connection& c, const QString& vendor);
// The kits whose Status is "Active".
QStringList activeKitNames(db::Connection& c);

// Lookup lists
QStringList stateNames(db::Connection& c);
QStringList termNames(db::Connection& c);
QStringList zoneNames(db::Connection& c);
QStringList customerTypeNames(db::Connection& c);
QStringList shipMethodNames(db::Connection& c);
QStringList categoryNames(db::Connection& c);
QStringList salesTypeNames(db::Connection& c);
QStringList userTypeNames(db::Connection& c);
QStringList territoryNames(db::Connection& c);
QStringList paymentTypeNames(db::Connection& c);
QStringList orderTypeNames(db::Connection& c);
QStringList productCategoryNames(db::Connection& c); // of container orders
QStringList itemStatusNames(db::Connection& c);
// Every value of a table's name column (a lookup list's own table).
QStringList columnValues(db::Connection& c, const QString& table, const QString& column);

// Users of type "Sales Rep", inactive ones included, keyed by ID.
QList<core::ListEntry> salesReps(db::Connection& c);
// The active ones (Inactive <> 1), keyed by ID.
QList<core::ListEntry> activeSalesReps(db::Connection& c);

} // namespace records
