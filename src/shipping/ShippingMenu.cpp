#include "shipping/ShippingMenu.h"

#include "shell/MenuCommands.h"
#include "shipping/frmShipScan.h"
#include "shipping/frmShipmentEntry.h"

using namespace Qt::StringLiterals;

namespace shipping {

void registerMenuActions()
{
    using shell::menuCommand;
    using shell::windowCommand;
    // The menu tests each item's permission ("Shipment Entry", "Inventory
    // Roll Split") before it opens the window; an open window is left as it is.
    menuCommand(u"ShipmentEntry"_s).provide(windowCommand<frmShipmentEntry>());
    menuCommand(u"mnuShipRollScan"_s).provide(windowCommand<frmShipScan>());
}

} // namespace shipping
