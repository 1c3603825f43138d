/*
 * Ties four shell menu commands to their actions: two open a window, the others call a function.
 */
#include "shell/ShellMenu.h"

#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/MenuCommands.h"
#include "shell/frmAbout.h"
#include "shell/frmCompanyInfo.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerMenuActions()
{
    menuCommand(u"CompanyInfo"_s).provide(windowCommand<frmCompanyInfo>());
    // The main window is looked up on each log-off; without one nothing happens.
    menuCommand(u"LogOff"_s).provide({[] {
        if (MDI* mdi = MDI::instance())
            mdi->LogOff_Click();
    }});
    menuCommand(u"Exit"_s).provide({[] { exitProgram(); }});
    menuCommand(u"About"_s).provide(windowCommand<frmAbout>());
}

} // namespace shell
