#pragma once

#include "platform/db/Dialect.h"
#include "reports/SalesFilter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The sales analyses: invoiced sales by customer, rep, item, state and
// category, the returns, an item's open orders, the order and shipping
// analyses and the rep and order summaries. Each shows its report in the report
// viewer window. The option dialogs fill one options struct per procedure
// (names and sentinels as the dialogs' lists show them) and pass it by
// reference: a start date earlier than the user's access date is raised to
// it in the caller's struct, and the report prints the raised date. The
// customer types are the names chosen, none for every type; an empty search
// keeps every item name; an empty order type keeps every type.
namespace reports {

// By customer (summary or, with the dialog's "Include Line Item Details",
// each invoice's shipped lines).
struct SalesByCustomerOptions {
    QString customer = AllCustomers;
    QString location = AllLocations; // where the invoice's shipment left from
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString search;
    QString orderType;
};
using SalesByCustomerDetailOptions = SalesByCustomerOptions;

void ShowSalesByCustomerReport(SalesByCustomerOptions& options);
void ShowSalesByCustomerDetailReport(SalesByCustomerDetailOptions& options);

// By the customer's state, then the customer.
struct SalesByCustomerStateOptions {
    QString customer = AllCustomers;
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString search;
};
void ShowSalesByCustomerStateReport(SalesByCustomerStateOptions& options);

// By customer and the location each shipment left from; `summaryOnly`
// prints one line per location.
struct SalesByCustomerLocationOptions {
    QString customer = AllCustomers;
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString search;
    QString orderType;
    bool summaryOnly = false;
};
void ShowSalesByCustomerLocationReport(SalesByCustomerLocationOptions& options);

// By the order's sales rep (0: every rep, invoices without one first). On
// accrual basis an invoice counts by its date, on cash basis by payments
// entered in the period; `summary` totals per rep and customer; `hideCost`
// leaves the cost figures out.
struct SalesByRepOptions {
    int repId = 0;
    QDate fromDate;
    QDate toDate;
    bool cashBasis = false;
    QStringList customerTypes;
    bool summary = false;
    QString search;
    QString state = AllStates; // the order's bill-to state
    QString orderType;
    bool hideCost = false;
};
void ShowSalesByRepReport(SalesByRepOptions& options);

// The returned lines (negative shipped quantities) of the period.
struct SalesReturnOptions {
    QString customer = AllCustomers;
    QString vendor = AllVendors; // the item's vendor
    QDate fromDate;
    QDate toDate;
};
void ShowSalesReturnReport(SalesReturnOptions& options);

// The item's order lines not yet fully shipped (void orders and orders
// before the user's access date left out), the item's name in the heading.
void PrintItemOpenOrders(int itemId, const QString& itemName);

// Invoiced sales lines by item ("Group By Item") or by customer, then item
// ("Group By Customer"): the same rows in two orders.
struct SalesByItemOptions {
    QString item = AllItems;
    QString customer = AllCustomers;
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString search;
    QString orderType;
};
using SalesByCustomerItemOptions = SalesByItemOptions;

void ShowSalesByItemReport(SalesByItemOptions& options);
void ShowSalesByCustomerItemReport(SalesByCustomerItemOptions& options);
// Their statement, for options whose start is already clamped (the
// benchmark runs it bare).
db::BoundStatement salesByItemStatement(const db::Dialect& engine, const SalesByItemOptions& options, bool byCustomer);

// Each customer, bill-to state and the customer's rep with the ordered and
// shipped quantities and sales of two periods side by side.
struct CustomerTwoPeriodSalesOptions {
    QString item = AllItems;
    QString customer = AllCustomers;
    QString location = AllLocations;
    QDate fromDate1;
    QDate toDate1;
    QStringList customerTypes;
    QString search;
    QString orderType;
    QDate fromDate2;
    QDate toDate2;
};
void ShowCustomerTwoPeriodSalesReport(CustomerTwoPeriodSalesOptions& options);

// The invoiced sales lines of one bill-to state, by customer.
struct SalesByStateOptions {
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QString state;
    QString search;
};
void ShowSalesByStateReport(SalesByStateOptions& options);

// Every item whose name matches, with what was shipped on invoices and
// ordered on orders of the period; `hideZero` leaves out items with neither.
struct SalesByItemOnlyOptions {
    QString item = AllItems;
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QString search;
    QStringList customerTypes;
    bool hideZero = false;
};
void ShowSalesByItemOnlyReport(SalesByItemOnlyOptions& options);

// ---- Orders and shipments

// The orders dated in the period (of any status), by the user who entered them.
struct OrdersEnteredByUserOptions {
    QDate fromDate; // not limited by the access date
    QDate toDate;
};
void ShowOrdersEnteredByUserReport(const OrdersEnteredByUserOptions& options);

// The shipment lines of the period beside their ordered yards, with the shipment's invoice.
struct ShippingReportOptions {
    QString customer = AllCustomers;
    QDate fromDate; // ship dates; not limited by the access date
    QDate toDate;
    QString orderType = AllTypes;
};
void ShowShippingReport(const ShippingReportOptions& options);

// The order lines promised in the period, each once per shipment of it (or
// once with 0 shipped), with the line's item's description and vendor.
struct PromiseDateOptions {
    QString item = AllItems; // kept when the line's item name holds it
    QString customer = AllCustomers;
    QString location = AllLocations; // the order's
    QDate fromDate;
    QDate toDate;
    QString search; // part of the line's item name
};
void ShowPromiseDateReport(PromiseDateOptions& options);

// Ordered against shipped yards per stock line of the orders dated in the
// period that have shipped, and of the open ones that have not; `detail`
// shows each line, else each order's totals.
struct ItemOrderShipDetailOptions {
    QString customer = AllCustomers;
    QString location = AllLocations; // the order's
    QDate fromDate;
    QDate toDate;
    bool detail = false;
};
void ShowItemOrderShipDetailReport(ItemOrderShipDetailOptions& options);

// ---- Period and category sales

// Yards and dollars shipped on the invoices of the current period beside
// those of the previous one, per rep, customer, type, ship-to state, sales
// type and item; `details` lists those, else one line per customer. An
// invoice dated in both periods counts in both. The search keeps whole
// shipments with a matching line.
struct PrevYearSalesComparisonOptions {
    QString customer = AllCustomers;
    QString location = AllLocations; // where the invoice's shipment left from
    QStringList customerTypes;
    QString search;
    QString orderType;
    QDate fromDate; // the current period
    QDate toDate;
    QDate previousFromDate;
    QDate previousToDate;
    bool details = false;
};
void ShowPrevYearSalesComparisonReport(PrevYearSalesComparisonOptions& options);

// The chosen items with the yards shipped from the location to the chosen
// customers in the period, beside their stock figures there. An empty
// choice says "You must select an Item, Customer, and Location." and runs
// nothing.
struct ItemSalesSummaryOptions {
    QList<int> itemIds;
    QStringList customers;
    QString location;
    QDate fromDate; // ship dates; not limited by the access date
    QDate toDate;
};
void ShowItemSalesSummaryReport(const ItemSalesSummaryOptions& options);

// The invoiced lines of the chosen categories (none: the items without a
// category), whose category also holds the search text.
struct SalesByCategoryAndCustomerOptions {
    QStringList categories;
    QString customer = AllCustomers;
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString search; // part of the category
    QString orderType;
};
void ShowSalesByCategoryAndCustomerReport(SalesByCategoryAndCustomerOptions& options);

// Every item whose category holds the search text, with the yards, cost
// and price of its lines invoiced in the period (0 without).
struct SalesByCategoryOptions {
    QString location = AllLocations;
    QDate fromDate;
    QDate toDate;
    QString search; // part of the category
};
void ShowSalesByCategoryReport(SalesByCategoryOptions& options);

// ---- Rep and order summaries

// Each rep's open and partially shipped orders, whatever their date, and
// every order dated in the period, with their lines; orders without a rep first.
struct SalesRepSummaryOptions {
    int repId = 0; // the order's sales rep ([User].ID); 0: every rep
    QDate fromDate; // raising it narrows only the dated orders
    QDate toDate;
};
void ShowSalesRepSummaryDetailReport(SalesRepSummaryOptions& options);

// The orders dated in the period (`openOnly`: only those still "Open"),
// with their lines or one line each.
struct SalesOrderSummaryOptions {
    bool openOnly = false;
    QDate fromDate;
    QDate toDate;
    QStringList customerTypes;
    QString orderType;
};
using SalesOrderSummaryDetailOptions = SalesOrderSummaryOptions;

void ShowSalesOrderSummaryDetailReport(SalesOrderSummaryDetailOptions& options);
void ShowSalesOrderSummaryReport(SalesOrderSummaryOptions& options);

} // namespace reports
