/*
 * Holds the permission names as string constants, with an array that lists each of them once. A
 * constant reaches HasPermission() directly or through holds() or requirePermission(), and is
 * looked up there among the user's grants by its text. The identifier matters only to the
 * compiler, while the text is shared with the database: rewording it here alone would make the
 * test fail for everyone but administrators. A new permission therefore needs a constant, an entry
 * in All and a Permission row.
 */
#pragma once

// Every permission name the program tests, spelt exactly as the Permission
// rows hold them. Code tests a permission through these constants, so a
// misspelt name fails to compile instead of silently refusing everyone.

namespace perm {

// Each constant is a pointer to a string literal, which lives as long as the program, so holds()
// can keep the pointer without copying the text. The texts stay within Latin-1 because holds()
// converts them with QString::fromLatin1.
inline constexpr auto AvailableInventoryReport = "Available Inventory Report";
// The text has a small "of" where the identifier has a capital, so a text cannot be worked out
// from its identifier.
inline constexpr auto BillOfLadingReport = "Bill of Lading Report";
inline constexpr auto CategoryEntry = "Category Entry";
inline constexpr auto CategoryListingReport = "Category Listing Report";
inline constexpr auto CompanyInfo = "Company Info";
inline constexpr auto CustomerEntry = "Customer Entry";
inline constexpr auto CustomerListingReport = "Customer Listing Report";
// Separate from "Customer Entry": the test compares whole names, so a grant of one does not pass
// the other.
inline constexpr auto CustomerNameChange = "Customer Name Change";
inline constexpr auto CustomerPaymentsReport = "Customer Payments Report";
inline constexpr auto CustomerStatementReport = "Customer Statement Report";
inline constexpr auto CustomerStatusChange = "Customer Status Change";
inline constexpr auto CustomerTypeEntry = "Customer Type Entry";
// Deleting has a name of its own beside "Location Entry", and a user who is not an administrator
// needs a grant for each.
inline constexpr auto DeleteLocation = "Delete Location";
inline constexpr auto DeletePayments = "Delete Payments";
inline constexpr auto DeleteUser = "Delete User";
inline constexpr auto DiscontinuedItemDetailReport = "Discontinued Item Detail Report";
inline constexpr auto InventoryAdjustment = "Inventory Adjustment";
inline constexpr auto InventoryAndOrderStatusReport = "Inventory And Order Status Report";
// The hyphen in "Re-Order" exists only in the text, since an identifier cannot hold one.
inline constexpr auto InventoryReOrderReport = "Inventory Re-Order Report";
inline constexpr auto InventoryRollSplit = "Inventory Roll Split";
inline constexpr auto InvoiceNavigator = "Invoice Navigator";
inline constexpr auto InvoiceReport = "Invoice Report";
inline constexpr auto ItemDetailReport = "Item Detail Report";
// Begins with the whole text of ItemDetailReport but is a separate permission; the lookup uses
// equality and not a prefix, so neither grant covers the other.
inline constexpr auto ItemDetailReportWeightYards = "Item Detail Report - Weight & Yards";
inline constexpr auto ItemEntry = "Item Entry";
inline constexpr auto ItemHistoryNavigator = "Item History Navigator";
inline constexpr auto ItemHistoryReport = "Item History Report";
inline constexpr auto ItemNameChange = "Item Name Change";
inline constexpr auto ItemNavigator = "Item Navigator";
inline constexpr auto ItemPriceListReport = "Item Price List Report";
inline constexpr auto LocationEntry = "Location Entry";
inline constexpr auto LocationListingReport = "Location Listing Report";
inline constexpr auto OpenInvoicesReport = "Open Invoices Report";
inline constexpr auto OrderEntry = "Order Entry";
inline constexpr auto OrderNavigator = "Order Navigator";
inline constexpr auto OrderTypeEntry = "Order Type Entry";
inline constexpr auto PackingSlipReport = "Packing Slip Report";
// "Paymentmethod" is one word with a small m, as is "Shipmethod" below.
inline constexpr auto PaymentmethodEntry = "Paymentmethod Entry";
inline constexpr auto PickTicketReport = "Pick Ticket Report";
// The first part is run together without spaces, unlike "Customer Type Entry".
inline constexpr auto ProductCategoryForContainerEntry = "ProductCategoryForContainer Entry";
inline constexpr auto PurchaseOrderEntry = "Purchase Order Entry";
inline constexpr auto PurchaseOrderNavigator = "Purchase Order Navigator";
inline constexpr auto PurchaseOrderReport = "Purchase Order Report";
inline constexpr auto PurchasingReports = "Purchasing Reports";
inline constexpr auto RebuildInventoryNumbers = "Rebuild Inventory Numbers";
inline constexpr auto ReceivePayment = "Receive Payment";
// This name and the two after it do not end in "Report", unlike "Sales Order Report".
inline constexpr auto SalesByCustomer = "Sales By Customer";
inline constexpr auto SalesByItem = "Sales By Item";
inline constexpr auto SalesByRep = "Sales By Rep";
inline constexpr auto SalesOrderReport = "Sales Order Report";
inline constexpr auto SalesRepListingReport = "Sales Rep Listing Report";
inline constexpr auto SalesReturnReport = "Sales Return Report";
inline constexpr auto SalesTypeListingReport = "Sales Type Listing Report";
inline constexpr auto ShipmentDetailReport = "Shipment Detail Report";
inline constexpr auto ShipmentEntry = "Shipment Entry";
inline constexpr auto ShipmentNavigator = "Shipment Navigator";
inline constexpr auto ShipmethodEntry = "Shipmethod Entry";
inline constexpr auto StateEntry = "State Entry";
inline constexpr auto TermsEntry = "Terms Entry";
inline constexpr auto TermsListingReport = "Terms Listing Report";
inline constexpr auto TerritoryEntry = "Territory Entry";
// "And" is written out here, while the weight and yards report above uses "&".
inline constexpr auto UpdateWeightsAndYardsOnOpenOrders = "Update Weights And Yards On Open Orders";
inline constexpr auto UserEntry = "User Entry";
// The slash is part of the stored name and is dropped from the identifier.
inline constexpr auto UserPrivilegeListingReport = "User/Privilege Listing Report";
inline constexpr auto VendorEntry = "Vendor Entry";
inline constexpr auto VendorListingReport = "Vendor Listing Report";
inline constexpr auto VendorNameChange = "Vendor Name Change";
inline constexpr auto ZoneEntry = "Zone Entry";

// All names, in catalogue order: the Permission table holds one row for each.
inline constexpr const char* All[] = {
    AvailableInventoryReport,
    BillOfLadingReport,
    CategoryEntry,
    CategoryListingReport,
    CompanyInfo,
    CustomerEntry,
    CustomerListingReport,
    CustomerNameChange,
    CustomerPaymentsReport,
    CustomerStatementReport,
    CustomerStatusChange,
    CustomerTypeEntry,
    DeleteLocation,
    DeletePayments,
    DeleteUser,
    DiscontinuedItemDetailReport,
    InventoryAdjustment,
    InventoryAndOrderStatusReport,
    InventoryReOrderReport,
    InventoryRollSplit,
    InvoiceNavigator,
    InvoiceReport,
    ItemDetailReport,
    ItemDetailReportWeightYards,
    ItemEntry,
    ItemHistoryNavigator,
    ItemHistoryReport,
    ItemNameChange,
    ItemNavigator,
    ItemPriceListReport,
    LocationEntry,
    LocationListingReport,
    OpenInvoicesReport,
    OrderEntry,
    OrderNavigator,
    OrderTypeEntry,
    PackingSlipReport,
    PaymentmethodEntry,
    PickTicketReport,
    ProductCategoryForContainerEntry,
    PurchaseOrderEntry,
    PurchaseOrderNavigator,
    PurchaseOrderReport,
    PurchasingReports,
    RebuildInventoryNumbers,
    ReceivePayment,
    SalesByCustomer,
    SalesByItem,
    SalesByRep,
    SalesOrderReport,
    SalesRepListingReport,
    SalesReturnReport,
    SalesTypeListingReport,
    ShipmentDetailReport,
    ShipmentEntry,
    ShipmentNavigator,
    ShipmethodEntry,
    StateEntry,
    TermsEntry,
    TermsListingReport,
    TerritoryEntry,
    UpdateWeightsAndYardsOnOpenOrders,
    UserEntry,
    UserPrivilegeListingReport,
    VendorEntry,
    VendorListingReport,
    VendorNameChange,
    ZoneEntry,
};

} // namespace perm
