/*
 * Runs each start-up step through a replaceable static function: one that is set runs instead of
 * the shell's default, an empty one leaves the default in place. beforeLogin has to run before
 * showLogin, whose default looks for the window beforeLogin may have opened.
 */
#include "shell/StartupHooks.h"

#include "platform/ui/Guarded.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/FirstAdministrator.h"
#include "shell/MDI.h"
#include "shell/frmCompanyInfo.h"
#include "shell/frmFirstAdministrator.h"
#include "shell/frmLogin.h"

namespace shell {

std::function<void(MDI*)> StartupHooks::onMainWindowCreated;
std::function<void(MDI*)> StartupHooks::onOpenCompanySettings;
std::function<void(MDI*)> StartupHooks::onBeforeLogin;
std::function<void(MDI*)> StartupHooks::onShowLogin;

void StartupHooks::mainWindowCreated(MDI* mdi)
{
    // The one step without a default: unless a function is set, nothing happens.
    if (onMainWindowCreated)
        onMainWindowCreated(mdi);
}

void StartupHooks::openCompanySettings(MDI* mdi)
{
    if (onOpenCompanySettings)
        onOpenCompanySettings(mdi);
    else
        ui::Workspace::open<frmCompanyInfo>();
}

void StartupHooks::beforeLogin(MDI* mdi)
{
    if (onBeforeLogin)
        onBeforeLogin(mdi);
    else
        ui::guarded([] {
            if (FirstAdministrator::needed(AppState.db()))
                ui::Workspace::open<frmFirstAdministrator>();
        });
}

void StartupHooks::showLogin(MDI* mdi)
{
    if (onShowLogin)
        onShowLogin(mdi);
    else if (!ui::Workspace::find<frmFirstAdministrator>())
        ui::Workspace::open<frmLogin>();
}

} // namespace shell
