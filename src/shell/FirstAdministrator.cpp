/*
 * Decides whether a database still lacks an Admin user who can log in, and inserts one from typed
 * values. Both halves hold to the same conditions, so a row that create writes makes needed answer
 * false afterwards. Input is checked in a fixed order, and the first check that fails ends the
 * call before anything is written.
 */
#include "shell/FirstAdministrator.h"

#include "platform/core/Clock.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace shell {

bool FirstAdministrator::needed(db::Connection& c)
{
    // The type is compared exactly here, as the permission test compares it:
    // a user typed "admin" is no administrator.
    db::Query q(c, u"SELECT Type, Inactive, Username, Password FROM \"user\" WHERE Type = ?"_s);
    q.exec({u"Admin"_s});
    while (q.next()) {
        // NULL in Inactive disqualifies a row here, just as Inactive <> 1 in Login::findUser does
        // not match NULL.
        if (q.text(u"Type"_s) == u"Admin"_s && !q.isNull(u"Inactive"_s) && q.toInt(u"Inactive"_s) == 0
            && !q.text(u"Username"_s).trimmed().isEmpty() && !q.text(u"Password"_s).trimmed().isEmpty())
            return false;
    }
    return true;
}

FirstAdministrator::Result FirstAdministrator::create(db::Connection& c, const QString& username, const QString& password,
                                                      const QString& confirmation)
{
    const QString name = username.trimmed();
    const QString secret = password.trimmed();
    if (name.isEmpty())
        return Result::NoUsername;
    if (secret.isEmpty())
        return Result::NoPassword;
    if (confirmation.trimmed() != secret)
        return Result::Mismatch;
    // Both columns are searched because the insert below writes the same text to both.
    if (db::exists(c, u"SELECT 1 FROM \"user\" WHERE Username = ? OR Name = ?"_s, {name, name}))
        return Result::UsernameTaken;
    db::exec(c,
             u"INSERT INTO \"user\" (Name, Username, Password, Type, Inactive, WebPermission, DateEntered) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
             {name, name, secret, u"Admin"_s, 0, u"None"_s, core::Clock::today()});
    return Result::Created;
}

} // namespace shell
