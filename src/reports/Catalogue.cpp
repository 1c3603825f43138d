/*
 * Holds the fixed table of report procedures and answers questions from it: which procedure has a
 * name, which layouts are stored, and which company header a layout carries. The table is the
 * source for the rest: the layout list is collected from it with a few additions, and the header
 * choice checks a name against that list. The tables and lists are built on first use and not
 * changed afterwards, so the functions can be called in any order.
 */
#include "reports/Catalogue.h"

#include "shell/PermissionNames.h"

#include <stdexcept>

namespace reports {

namespace {

// Keeps the table's rows short: a row without flags or permission leaves them out and gets 0 and
// an empty permission. Nothing is checked here, so a row that sets OwnPermission must also name
// its permission, as the rows below do.
Procedure entry(const char* name, QStringList layouts, unsigned flags = 0, const char* permission = "")
{
    return Procedure{QString::fromLatin1(name), std::move(layouts), flags, QString::fromUtf8(permission)};
}

} // namespace

const std::vector<Procedure>& catalogue()
{
    // Built once, at the first call, and kept until the program ends, so references into it stay
    // valid for callers. Flags are combined as bits: ClampStart | HideCosts is 2 | 16 = 18, and
    // has(HideCosts) finds the 16 in it. Procedure names must be unique, because a search by name
    // stops at the first match.
    static const std::vector<Procedure> all = {
        entry("ShowRollInventoryByVendorReport", {"crptRollInventoryByVendorReport"}),
        entry("ShowOrdersEnteredByUserReport", {"crptOrdersEnteredByUserReport"}),
        entry("ShowPrevYearSalesComparisonReport", {"crptPrevYearSalesComparisonReport"}, ClampStart),
        entry("ShowPurchasingReport", {"crptPurchasingReport"}),
        entry("ShowShippingReport", {"crptShippingReport"}),
        entry("ShowCustomerAvailableInventoryReport", {"crptCustomerAvailInv"}, WritesRows),
        entry("ShowPromiseDateReport", {"crptPromiseDateReport"}, ClampStart),
        entry("ShowItemOrderShipDetailReport", {"crptItemOrderShipDetailReport"}, ClampStart),
        entry("ShowVendorPurchasesReport", {"crptVendorPurchasesReport"}),
        entry("ShowOpenPOReport", {"crptOpenPOReport"}),
        entry("ShowItemContinuityByCustomerReport", {"crptItemContinuityByCustomerReport"}),
        entry("ShowItemContinuityByItemReport", {"crptItemContinuityByItemReport"}),
        entry("ShowItemSalesSummaryReport", {"crptItemSalesSummaryReport"}),
        entry("ShowSalesByCategoryAndCustomerReport", {"crptSalesByCategoryAndCustomer"}, ClampStart | HideCosts),
        entry("ShowSalesByCategoryReport", {"crptSalesByCategory"}, ClampStart | HideCosts),
        entry("ShowInventoryAndOrderStatusReport", {"crptInventoryAndOrderStatusReport"}, LongTimeout | WritesRows | NoHourglass),
        entry("ShowCustomerPaymentsReport", {"crptCustomerPaymentsReport"}, ClampStart | NoHourglass),
        entry("ShowItemHistoryReport", {"crptItemHistoryReport"}, NoHourglass),
        entry("PrintOrderNavigatorList", {"crptSalesOrderNavReport"}, ClampStart),
        entry("PrintOrderNavigatorShortList", {"crptSalesOrderNavShortReport"}, ClampStart),
        entry("PrintShipmentNavigatorList", {"crptShipmentNavReport"}, ClampStart),
        entry("PrintShipmentNavigatorShortList", {"crptShipmentNavShortReport"}, ClampStart),
        entry("ShowShipmentDetailReport", {"crptShipmentDetailReport"}, ClampStart),
        entry("ShowReorderReport", {"crptReorderReport"}),
        entry("ShowOpenInvoicesReport", {"crptOpenInvoices"}),
        entry("ShowOpenInvoicesByRepReport", {"crptOpenInvoicesByRep"}),
        entry("PrintPurchaseOrder", {"crptPurchaseOrderReport"}, OwnPermission | HideCosts | Document, perm::PurchaseOrderReport),
        entry("PrintPurchaseOrderReceipt", {"crptPurchaseOrderReceiptReport"}, OwnPermission | HideCosts | Document,
              perm::PurchaseOrderReport),
        entry("ShowItemPriceListReport", {"crptItemListing"}),
        entry("ShowAvailableInventoryReport", {"crptAvailableInventoryReport"}, HideCosts),
        entry("ShowAvailableInventoryAsOfReport", {"crptAvailableInventoryAsOfReport"}, HideCosts),
        entry("ShowItemVendorReport", {"crptItemVendorReport"}),
        entry("ShowItemDetailReport", {"crptItemDetailReport"}),
        entry("ShowDiscontinuedItemDetailReport", {"crptDiscontinuedItemDetailReport"}),
        entry("ShowItemDetailReport2", {"crptItemDetailReport2"}),
        entry("PrintSalesOrder", {"crptSalesOrderReport"}, Document),
        entry("PrintPickTicket", {"crptPickTicketReport"}, Document | WritesRows),
        entry("PrintPickTicketLines", {"crptPickTicketReport"}, Document | WritesRows),
        entry("PrintSalesOrderBackOrder", {"crptSalesOrderBOReport"}),
        entry("PrintCustomerStatements", {"crptCustomerStatements"}, ClampStart | WritesRows),
        entry("PrintInvoice", {"crptInvoiceReport"}, Document | WritesRows),
        entry("PrintPackingSlip", {"crptPackingSlipReport"}, Document),
        entry("PrintBillOfLading", {"crptBOLReport"}, Document),
        entry("ShowCustomerContactReport", {"crptCustomerContact"}, OwnPermission, perm::CustomerListingReport),
        entry("ShowCustomerListingReport", {"crptCustomerListing"}, OwnPermission, perm::CustomerListingReport),
        entry("ShowVendorListingReport", {"crptVendorListing"}, OwnPermission, perm::VendorListingReport),
        entry("ShowSalesRepListingReport", {"crptSalesRepListing"}, OwnPermission, perm::SalesRepListingReport),
        entry("ShowCategoryListingReport", {"crptCategoryListing"}, OwnPermission, perm::CategoryListingReport),
        entry("ShowLocationListingReport", {"crptLocationListing"}, OwnPermission, perm::LocationListingReport),
        entry("ShowTermsListingReport", {"crptTermsListing"}, OwnPermission, perm::TermsListingReport),
        entry("ShowSalesTypeListingReport", {"crptSalesTypeListing"}, OwnPermission, perm::SalesTypeListingReport),
        entry("ShowUserPrivilegeReport", {"crptUserPrivilegeList"}, OwnPermission, perm::UserPrivilegeListingReport),
        entry("ShowSalesByCustomerReport", {"crptSalesByCustomer"}, ClampStart | LongTimeout),
        entry("ShowSalesByCustomerStateReport", {"crptSalesByCustomerState"}, ClampStart | LongTimeout),
        entry("PrintItemOpenOrders", {"crptItemNavSOReport"}),
        entry("ShowSalesByCustomerDetailReport", {"crptSalesByCustomerDetail"}, ClampStart | LongTimeout),
        entry("ShowSalesReturnReport", {"crptSalesReturnDetail"}, ClampStart),
        entry("ShowSalesByCustomerLocationReport", {"crptSalesByCustomerLocation"}, ClampStart | LongTimeout),
        entry("ShowSalesByRepReport", {"crptSalesByRep", "crptSalesByRepSummary"}, ClampStart | LongTimeout),
        entry("ShowSalesByItemReport", {"crptSalesByItem"}, ClampStart | HideCosts),
        entry("ShowSalesByCustomerItemReport", {"crptSalesByItem2"}, ClampStart | HideCosts),
        entry("ShowCustomerTwoPeriodSalesReport", {"crptSalesByItem3"}, ClampStart),
        entry("ShowSalesByStateReport", {"crptSalesByState"}, ClampStart | HideCosts),
        entry("ShowSalesByItemOnlyReport", {"crptSalesByItemOnly"}, ClampStart | HideCosts),
        entry("ShowSalesRepSummaryDetailReport", {"crptSalesRepSummaryReportDetail"}, ClampStart),
        entry("ShowSalesOrderSummaryDetailReport", {"crptSalesOrderSummaryReportDetail"}, ClampStart),
        entry("ShowSalesOrderSummaryReport", {"crptSalesOrderSummaryReport"}, ClampStart),
    };
    return all;
}

const Procedure& procedure(const QString& name)
{
    // Compares whole names, letter case included. The reference returned points into the static
    // table, so the caller neither owns it nor has to copy it.
    for (const Procedure& p : catalogue())
        if (p.name == name)
            return p;
    // An unknown name counts as a mistake in the calling code; there is no empty procedure for
    // callers to test for.
    throw std::logic_error("no report procedure " + name.toStdString() + " in the catalogue");
}

report::HeaderKind companyHeaderOf(const QString& layout)
{
    // Names are matched whole, which is why crptOpenInvoices and crptOpenInvoicesByRep each need
    // their own place.
    static const QStringList threeLines{
        "crptCustomerAvailInv",     "crptInventoryAndOrderStatusReport", "crptSalesOrderNavReport",
        "crptSalesOrderNavShortReport", "crptShipmentNavReport",      "crptShipmentNavShortReport",
        "crptShipmentDetailReport", "crptOpenInvoices",                  "crptOpenInvoicesByRep"};
    static const QStringList none{
        "crptPurchaseOrderReport", "crptPurchaseOrderReceiptReport", "crptItemListing", "crptSalesOrderReport",
        "crptPickTicketReport",    "crptSalesOrderBOReport",         "crptCustomerStatements", "crptInvoiceReport",
        "crptPackingSlipReport",   "crptBOLReport",                  "crptZuroveAvailInv", "crptZuroveOrderStatus"};
    if (threeLines.contains(layout))
        return report::HeaderKind::ThreeLines;
    // The second test catches names that are not stored layouts at all; without it a misspelt name
    // would fall through to the four-line header.
    if (none.contains(layout) || !storedLayouts().contains(layout))
        return report::HeaderKind::None;
    // What remains is each stored layout in neither list, such as crptSalesByRep. A layout newly
    // added to the catalogue therefore gets four lines unless it is also entered in one of the
    // lists above.
    return report::HeaderKind::FourLines;
}

QStringList storedLayouts()
{
    // The lambda runs once, when the static is first initialised; later calls return a copy of the
    // finished list, which Qt shares until someone changes it.
    static const QStringList all = [] {
        QStringList names;
        // Goes through the table in order and takes a layout when it first appears. The check for
        // duplicates matters because procedures can share one: PrintPickTicket and
        // PrintPickTicketLines both bind crptPickTicketReport, which is listed once.
        for (const Procedure& p : catalogue())
            for (const QString& l : p.layouts)
                if (!names.contains(l))
                    names << l;
        // These layouts belong to no catalogue row, so they are added by hand. They skip the
        // duplicate check: if a procedure came to bind one of them, it would have to go from here
        // or be listed twice.
        names << QStringLiteral("crptZuroveAvailInv") << QStringLiteral("crptZuroveOrderStatus")
              << QStringLiteral("crptSalesByRepRedacted");
        return names;
    }();
    return all;
}

} // namespace reports
