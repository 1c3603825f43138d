#include "rolls/RollsMenu.h"

#include "rolls/frmRollNavigator.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace rolls {

void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"mnuRollNavigator"_s).provide(shell::windowCommand<frmRollNavigator>());
}

} // namespace rolls
