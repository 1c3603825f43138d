#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace shell {

// One entry of the user editor's permission lists: a permission's name with its ID.
struct PermissionEntry {
    QString Name;
    int ID = 0;
    bool operator==(const PermissionEntry&) const = default;
};

// The permission grants of a user (UserPermission rows), as the user editor
// lists and rewrites them.
class PermissionGrants {
public:
    // Every permission, by name.
    static QList<PermissionEntry> all(db::Connection& c);
    // The permissions the user does not hold, by name.
    static QList<PermissionEntry> notGranted(db::Connection& c, int userId);
    // The user's grants, by permission name (a grant of a permission that no
    // longer exists shows an empty name).
    static QList<PermissionEntry> granted(db::Connection& c, int userId);

    // Replaces the user's grants by `granted`, inserted from the last entry to
    // the first; a user of type "Admin" keeps no grant rows at all (the type
    // alone passes every test). Runs inside the caller's transaction.
    static void write(db::Connection& c, int userId, const QString& userType, const QList<PermissionEntry>& granted);
};

} // namespace shell
