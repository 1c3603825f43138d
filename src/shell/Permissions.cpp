/*
 * Decides whether the logged-in user may do something and words the refusal if not.
 * HasPermission() takes the user's type and ID from AppState, so these must be set before a test
 * means anything. holds() and requirePermission() both end in that same test, and
 * requirePermission() adds the message box through showRefusal().
 */
#include "shell/Permissions.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;

namespace shell {

bool HasPermission(const QString& name)
{
    const ProgramState& s = AppState;
    // Case matters here: a user typed "admin" is tested against grants.
    if (s.CurrentUserType == u"Admin"_s)
        return true;
    // A name without a Permission row matches no grant, so only an
    // administrator passes it.
    return db::exists(s.db(),
                      u"SELECT 1 FROM UserPermission INNER JOIN Permission ON Permission.ID = UserPermission.PermissionID "
                      "WHERE UserPermission.UserID = ? AND Permission.Name = ?"_s,
                      {s.CurrentUserID, db::nameKey(name)});
}

QString refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Screen:
        return u"You do not have permission to view this screen."_s;
    case Refusal::Report:
        return u"You do not have permission to view this report."_s;
    case Refusal::RunReport:
        return u"You do not have permission to run this report."_s;
    case Refusal::Save:
        return u"You do not have permission to save this record."_s;
    case Refusal::Delete:
        return u"You do not have permission to delete this record."_s;
    case Refusal::Denied:
        return u"You do not have permission."_s;
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

void showRefusal(Refusal refusal)
{
    if (refusal == Refusal::None)
        return;
    if (refusal == Refusal::Denied)
        ui::Messages::ok(refusalText(refusal), u"Permission Denied"_s);
    else
        ui::Messages::exclamation(refusalText(refusal), u"Invalid Permission"_s);
}

std::function<bool()> holds(const char* permission)
{
    // Captures the pointer and not the text, so the string must outlive the returned function; the
    // perm constants do, being literals.
    return [permission] { return HasPermission(QString::fromLatin1(permission)); };
}

bool requirePermission(const QString& name, Refusal refusal)
{
    if (HasPermission(name))
        return true;
    // With Refusal::None no box opens, yet the caller still gets false and must stop.
    showRefusal(refusal);
    return false;
}

} // namespace shell
