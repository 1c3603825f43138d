#include "shell/AdminMenu.h"

#include "shell/MenuActions.h"
#include "shell/frmUserEntry.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerAdminMenuActions()
{
    // No test at the menu: the editor itself decides what a user without
    // "User Entry" may change.
    MenuActions::bindWindow<frmUserEntry>(u"UserEntry"_s);
}

} // namespace shell
