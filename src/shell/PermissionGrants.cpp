/*
 * Reads and replaces permission grants with plain SQL. The three list queries share entries() to
 * turn their rows into PermissionEntry values, which works because each one returns columns called
 * ID and Name. write() stores the complete new list instead of working out a difference, so a
 * grant left out of the list is gone afterwards.
 */
#include "shell/PermissionGrants.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QList<PermissionEntry> entries(db::Query& q)
{
    QList<PermissionEntry> list;
    while (q.next())
        list.append({q.text(u"Name"_s), q.toInt(u"ID"_s)});
    return list;
}

} // namespace

QList<PermissionEntry> PermissionGrants::all(db::Connection& c)
{
    db::Query q(c, u"SELECT ID, Name FROM Permission ORDER BY Name, ID"_s);
    q.exec();
    return entries(q);
}

QList<PermissionEntry> PermissionGrants::notGranted(db::Connection& c, int userId)
{
    db::Query q(c, u"SELECT ID, Name FROM Permission WHERE NOT EXISTS "
                   "(SELECT 1 FROM UserPermission WHERE UserPermission.UserID = ? AND UserPermission.PermissionID = Permission.ID) "
                   "ORDER BY Name, ID"_s);
    q.exec({userId});
    return entries(q);
}

QList<PermissionEntry> PermissionGrants::granted(db::Connection& c, int userId)
{
    // The ID is taken from the grant row because Permission.ID is NULL when the permission no
    // longer exists.
    db::Query q(c, u"SELECT UserPermission.PermissionID AS ID, Permission.Name AS Name "
                   "FROM UserPermission LEFT JOIN Permission ON UserPermission.PermissionID = Permission.ID "
                   "WHERE UserPermission.UserID = ? ORDER BY Permission.Name NULLS FIRST, UserPermission.PermissionID"_s);
    q.exec({userId});
    return entries(q);
}

void PermissionGrants::write(db::Connection& c, int userId, const QString& userType, const QList<PermissionEntry>& granted)
{
    db::exec(c, u"DELETE FROM UserPermission WHERE UserID = ?"_s, {userId});
    if (userType == u"Admin"_s)
        return;
    db::Query insert(c, u"INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"_s);
    // The index is signed, so an empty list starts at -1 and inserts nothing; three entries go in
    // as 2, 1, 0.
    for (qsizetype i = granted.size() - 1; i >= 0; --i)
        insert.exec({userId, granted.at(i).ID});
}

} // namespace shell
