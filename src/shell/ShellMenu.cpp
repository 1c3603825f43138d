#include "shell/ShellMenu.h"

#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/MenuActions.h"
#include "shell/frmAbout.h"
#include "shell/frmCompanyInfo.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerMenuActions()
{
    MenuActions::bindWindow<frmCompanyInfo>(u"CompanyInfo"_s);
    MenuActions::bind(u"LogOff"_s, [] {
        if (MDI* mdi = MDI::instance())
            mdi->LogOff_Click();
    });
    MenuActions::bind(u"Exit"_s, [] { ShutDown(); });
    MenuActions::bindWindow<frmAbout>(u"About"_s);
}

} // namespace shell
