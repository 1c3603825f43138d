/*
 * Puts an editor's save or delete behind a row of gates and runs the caller's callback last,
 * through ui::guarded. A gate that fails returns false at once, so the callback has not run and
 * nothing was written.
 */
#include "masterdata/EditorCommands.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "records/NamedRows.h"
#include "shell/Permissions.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool saveNamedRecord(const char* permission, const QString& name, const std::function<void()>& write)
{
    if (!shell::requirePermission(QString::fromLatin1(permission), shell::Refusal::Save))
        return false;
    // A name of blanks is refused like an empty one.
    if (records::storedName(name).isEmpty()) {
        ui::Messages::ok(u"Name is Required."_s, u"Required Fields"_s);
        return false;
    }
    return ui::guarded(write);
}

bool deleteConfirmed(const char* permission, const std::function<bool()>& refused, const QString& question,
                     const std::function<void()>& remove)
{
    if (!shell::requirePermission(QString::fromLatin1(permission), shell::Refusal::Denied))
        return false;
    // Optional: an empty function skips this gate. It comes before the question, so nobody
    // confirms a deletion that is then refused.
    if (refused && refused())
        return false;
    if (!ui::Messages::yesNo(question, u"Delete Confirmation"_s))
        return false;
    return ui::guarded(remove);
}

} // namespace masterdata
