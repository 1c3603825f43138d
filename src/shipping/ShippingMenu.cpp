#include "shipping/ShippingMenu.h"

#include "shell/MenuCommands.h"
#include "shipping/ShippingReportDialogs.h"
#include "shipping/frmShipScan.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/frmShipmentNavigator.h"

using namespace Qt::StringLiterals;

namespace shipping {

void registerMenuActions()
{
    using shell::menuCommand;
    using shell::windowCommand;
    // The menu tests each item's permission ("Shipment Entry", "Shipment
    // Navigator", "Inventory Roll Split") before it opens the window; an open
    // window is left as it is. The two document dialogs test theirs at OK.
    menuCommand(u"ShipmentEntry"_s).provide(windowCommand<frmShipmentEntry>());
    menuCommand(u"ShipmentNavigator"_s).provide(windowCommand<frmShipmentNavigator>());
    menuCommand(u"mnuShipRollScan"_s).provide(windowCommand<frmShipScan>());
    menuCommand(u"PackingSlip"_s).provide(windowCommand<frmPackingSlipRpt>());
    menuCommand(u"BOL"_s).provide(windowCommand<frmBOLRpt>());
}

} // namespace shipping
