#pragma once

#include "platform/core/HandOff.h"
#include "reports/InventoryReports.h"
#include "reports/SalesAnalyses.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The report procedures the report option dialogs run (docs/HANDOFFS.md),
// in their typed forms: an options struct where the procedure has one (its
// start date raised to the user's access date is written back into the
// dialog's struct), all entries as the sentinel texts. Each answers whether
// its report was shown: a report that failed (its error already shown)
// leaves the dialog open. The reports library provides them when the program
// is wired; one not provided says "This report is not available in this
// version.". The dialogs test their permissions themselves.
namespace reportdialogs {

struct AnalysisReports {
    // Sales by customer, rep and item
    std::function<bool(reports::SalesByCustomerOptions&)> ShowSalesByCustomerReport;
    std::function<bool(reports::SalesByCustomerDetailOptions&)> ShowSalesByCustomerDetailReport;
    std::function<bool(reports::SalesByCustomerLocationOptions&)> ShowSalesByCustomerLocationReport;
    std::function<bool(reports::SalesByCustomerStateOptions&)> ShowSalesByCustomerStateReport;
    std::function<bool(reports::SalesByRepOptions&)> ShowSalesByRepReport;
    std::function<bool(reports::SalesByItemOptions&)> ShowSalesByItemReport;
    std::function<bool(reports::SalesByCustomerItemOptions&)> ShowSalesByCustomerItemReport;
    std::function<bool(reports::CustomerTwoPeriodSalesOptions&)> ShowCustomerTwoPeriodSalesReport;
    std::function<bool(reports::SalesByItemOnlyOptions&)> ShowSalesByItemOnlyReport;
    std::function<bool(reports::SalesByStateOptions&)> ShowSalesByStateReport;
    std::function<bool(reports::SalesRepSummaryOptions&)> ShowSalesRepSummaryDetailReport;

    // Orders, periods and categories
    std::function<bool(reports::SalesOrderSummaryOptions&)> ShowSalesOrderSummaryReport;
    std::function<bool(reports::SalesOrderSummaryDetailOptions&)> ShowSalesOrderSummaryDetailReport;
    std::function<bool(const reports::OrdersEnteredByUserOptions&)> ShowOrdersEnteredByUserReport;
    std::function<bool(reports::PrevYearSalesComparisonOptions&)> ShowPrevYearSalesComparisonReport;
    std::function<bool(reports::SalesByCategoryOptions&)> ShowSalesByCategoryReport;
    std::function<bool(reports::SalesByCategoryAndCustomerOptions&)> ShowSalesByCategoryAndCustomerReport;
    std::function<bool(const reports::ItemSalesSummaryOptions&)> ShowItemSalesSummaryReport;
    std::function<bool(reports::PromiseDateOptions&)> ShowPromiseDateReport;

    // Stock
    std::function<bool(const QStringList& locations, bool includeZero, bool byName, bool activeOnly)>
        ShowAvailableInventoryReport;
    std::function<bool(const reports::AvailableInventoryAsOfOptions&)> ShowAvailableInventoryAsOfReport;
    std::function<bool(const QString& location)> ShowReorderReport;
    std::function<bool(const reports::InventoryAndOrderStatusOptions&)> ShowInventoryAndOrderStatusReport;
    std::function<bool(const QString& customerName, int customerId, const QString& location)>
        ShowCustomerAvailableInventoryReport;

    // Items and shipments
    std::function<bool(const reports::ItemHistoryOptions&)> ShowItemHistoryReport;
    std::function<bool(const QList<int>& itemIds)> ShowItemPriceListReport;
    std::function<bool(const reports::ItemContinuityOptions&)> ShowItemContinuityByItemReport;
    std::function<bool(const reports::ItemContinuityOptions&)> ShowItemContinuityByCustomerReport;
    std::function<bool(const QString& vendor, bool activeOnly, bool sortByVendor)> ShowItemVendorReport;
    std::function<bool(reports::ShipmentDetailOptions&)> ShowShipmentDetailReport;
    std::function<bool(const reports::ShippingReportOptions&)> ShowShippingReport;
    std::function<bool(reports::ItemOrderShipDetailOptions&)> ShowItemOrderShipDetailReport;
};
inline handoff::Slot<AnalysisReports> analysisReports{handoff::Kind::Report};

} // namespace reportdialogs
