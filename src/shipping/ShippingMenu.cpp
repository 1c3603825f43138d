#include "shipping/ShippingMenu.h"

#include "shell/MenuCommands.h"
#include "shipping/frmShipmentEntry.h"

using namespace Qt::StringLiterals;

namespace shipping {

void registerMenuActions()
{
    // The menu tests "Shipment Entry" before it opens the window, empty (an
    // open window is left as it is).
    shell::menuCommand(u"ShipmentEntry"_s).provide(shell::windowCommand<frmShipmentEntry>());
}

} // namespace shipping
