#pragma once

#include <QString>
#include <functional>

namespace shell {

// Whether the logged-in user holds a named permission (see PermissionNames.h).
// A user of type "Admin" (exactly those letters) holds every permission; any
// other user holds one when a UserPermission row links them to it. Read afresh
// on every call, so a grant changed on another workstation counts at once.
bool HasPermission(const QString& name);
// The same test kept for later, asked afresh each time it runs (what a
// window that follows a new user enables by).
std::function<bool()> holds(const char* permission);

// The refusals a guarded action shows. Every one is an OK box.
enum class Refusal {
    None,      // the action is not guarded, or refuses silently
    Screen,    // "You do not have permission to view this screen."
    Report,    // "You do not have permission to view this report."
    RunReport, // "You do not have permission to run this report."
    Save,      // "You do not have permission to save this record."
    Delete,    // "You do not have permission to delete this record."
    Denied,    // "You do not have permission." titled "Permission Denied", no icon
};

// The text of a refusal (empty for None).
QString refusalText(Refusal refusal);

// Shows the refusal's message box with its title and icon.
void showRefusal(Refusal refusal);

// The usual guard of a handler: true when the user holds the permission;
// otherwise shows the refusal and returns false, before anything is read or
// written.
bool requirePermission(const QString& name, Refusal refusal);

} // namespace shell
