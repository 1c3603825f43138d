/*
 * Fills the two sets of callbacks through which hand-offs and report dialogs reach the shell's
 * permission test, window check, message box and connection; the lambdas capture nothing, so
 * AppState.db() is asked for at each call, not when the set is built.
 */
#include "shell/HandOffServices.h"

#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/Permissions.h"
#include "shell/WindowAccess.h"

namespace shell {

handoff::Services handOffServices()
{
    return {
        .permits =
            [](const char* permission, handoff::Kind kind) {
                // Any kind other than Report is refused with the screen wording.
                return requirePermission(QString::fromUtf8(permission),
                                         kind == handoff::Kind::Report ? Refusal::Report : Refusal::Screen);
            },
        .mayOpen = [](const char* window) { return mayOpenWindow(QString::fromLatin1(window), true); },
        .say = [](const QString& text) { ui::Messages::ok(text, QStringLiteral("Not Available")); },
    };
}

ui::ReportDialog::Services reportDialogServices()
{
    return {
        .connection = []() -> db::Connection& { return AppState.db(); },
        .permitsRun = [](const QString& permission) { return requirePermission(permission, Refusal::RunReport); },
    };
}

} // namespace shell
