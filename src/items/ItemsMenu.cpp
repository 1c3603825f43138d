#include "items/ItemsMenu.h"

#include "items/frmItemEntry.h"
#include "items/frmItemHistoryNavigator.h"
#include "items/frmItemNavigator.h"
#include "items/frmKitEntry.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace items {

void registerMenuActions()
{
    // The menu tests "Item Entry" for both before it opens them.
    shell::menuCommand(u"ItemEntry"_s).provide(shell::windowCommand<frmItemEntry>());
    shell::menuCommand(u"KitEntry"_s).provide(shell::windowCommand<frmKitEntry>());
    // Each tests the permission of its own name.
    shell::menuCommand(u"ItemNavigator"_s).provide(shell::windowCommand<frmItemNavigator>());
    shell::menuCommand(u"ItemHistoryNavigator"_s).provide(shell::windowCommand<frmItemHistoryNavigator>());
}

} // namespace items
