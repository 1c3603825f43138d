/*
 * Translates web access levels to and from their stored text, and reads and rewrites the customers
 * given to a user. fromStored compares against storedValue, so each level's text is spelled in one
 * place. Both list queries deliver a column called Name, which the helper names collects.
 */
#include "shell/WebAccess.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QStringList names(db::Query& q)
{
    QStringList list;
    while (q.next())
        list << q.text(u"Name"_s);
    return list;
}

} // namespace

QString WebAccess::storedValue(Level level)
{
    switch (level) {
    case Level::WebAdmin:
        return u"WebAdmin"_s;
    case Level::WebSalesRep:
        return u"WebSalesRep"_s;
    case Level::WebCustomer:
        return u"WebCustomer"_s;
    case Level::None:
        break;
    }
    return u"None"_s;
}

WebAccess::Level WebAccess::fromStored(const QString& value)
{
    // None is not tried, because it is the result when nothing matches. The comparison is exact:
    // "webadmin" gives None.
    for (Level level : {Level::WebAdmin, Level::WebSalesRep, Level::WebCustomer})
        if (value == storedValue(level))
            return level;
    return Level::None;
}

QStringList WebAccess::customersNotAssigned(db::Connection& c, int userId)
{
    // Assignments are matched by customer name, not by ID, so customers sharing a name leave this
    // list together.
    db::Query q(c, u"SELECT Name FROM Customer WHERE NOT EXISTS "
                   "(SELECT 1 FROM WebUserCustomers WHERE WebUserCustomers.UserID = ? "
                   "AND WebUserCustomers.CustomerName = Customer.Name) ORDER BY Name, ID"_s);
    q.exec({userId});
    return names(q);
}

QStringList WebAccess::assignedCustomers(db::Connection& c, int userId)
{
    // The alias is needed because names() reads the column Name.
    db::Query q(c, u"SELECT CustomerName AS Name FROM WebUserCustomers WHERE UserID = ? ORDER BY CustomerName"_s);
    q.exec({userId});
    return names(q);
}

void WebAccess::write(db::Connection& c, int userId, Level level, const QStringList& customers)
{
    if (!hasCustomers(level)) {
        db::exec(c, u"DELETE FROM WebUserCustomers WHERE UserID = ?"_s, {userId});
        return;
    }
    // This test must stay ahead of the delete, or an empty list would wipe the stored customers.
    if (customers.isEmpty())
        return;
    db::exec(c, u"DELETE FROM WebUserCustomers WHERE UserID = ?"_s, {userId});
    db::Query insert(c, u"INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, ?)"_s);
    for (const QString& name : customers)
        if (!name.isEmpty())
            insert.exec({userId, name});
}

} // namespace shell
