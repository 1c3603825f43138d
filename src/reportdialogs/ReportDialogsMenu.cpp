/*
 * Ties the keys of menu items to the dialog classes that open for them, one independent statement
 * per item. Each statement asks menuCommand for the command of a key and provides it with a
 * windowCommand whose template argument is the dialog class. Nothing about a report is decided
 * here: the dialog that opens collects the choices and hands them to its report from its own
 * run().
 */
#include "reportdialogs/ReportDialogsMenu.h"

#include "reportdialogs/CategoryDialogs.h"
#include "reportdialogs/ItemDialogs.h"
#include "reportdialogs/ItemSalesDialogs.h"
#include "reportdialogs/OrderSummaryDialogs.h"
#include "reportdialogs/SalesDialogs.h"
#include "reportdialogs/ShipmentDialogs.h"
#include "reportdialogs/StockDialogs.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace reportdialogs {

// The keys are plain strings, so the compiler cannot catch a misspelled one, while a wrong class
// name fails the build. Key and class need not resemble each other (mnuSalesByItemSummary opens
// frmItemSalesSummaryReport), so read the pair here instead of deriving one from the other.
void registerMenuActions()
{
    using shell::menuCommand;
    using shell::windowCommand;
    // "Sales By Customer" opens the report by customer and location of each
    // shipment, "Sales By Customer and Location" the one with both filters;
    // "Sales By Item" the one line per item, "Sales By Item and Customer" the
    // lines by item or customer.
    menuCommand(u"SalesByCustomer"_s).provide(windowCommand<frmSalesByCustomerLocation>());
    // Exchanging the classes of this line and the one before would still compile, and each item
    // would then open the other's dialog.
    menuCommand(u"SalesByCustomerLocation"_s).provide(windowCommand<frmSalesByCustomer>());
    menuCommand(u"SalesByCustomerState"_s).provide(windowCommand<frmSalesByCustomerState>());
    menuCommand(u"SalesByRep"_s).provide(windowCommand<frmSalesByRep>());
    menuCommand(u"mnuSalesRepSummaryReport"_s).provide(windowCommand<frmSalesRepSummaryReport>());
    menuCommand(u"SalesOrderSummary"_s).provide(windowCommand<frmSalesOrderSummaryReport>());
    menuCommand(u"mnuPrevYearSalesComparison"_s).provide(windowCommand<frmPrevYearSalesComparison>());
    menuCommand(u"SalesByItem"_s).provide(windowCommand<frmSalesByItem>());
    menuCommand(u"SalesByItemOnly"_s).provide(windowCommand<frmSalesByItemOnly>());
    menuCommand(u"SalesByState"_s).provide(windowCommand<frmSalesByState>());
    menuCommand(u"SalesByCat"_s).provide(windowCommand<frmSalesByCategory>());
    menuCommand(u"mnuSalesByCategoryAndcustomer"_s).provide(windowCommand<frmSalesByCategoryAndCustomer>());
    menuCommand(u"mnuSalesByItemSummary"_s).provide(windowCommand<frmItemSalesSummaryReport>());
    menuCommand(u"mnuPromiseDateReport"_s).provide(windowCommand<frmPromiseDateReport>());
    menuCommand(u"InvOrdStatusReport"_s).provide(windowCommand<frmInventoryAndOrderStatusReport>());
    menuCommand(u"mnuItemOrderShipDetailReport"_s).provide(windowCommand<frmItemOrderShipDetailReport>());
    // Reports > Sales Orders and Shipments; Sales Orders
    menuCommand(u"mnuOrdersEnteredByUser"_s).provide(windowCommand<frmOrdersEnteredByUserReport>());
    menuCommand(u"ShipmentDetailReport"_s).provide(windowCommand<frmShipmentDetailReport>());
    // The key and the report call say "shipping", the class says "shipment": its run() ends in
    // ShowShippingReport.
    menuCommand(u"mnuShippingReport"_s).provide(windowCommand<frmShipmentReport>());
    menuCommand(u"mnuAvailInvByCrossRef"_s).provide(windowCommand<frmAvailInvByCustomer>());
    // Reports > Inventory
    menuCommand(u"ItemPriceList"_s).provide(windowCommand<frmItemPriceListReport>());
    menuCommand(u"AvailableInventory"_s).provide(windowCommand<frmAvailableInventoryReport>());
    // A class of its own, not a mode of the dialog before it: both derive from AvailabilityDialog,
    // and this one adds the date.
    menuCommand(u"mnuAvailableInventoryAsOf"_s).provide(windowCommand<frmAvailableInventoryAsOfReport>());
    menuCommand(u"ReorderReport"_s).provide(windowCommand<frmReorderReport>());
    menuCommand(u"ItemHistoryReport"_s).provide(windowCommand<frmItemHistoryReport>());
    menuCommand(u"mnuItemContReport"_s).provide(windowCommand<frmItemContinuityReport>());
    menuCommand(u"mnuItemVendorReport"_s).provide(windowCommand<frmItemVendorReport>());
}

} // namespace reportdialogs
