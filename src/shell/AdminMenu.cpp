#include "shell/AdminMenu.h"

#include "shell/MenuCommands.h"
#include "shell/frmUserEntry.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerAdminMenuActions()
{
    // No test at the menu: the editor itself decides what a user without
    // "User Entry" may change.
    menuCommand(u"UserEntry"_s).provide(windowCommand<frmUserEntry>());
}

} // namespace shell
