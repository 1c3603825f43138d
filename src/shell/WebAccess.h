#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace shell {

// A user's web access, kept for another program: the level in
// [User].WebPermission and, for the two levels that see customers, the
// customers in WebUserCustomers.
class WebAccess {
public:
    enum class Level { WebAdmin, WebSalesRep, WebCustomer, None };

    // The stored value of a level ("WebAdmin", "WebSalesRep", "WebCustomer", "None").
    static QString storedValue(Level level);
    // The level of a stored value; anything unknown (also "" or NULL) is None.
    static Level fromStored(const QString& value);
    // Whether the level sees a list of customers.
    static bool hasCustomers(Level level) { return level == Level::WebSalesRep || level == Level::WebCustomer; }

    // Every customer, active or not, that the user is not given, by name.
    static QStringList customersNotAssigned(db::Connection& c, int userId);
    // The customers the user is given, by name.
    static QStringList assignedCustomers(db::Connection& c, int userId);

    // Rewrites the user's customers for the level: a level with customers
    // replaces them by the non-empty names of `customers` (in their order),
    // except that an empty list leaves the stored ones as they are; the other
    // levels keep none. Runs inside the caller's transaction.
    static void write(db::Connection& c, int userId, Level level, const QStringList& customers);
};

} // namespace shell
