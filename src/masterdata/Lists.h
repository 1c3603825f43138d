#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace masterdata {

// The entries of the master-data editors' lists, each in ascending order of
// the name shown.
QStringList CustomerNames(db::Connection& c); // every customer, inactive ones included
QStringList VendorNames(db::Connection& c);
QStringList LocationNames(db::Connection& c); // inactive ones included
QStringList ActiveLocationNames(db::Connection& c);
QStringList StateNames(db::Connection& c);
QStringList TermNames(db::Connection& c);
QStringList ZoneNames(db::Connection& c);
QStringList CustomerTypeNames(db::Connection& c);
QStringList ShipMethodNames(db::Connection& c);
// Active customers that retain their prices; active items.
QStringList RetainingCustomerNames(db::Connection& c);
QStringList ActiveItemNames(db::Connection& c);
// The vendor's items that are not inactive (an Inactive of NULL leaves an item out).
QStringList VendorItemNames(db::Connection& c, const QString& vendor);
// The kits whose Status is "Active".
QStringList ActiveKitNames(db::Connection& c);
// The customers that are not inactive, and the lookup lists of the order window.
QStringList ActiveCustomerNames(db::Connection& c);
QStringList PaymentTypeNames(db::Connection& c);
QStringList OrderTypeNames(db::Connection& c);
QStringList ProductCategoryNames(db::Connection& c); // of container orders
QStringList SalesTypeNames(db::Connection& c);
QStringList ItemStatusNames(db::Connection& c);

// The first column of every row the query returns, in its order.
QStringList firstColumn(db::Connection& c, const QString& sql);

struct SalesRep {
    int id = 0;
    QString name;
};
// Every user of type "Sales Rep", inactive ones included.
QList<SalesRep> SalesReps(db::Connection& c);
// The active ones, by name.
QList<SalesRep> ActiveSalesReps(db::Connection& c);

} // namespace masterdata
