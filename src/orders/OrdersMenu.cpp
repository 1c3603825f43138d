/*
 * Hands the menu's OrderEntry command a window command typed on frmOrderEntry.
 */
#include "orders/OrdersMenu.h"

#include "orders/frmOrderEntry.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace orders {

void registerMenuActions()
{
    shell::menuCommand(u"OrderEntry"_s).provide(shell::windowCommand<frmOrderEntry>());
}

} // namespace orders
