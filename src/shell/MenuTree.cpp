/*
 * Holds the whole menu as one constant table and answers look-ups on it. A row names its parent
 * row, and an empty parent puts it on the menu bar, so the flat list describes a tree of any
 * depth. The functions below share that table: menuTree hands it out whole, findMenuEntry finds a
 * row by name, and menuPath climbs from a row to the menu bar by repeated look-ups. Nothing here
 * changes at run time or needs setting up first. MenuCommands and MenuActions read a row's kind,
 * permission and refusal when an item is bound or chosen.
 */
#include "shell/MenuTree.h"

#include "shell/PermissionNames.h"

#include <QStringList>

namespace shell {

namespace {

// The whole menu bar. Items that test nothing here leave the guarding to the
// window or report procedure they reach; several items share a permission or
// refuse with a text other than their window's kind suggests, on purpose.
// Sales Orders' "Requisition Navigator", "Zurove Data" and "Available Inventory
// By Customer Cross Reference" are shown like every other item, and so each
// tests its window's permission: the partner exchange imports orders
// ("Order Entry"), the cross-reference dialog runs a stock report. A single "&"
// marks an access key, so captions that show an ampersand double it; every
// caption has one, unique within its menu, so that the keyboard reaches each.
constexpr MenuEntry Tree[] = {
    {"File", "", 1, "&File", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"CompanyInfo", "File", 1, "&Setup", perm::CompanyInfo, Refusal::Screen, MenuKind::Window, "frmCompanyInfo"},
    {"LogOff", "File", 2, "&Log Off", nullptr, Refusal::None, MenuKind::Command, ""},
    {"Exit", "File", 3, "E&xit", nullptr, Refusal::None, MenuKind::Command, ""},
    {"Orders", "", 2, "&Sales Orders", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"OrderNavigator", "Orders", 1, "Sales Order &Navigator", perm::OrderNavigator, Refusal::Report, MenuKind::Window, "frmOrderNavigator"},
    {"OrderEntry", "Orders", 2, "Sales Order &Entry", perm::OrderEntry, Refusal::Screen, MenuKind::Window, "frmOrderEntry"},
    {"ReqNav", "Orders", 3, "&Requisition Navigator", perm::OrderNavigator, Refusal::Report, MenuKind::Window, "frmOrderReqNavigator"},
    {"mnuZuroveData", "Orders", 4, "&Zurove Data", perm::OrderEntry, Refusal::Screen, MenuKind::Window, "frmZuroveDataTxfr"},
    {"mnuAvailInvByCrossRef", "Orders", 5, "&Available Inventory By Customer Cross Reference", perm::AvailableInventoryReport, Refusal::Report, MenuKind::Window, "frmAvailInvByCustomer"},
    {"Shipments", "", 3, "Ship&ments", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"ShipmentNavigator", "Shipments", 1, "Shipment &Navigator", perm::ShipmentNavigator, Refusal::Screen, MenuKind::Window, "frmShipmentNavigator"},
    {"ShipmentEntry", "Shipments", 2, "Shipment &Entry", perm::ShipmentEntry, Refusal::Screen, MenuKind::Window, "frmShipmentEntry"},
    {"PurchaseOrders", "", 4, "&Purchase Orders", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"PurhcaseOrderNavigator", "PurchaseOrders", 1, "Purchase Order &Navigator", perm::PurchaseOrderNavigator, Refusal::Screen, MenuKind::Window, "frmPurchaseOrderNavigator"},
    {"PurchaseOrderEntry", "PurchaseOrders", 2, "Purchase Order &Entry/Receipt", perm::PurchaseOrderEntry, Refusal::Screen, MenuKind::Window, "frmPurchaseOrderEntry"},
    {"AR", "", 5, "&Accounts Receivable", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"InvoiceNavigator", "AR", 1, "&Invoice Navigator", perm::InvoiceNavigator, Refusal::Screen, MenuKind::Window, "frmInvoiceNavigator"},
    {"ReceivePayment", "AR", 2, "&Receive Payment", perm::ReceivePayment, Refusal::Screen, MenuKind::Window, "frmReceivePayment2"},
    {"mnuAdjustInvoice", "AR", 3, "&Adjust Invoice", perm::ReceivePayment, Refusal::Screen, MenuKind::Window, "frmReceivePayment"},
    {"Inventory", "", 6, "&Inventory", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"ItemNavigator", "Inventory", 1, "Item &Navigator", perm::ItemNavigator, Refusal::Screen, MenuKind::Window, "frmItemNavigator"},
    {"mnuRollNavigator", "Inventory", 2, "&Roll Navigator", perm::ItemNavigator, Refusal::Screen, MenuKind::Window, "frmRollNavigator"},
    {"ItemHistoryNavigator", "Inventory", 3, "Item &History Navigator", perm::ItemHistoryNavigator, Refusal::Report, MenuKind::Window, "frmItemHistoryNavigator"},
    {"ItemEntry", "Inventory", 4, "Item &Entry", perm::ItemEntry, Refusal::Screen, MenuKind::Window, "frmItemEntry"},
    {"mnuItemCustomerCrossReference", "Inventory", 5, "Item &Customer Cross Reference", perm::ItemEntry, Refusal::Screen, MenuKind::Window, "frmCustomerPartNumber"},
    {"KitEntry", "Inventory", 6, "&Kit Entry", perm::ItemEntry, Refusal::Screen, MenuKind::Window, "frmKitEntry"},
    {"AdjustInventory", "Inventory", 7, "&Adjust Inventory", perm::InventoryAdjustment, Refusal::Screen, MenuKind::Window, "frmInventoryAdjustment"},
    {"mnuAdjustInventoryRoll", "Inventory", 8, "Adjust Inventory R&oll", perm::InventoryAdjustment, Refusal::Screen, MenuKind::Window, "frmInventoryAdjustmentNew"},
    {"mnuClearPrevInventoryScans", "Inventory", 9, "C&lear Previous Inventory Scans", perm::InventoryAdjustment, Refusal::Screen, MenuKind::Command, ""},
    {"RebuildInventoryNumbers", "Inventory", 10, "Re&build Inventory Numbers", perm::RebuildInventoryNumbers, Refusal::Screen, MenuKind::Command, ""},
    {"mnuRollSplit", "Inventory", 11, "Roll &Split", perm::InventoryRollSplit, Refusal::Screen, MenuKind::Window, "frmRollSplit"},
    {"mnuShipRollScan", "Inventory", 12, "Shi&pment Roll Scan", perm::InventoryRollSplit, Refusal::Screen, MenuKind::Window, "frmShipScan"},
    {"Administrative", "", 7, "A&dministrative", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"CategoryEntry", "Administrative", 1, "&Category Entry", nullptr, Refusal::None, MenuKind::Window, "frmCategoryEntry"},
    {"CustomerEntry", "Administrative", 2, "Customer E&ntry", nullptr, Refusal::None, MenuKind::Window, "frmCustomerEntry"},
    {"CustomerPriceHistory", "Administrative", 3, "Customer Price &History", nullptr, Refusal::None, MenuKind::Window, "frmCustomerPriceHistory"},
    {"CustomerTypeEntry", "Administrative", 4, "Customer &Type Entry", nullptr, Refusal::None, MenuKind::Window, "frmCustomerTypeEntry"},
    {"LocationEntry", "Administrative", 5, "&Location Entry", nullptr, Refusal::None, MenuKind::Window, "frmLocationEntry"},
    {"mnuOrderTypeEntry", "Administrative", 6, "&Order Type Entry", nullptr, Refusal::None, MenuKind::Window, "frmOrderTypeEntry"},
    {"PaymentMethodEntry", "Administrative", 7, "Payment &Method Entry", nullptr, Refusal::None, MenuKind::Window, "frmPaymentMethodEntry"},
    {"ProductCategory", "Administrative", 8, "Product Cate&goy for Container Entry", nullptr, Refusal::None, MenuKind::Window, "frmProductCategoryForContainerEntry"},
    {"ShipMethodEntry", "Administrative", 9, "Shi&p Method Entry", nullptr, Refusal::None, MenuKind::Window, "frmShipMethodEntry"},
    {"StateEntry", "Administrative", 10, "&State Entry", nullptr, Refusal::None, MenuKind::Window, "frmStateEntry"},
    {"TermsEntry", "Administrative", 11, "Te&rms Entry", nullptr, Refusal::None, MenuKind::Window, "frmTermsEntry"},
    {"TerritoryEntry", "Administrative", 12, "T&erritory Entry", nullptr, Refusal::None, MenuKind::Window, "frmTerritoryEntry"},
    {"UserEntry", "Administrative", 13, "&User Entry", nullptr, Refusal::None, MenuKind::Window, "frmUserEntry"},
    {"VendorEntry", "Administrative", 14, "&Vendor Entry", nullptr, Refusal::None, MenuKind::Window, "frmVendorEntry"},
    {"ZoneEntry", "Administrative", 15, "&Zone Entry", nullptr, Refusal::None, MenuKind::Window, "frmZoneEntry"},
    {"UpdateWeights", "Administrative", 16, "Update &Weights && Yards On Open Orders", perm::UpdateWeightsAndYardsOnOpenOrders, Refusal::Screen, MenuKind::Command, ""},
    {"UpdateInvoiceTotalsMnu", "Administrative", 17, "Update &Invoice Totals", perm::ShipmentEntry, Refusal::Screen, MenuKind::Command, ""},
    {"mnuUpdateInvoicePayments", "Administrative", 18, "Update Invoice P&ayments", perm::ReceivePayment, Refusal::Screen, MenuKind::Command, ""},
    {"Reports", "", 8, "&Reports", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"Sales", "Reports", 1, "&Sales", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"SalesByCustomer", "Sales", 1, "Sales By &Customer", nullptr, Refusal::None, MenuKind::Window, "frmSalesByCustomerLocation"},
    {"SalesByCustomerLocation", "Sales", 2, "Sales By Customer and &Location", nullptr, Refusal::None, MenuKind::Window, "frmSalesByCustomer"},
    {"SalesByCustomerState", "Sales", 3, "Sales By Customer and S&tate", nullptr, Refusal::None, MenuKind::Window, "frmSalesByCustomerState"},
    {"mnuSalesByItemSummary", "Sales", 4, "Sales By Item S&ummary", perm::SalesByItem, Refusal::RunReport, MenuKind::Window, "frmItemSalesSummaryReport"},
    {"SalesByItem", "Sales", 5, "Sales By Item and Cust&omer", nullptr, Refusal::None, MenuKind::Window, "frmSalesByItem"},
    {"SalesByItemOnly", "Sales", 6, "Sales By &Item", nullptr, Refusal::None, MenuKind::Window, "frmSalesByItemOnly"},
    {"SalesByState", "Sales", 7, "Sales By &State", nullptr, Refusal::None, MenuKind::Window, "frmSalesByState"},
    {"SalesByRep", "Sales", 8, "Sales By &Rep", nullptr, Refusal::None, MenuKind::Window, "frmSalesByRep"},
    {"mnuSalesByCategoryAndcustomer", "Sales", 9, "Sales By Cate&gory And Customer", nullptr, Refusal::None, MenuKind::Window, "frmSalesByCategoryAndCustomer"},
    {"SalesByCat", "Sales", 10, "Sales By C&ategory", nullptr, Refusal::None, MenuKind::Window, "frmSalesByCategory"},
    {"SalesOrderSummary", "Sales", 11, "Sales Or&der Summary", nullptr, Refusal::None, MenuKind::Window, "frmSalesOrderSummaryReport"},
    {"mnuSalesRepSummaryReport", "Sales", 12, "Sales Rep Su&mmary Report", nullptr, Refusal::None, MenuKind::Window, "frmSalesRepSummaryReport"},
    {"SalesReturns", "Sales", 13, "Sales Retur&ns", nullptr, Refusal::None, MenuKind::Window, "frmSalesReturnRpt"},
    {"InvOrdStatusReport", "Sales", 14, "In&ventory && Order Status Report", nullptr, Refusal::None, MenuKind::Window, "frmInventoryAndOrderStatusReport"},
    {"mnuItemOrderShipDetailReport", "Sales", 15, "Item Order/Ship D&etail Report", nullptr, Refusal::None, MenuKind::Window, "frmItemOrderShipDetailReport"},
    {"mnuPromiseDateReport", "Sales", 16, "&Promise Date Report", nullptr, Refusal::None, MenuKind::Window, "frmPromiseDateReport"},
    {"mnuPrevYearSalesComparison", "Sales", 17, "Previous &Year Sales Comparison Report", nullptr, Refusal::None, MenuKind::Window, "frmPrevYearSalesComparison"},
    {"SalesOrderS", "Reports", 2, "Sales &Orders", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"SalesOrder", "SalesOrderS", 1, "&Sales Order", nullptr, Refusal::None, MenuKind::Window, "frmSalesOrderRpt"},
    {"SalesOrderBO", "SalesOrderS", 2, "Sales Order &Back Order ", nullptr, Refusal::None, MenuKind::Window, "frmSalesOrderBORpt"},
    {"PickTicket", "SalesOrderS", 3, "&Pick Ticket", nullptr, Refusal::None, MenuKind::Window, "frmPickTicketRpt"},
    {"mnuOrdersEnteredByUser", "SalesOrderS", 4, "&Orders Entered By User", nullptr, Refusal::None, MenuKind::Window, "frmOrdersEnteredByUserReport"},
    {"ShipmentsReports", "Reports", 3, "S&hipments", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"PackingSlip", "ShipmentsReports", 1, "&Packing Slip", nullptr, Refusal::None, MenuKind::Window, "frmPackingSlipRpt"},
    {"BOL", "ShipmentsReports", 2, "&Bill of Lading", nullptr, Refusal::None, MenuKind::Window, "frmBOLRpt"},
    {"ShipmentDetailReport", "ShipmentsReports", 3, "Shipment &Detail Report", nullptr, Refusal::None, MenuKind::Window, "frmShipmentDetailReport"},
    {"mnuShippingReport", "ShipmentsReports", 4, "&Shipping Report", nullptr, Refusal::None, MenuKind::Window, "frmShipmentReport"},
    {"ARReports", "Reports", 4, "&Accounts Receivable", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"Invoice", "ARReports", 1, "&Invoice", nullptr, Refusal::None, MenuKind::Window, "frmInvoiceReport"},
    {"OpenInvoices", "ARReports", 2, "&Open Invoices", nullptr, Refusal::None, MenuKind::Window, "frmOpenInvoicesReport"},
    {"mnuOpenInvoicesByRep", "ARReports", 3, "Open Invoices By &Rep", nullptr, Refusal::None, MenuKind::Window, "frmOpenInvoicesByRepReport"},
    {"Statements", "ARReports", 4, "&Statements", nullptr, Refusal::None, MenuKind::Window, "frmCustomerStatementReport"},
    {"CustomerPayments", "ARReports", 5, "&Customer Payments", nullptr, Refusal::None, MenuKind::Window, "frmCustomerPaymentsReport"},
    {"Purchasing", "Reports", 5, "&Purchasing", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"POReport", "Purchasing", 1, "P&O Report", perm::PurchaseOrderNavigator, Refusal::Screen, MenuKind::Window, "frmPurchaseOrderReport"},
    {"POReceiptReport", "Purchasing", 2, "PO R&eceipt Report", perm::PurchaseOrderNavigator, Refusal::Screen, MenuKind::Window, "frmPurchaseOrderReceiptPrint"},
    {"mnuOpenPOReport", "Purchasing", 3, "Ope&n PO Report", perm::PurchaseOrderNavigator, Refusal::Screen, MenuKind::Window, "frmOpenPOReport"},
    {"mnuPurchasesByVendor", "Purchasing", 4, "Purchases By &Vendor", nullptr, Refusal::None, MenuKind::Window, "frmVendorPurchaseReport"},
    {"mnuPurchasingReport", "Purchasing", 5, "&Purchasing Report", nullptr, Refusal::None, MenuKind::Window, "frmPurchasingReport"},
    {"Admin", "Reports", 6, "A&dministrative", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"CategoryListing", "Admin", 1, "&Category Listing", nullptr, Refusal::None, MenuKind::Report, "ShowCategoryListingReport"},
    {"CustomerListing", "Admin", 2, "Customer Listing - &All", nullptr, Refusal::None, MenuKind::Report, "ShowCustomerListingReport"},
    {"CustomerListingActive", "Admin", 3, "Customer Listi&ng - Active", nullptr, Refusal::None, MenuKind::Report, "ShowCustomerListingReport"},
    {"CustomerContact", "Admin", 4, "Customer C&ontact Info - All", nullptr, Refusal::None, MenuKind::Report, "ShowCustomerContactReport"},
    {"mnuCustomerContactInfoActive", "Admin", 5, "Customer Contact &Info - Active", nullptr, Refusal::None, MenuKind::Report, "ShowCustomerContactReport"},
    {"LocationListing", "Admin", 6, "&Location Listing", nullptr, Refusal::None, MenuKind::Report, "ShowLocationListingReport"},
    {"SalesRepListing", "Admin", 7, "Sales &Rep Listing", nullptr, Refusal::None, MenuKind::Report, "ShowSalesRepListingReport"},
    {"SalesTypeListing", "Admin", 8, "Sales &Type Listing", nullptr, Refusal::None, MenuKind::Report, "ShowSalesTypeListingReport"},
    {"TermsListing", "Admin", 9, "T&erms Listing", nullptr, Refusal::None, MenuKind::Report, "ShowTermsListingReport"},
    {"UserPrivilegeListing", "Admin", 10, "&User/Privilege Listing", nullptr, Refusal::None, MenuKind::Report, "ShowUserPrivilegeReport"},
    {"VendorListing", "Admin", 11, "&Vendor Listing", nullptr, Refusal::None, MenuKind::Report, "ShowVendorListingReport"},
    {"InventoryReports", "Reports", 7, "&Inventory", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"ItemPriceList", "InventoryReports", 1, "Item &Price List", perm::ItemPriceListReport, Refusal::Report, MenuKind::Window, "frmItemPriceListReport"},
    {"ItemListing", "InventoryReports", 2, "Item &Listing Detail", perm::ItemDetailReport, Refusal::Report, MenuKind::Report, "ShowItemDetailReport"},
    {"ItemListingDetailReport2", "InventoryReports", 3, "Item Listing Detail - &Yards && Weight", perm::ItemDetailReportWeightYards, Refusal::Report, MenuKind::Report, "ShowItemDetailReport2"},
    {"DiscontinuedItemDetailReport", "InventoryReports", 4, "&Discontinued Item Detail Report", perm::DiscontinuedItemDetailReport, Refusal::Report, MenuKind::Report, "ShowDiscontinuedItemDetailReport"},
    {"AvailableInventory", "InventoryReports", 5, "&Available Inventory", perm::AvailableInventoryReport, Refusal::Report, MenuKind::Window, "frmAvailableInventoryReport"},
    {"mnuAvailableInventoryAsOf", "InventoryReports", 6, "Available Inventory As &Of Date", perm::AvailableInventoryReport, Refusal::Report, MenuKind::Window, "frmAvailableInventoryAsOfReport"},
    {"ReorderReport", "InventoryReports", 7, "&Reorder Report", perm::InventoryReOrderReport, Refusal::Report, MenuKind::Window, "frmReorderReport"},
    {"ItemHistoryReport", "InventoryReports", 8, "Item &History Report", perm::ItemHistoryReport, Refusal::Report, MenuKind::Window, "frmItemHistoryReport"},
    {"mnuItemContReport", "InventoryReports", 9, "Item &Continuity Report", perm::ItemEntry, Refusal::Screen, MenuKind::Window, "frmItemContinuityReport"},
    {"mnuItemVendorReport", "InventoryReports", 10, "Item/&Vendor Listing", nullptr, Refusal::None, MenuKind::Window, "frmItemVendorReport"},
    {"mnuRollInventoryByVendor", "InventoryReports", 11, "Roll &Inventory By Vendor", perm::AvailableInventoryReport, Refusal::Report, MenuKind::Report, "ShowRollInventoryByVendorReport"},
    {"Help", "", 9, "&Help", nullptr, Refusal::None, MenuKind::Menu, ""},
    {"About", "Help", 1, "&About", nullptr, Refusal::None, MenuKind::Window, "frmAbout"},
};

} // namespace

// A view of the table itself, not a copy, valid for the whole run. menuCommand depends on this: it
// subtracts data() from the pointer findMenuEntry returned and uses the difference as the index of
// the item's slot. "LogOff" is the third row, so it gets 3 - 1 = 2. Both functions must therefore
// go on serving the same array. Rows may be added or moved, since the slots are made from this
// same view, but each menu now stands before its own items, and code that builds parents first can
// walk the list once.
std::span<const MenuEntry> menuTree() { return Tree; }

// Finds menus as well as the items that can be chosen, so a caller that wants only the latter must
// look at the kind, as findItem in MenuCommands and bind and choose in MenuActions do. "Orders",
// for example, gives the row of a menu, which menuCommand then refuses. The whole name has to
// match, in the same case: "SalesOrderS" is a submenu and "SalesOrder" the first item in it. The
// pointer leads into the constant table, so it stays valid, and the caller must not delete it.
const MenuEntry* findMenuEntry(const QString& name)
{
    // Goes through the rows from the top and stops at the first match. If two rows had the same
    // name, the later one could not be reached by name, and its children would appear under the
    // earlier one in menuPath, so names must be unique over the whole tree and not just within a
    // menu. The loop variable has to remain a reference: with a copy, the address returned would
    // point to a local that is gone after the return. QLatin1String only wraps the row's
    // characters, so no string is built per row.
    for (const MenuEntry& e : Tree)
        if (name == QLatin1String(e.name))
            return &e;
    // Reached for an unknown name and also for an empty one, since no row has an empty name.
    // menuPath needs the second case to stop at the menu bar. Callers treat the null differently:
    // chooseMenuItem and MenuActions::choose quietly do nothing, while menuCommand and
    // MenuActions::bind end the program, because there a wrong name is a mistake in the wiring.
    return nullptr;
}

// Gives the captions from the menu bar down to the named control, as a user would read them on the
// way there. "SalesByState" becomes "Reports > Sales > Sales By State", and the top-level menu
// "File" is just "File". It works for menus and items alike and tests no permission. An unknown
// name gives an empty string rather than an error, so a caller that needs to tell the two apart
// has to look the name up itself.
QString menuPath(const QString& name)
{
    // Filled from the item upwards but kept in reading order, with the menu bar's caption first.
    QStringList captions;
    // Each turn moves to the row named as parent. For "SalesByState" the rows are "SalesByState",
    // "Sales" and "Reports"; the parent of "Reports" is empty, so the next look-up gives null and
    // the loop ends. A parent name that matches no row would end it in the same way, and the path
    // would merely lack its upper part, with no warning. Rows that named each other as parents
    // would keep the loop running without end, so the parent links must always lead up to a row
    // whose parent is empty.
    for (const MenuEntry* e = findMenuEntry(name); e; e = findMenuEntry(QLatin1String(e->parent))) {
        // An own copy, because the markers are taken out below and the table is constant. Latin-1
        // turns every byte into one character, so a caption with letters outside ASCII, saved in a
        // UTF-8 source, would come out garbled. The doubled ampersand is set aside as the
        // character 1, which no caption uses, before the single ones go: "Update &Weights && Yards
        // On Open Orders" ends as "Update Weights & Yards On Open Orders". Removing the single
        // ones first would lose the ampersand that is meant to show.
        QString caption = QString::fromLatin1(e->caption);
        // "&&" shows an ampersand; a single "&" only marks the access key.
        caption.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        // The climb meets the deepest caption first, so each further one goes in front: "Sales By
        // State", then "Sales" before it, then "Reports" before both. Appending instead would give
        // the path backwards.
        captions.prepend(caption);
    }
    // The separator stands only between captions, so a single caption comes back without one, and
    // an empty list, left when the first look-up found nothing, gives an empty string. The result
    // is text for display: captions can repeat, as "Sales Orders" does on the menu bar and under
    // Reports, so a control is to be identified by its name and not by its caption.
    return captions.join(QStringLiteral(" > "));
}

} // namespace shell
