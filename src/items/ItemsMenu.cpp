#include "items/ItemsMenu.h"

#include "items/frmItemEntry.h"
#include "items/frmItemHistoryNavigator.h"
#include "items/frmItemNavigator.h"
#include "items/frmKitEntry.h"
#include "shell/MenuActions.h"

using namespace Qt::StringLiterals;

namespace items {

void registerMenuActions()
{
    // The menu tests "Item Entry" for both before it opens them.
    shell::MenuActions::bindWindow<frmItemEntry>(u"ItemEntry"_s);
    shell::MenuActions::bindWindow<frmKitEntry>(u"KitEntry"_s);
    // Each tests the permission of its own name.
    shell::MenuActions::bindWindow<frmItemNavigator>(u"ItemNavigator"_s);
    shell::MenuActions::bindWindow<frmItemHistoryNavigator>(u"ItemHistoryNavigator"_s);
}

} // namespace items
