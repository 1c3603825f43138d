#pragma once

#include <QString>

// The first entries of the report dialogs' drop-down lists that mean "no
// filter". A report compares its argument with them exactly and, where it
// prints the chosen value, prints them unchanged.
namespace reports::sentinel {

inline const QString AllItems = QStringLiteral("**All Items**");
inline const QString AllCategories = QStringLiteral("**All Categories**");
inline const QString AllCustomers = QStringLiteral("**All Customers**");
inline const QString AllLocations = QStringLiteral("**All Locations**");
inline const QString AllTypes = QStringLiteral("**All Types**");
// Two vendor entries: the purchase and sales return dialogs offer the first,
// the inventory and order status and item vendor dialogs the second.
inline const QString AllVendors = QStringLiteral("**All Vendors**");
inline const QString AllVendorsWide = QStringLiteral("***All Vendors***");

} // namespace reports::sentinel
