#pragma once

#include "reports/SalesFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The sales analyses: invoiced sales by customer, rep, item and state, the
// returns, and an item's open orders. Each shows its report in the report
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
db::BoundStatement salesByItemStatement(const SalesByItemOptions& options, bool byCustomer);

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

} // namespace reports
