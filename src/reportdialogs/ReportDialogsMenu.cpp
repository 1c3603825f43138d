#include "reportdialogs/ReportDialogsMenu.h"

#include "reportdialogs/ItemDialogs.h"
#include "reportdialogs/ItemSalesDialogs.h"
#include "reportdialogs/SalesDialogs.h"
#include "reportdialogs/ShipmentDialogs.h"
#include "reportdialogs/StockDialogs.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace reportdialogs {

void registerMenuActions()
{
    using shell::menuCommand;
    using shell::windowCommand;
    // "Sales By Customer" opens the report by customer and location of each
    // shipment, "Sales By Customer and Location" the one with both filters;
    // "Sales By Item" the one line per item, "Sales By Item and Customer" the
    // lines by item or customer.
    menuCommand(u"SalesByCustomer"_s).provide(windowCommand<frmSalesByCustomerLocation>());
    menuCommand(u"SalesByCustomerLocation"_s).provide(windowCommand<frmSalesByCustomer>());
    menuCommand(u"SalesByCustomerState"_s).provide(windowCommand<frmSalesByCustomerState>());
    menuCommand(u"SalesByRep"_s).provide(windowCommand<frmSalesByRep>());
    menuCommand(u"SalesByItem"_s).provide(windowCommand<frmSalesByItem>());
    menuCommand(u"SalesByItemOnly"_s).provide(windowCommand<frmSalesByItemOnly>());
    menuCommand(u"SalesByState"_s).provide(windowCommand<frmSalesByState>());
    menuCommand(u"InvOrdStatusReport"_s).provide(windowCommand<frmInventoryAndOrderStatusReport>());
    menuCommand(u"mnuAvailInvByCrossRef"_s).provide(windowCommand<frmAvailInvByCustomer>());
    menuCommand(u"ShipmentDetailReport"_s).provide(windowCommand<frmShipmentDetailReport>());
    // Reports > Inventory
    menuCommand(u"ItemPriceList"_s).provide(windowCommand<frmItemPriceListReport>());
    menuCommand(u"AvailableInventory"_s).provide(windowCommand<frmAvailableInventoryReport>());
    menuCommand(u"mnuAvailableInventoryAsOf"_s).provide(windowCommand<frmAvailableInventoryAsOfReport>());
    menuCommand(u"ReorderReport"_s).provide(windowCommand<frmReorderReport>());
    menuCommand(u"ItemHistoryReport"_s).provide(windowCommand<frmItemHistoryReport>());
    menuCommand(u"mnuItemContReport"_s).provide(windowCommand<frmItemContinuityReport>());
    menuCommand(u"mnuItemVendorReport"_s).provide(windowCommand<frmItemVendorReport>());
}

} // namespace reportdialogs
