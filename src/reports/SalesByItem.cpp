// Invoiced sales lines by item or by customer and item, and the two-period
// customer summary.
#include "platform/db/Connection.h"
#include "platform/format/Dates.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using db::BoundStatement;
using namespace sales;

// Runs both item reports. The procedure picks the report and byCustomer only the sort order, so
// the two arguments have to agree: a report grouped by customer needs rows sorted by customer
// first.
void salesByItem(const char* procedure, SalesByItemOptions& o, bool byCustomer)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // The statement takes the options as const and cannot raise the date itself, so the clamp
        // has to come before it.
        f.clampStart(o.fromDate);
        const BoundStatement sql = salesByItemStatement(shell::AppState.db().dialect(), o, byCustomer);
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

} // namespace

db::BoundStatement salesByItemStatement(const db::Dialect& d, const SalesByItemOptions& o, bool byCustomer)
{
    // Both procedures have the same forms of the clauses.
    const SalesFilter filter(u"ShowSalesByItemReport"_s);
    // The types are looked up through the order's customer, while the customer condition below
    // tests the name on the invoice. With no location or no types chosen, the matching join is
    // left out.
    BoundStatement sql{u"SELECT Invoice.Customer, Orders.BillToState, ShipmentItems.Item, ShipmentItems.ItemName, "
                       "Item.Description, Item.Vendor, "_s
                           + invoicedLineFigures() + u", OrderItems.Quantity AS OrderQty, Orders.OrderNumber"_s
                           + QLatin1String(InvoicedLines) + QLatin1String(InvoicedItems) + filter.locationJoin(o.location) + filter.customerJoin(u"Orders.Customer"_s, o.customerTypes),
                       {}};
    // The chosen item must equal the line's item name and the search must be part of it, and both
    // apply: item "Linen" with search "Silk" finds nothing. An empty search still leaves out lines
    // without an item name.
    sql += where(db::allOf({SalesFilter::customer(o.customer), filter.customerTypes(o.customerTypes),
                            SalesFilter::equals(u"ShipmentItems.ItemName"_s, o.item, AllItems),
                            SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.location(o.location),
                            condition(InvoiceShipmentLine), filter.itemName(o.search), filter.orderType(o.orderType)}));
    // By the names folded once a row, as the statements report orders: the
    // case-blind columns themselves would fold both names at every comparison
    // on PostgreSQL. The order is the same on both engines.
    sql += u" ORDER BY "_s
        + (byCustomer ? d.lowerForOrder(u"Invoice.Customer"_s) + u" NULLS FIRST, "_s : QString())
        + d.lowerForOrder(u"ShipmentItems.ItemName"_s)
        + u" NULLS FIRST, Invoice.InvoiceDate, Invoice.ID, OrderItems.ItemNumber"_s;
    return sql;
}

void ShowSalesByItemReport(SalesByItemOptions& options)
{
    salesByItem("ShowSalesByItemReport", options, false);
}

void ShowSalesByCustomerItemReport(SalesByCustomerItemOptions& options)
{
    salesByItem("ShowSalesByCustomerItemReport", options, true);
}

// Gives one row per customer, bill-to state and rep, so a customer billed in two states has two
// rows. The period tests stand inside the sums, which lets one pass over the lines fill both sets
// of columns.
void ShowCustomerTwoPeriodSalesReport(CustomerTwoPeriodSalesOptions& o)
{
    ReportFrame(u"ShowCustomerTwoPeriodSalesReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate1);
        // Each start is raised on its own. A second period that ends before the access date
        // becomes empty: March to April 2023 with an access date of 1 January 2024 starts after
        // its end, and no invoice date fits.
        f.clampStart(o.fromDate2);
        const SalesFilter filter(f.procedure().name);
        // An invoice dated in both periods counts in both. The ordered
        // quantity counts once per shipment line, as the line rows do.
        BoundStatement sql = BoundStatement{u"SELECT Invoice.Customer, Orders.BillToState, \"user\".Name AS Rep, "_s, {}}
            + periodSum(o.fromDate1, o.toDate1, u"OrderItems.Quantity"_s, "OrderQty1") + u", "_s
            + periodSum(o.fromDate1, o.toDate1, u"ShipmentItems.Qty"_s, "QtyShipped1") + u", "_s
            + periodSum(o.fromDate1, o.toDate1, shippedAmount(u"OrderItems.PriceEach"_s), "PriceExt1") + u", "_s
            + periodSum(o.fromDate2, o.toDate2, u"OrderItems.Quantity"_s, "OrderQty2") + u", "_s
            + periodSum(o.fromDate2, o.toDate2, u"ShipmentItems.Qty"_s, "QtyShipped2") + u", "_s
            + periodSum(o.fromDate2, o.toDate2, shippedAmount(u"OrderItems.PriceEach"_s), "PriceExt2")
            + QLatin1String(InvoicedLines) + SalesFilter::shipmentJoin()
            + u" LEFT JOIN Customer ON Orders.Customer = Customer.Name LEFT JOIN \"user\" ON Customer.SalesRep = \"user\".ID"_s;
        // AND binds tighter than OR, so the outer brackets keep the two periods one condition
        // beside the others. With January to June and April to September, an invoice of 10 May
        // passes both tests but its lines come through once, and the sums then assign them.
        const BoundStatement periods = u"(("_s + SalesFilter::invoiceDates(o.fromDate1, o.toDate1) + u") OR ("_s
            + SalesFilter::invoiceDates(o.fromDate2, o.toDate2) + u"))"_s;
        // Shipment and Customer are already joined above, Customer for the rep, so the location
        // and type conditions need no optional join here.
        sql += where(db::allOf({periods, condition(InvoiceShipmentLine), SalesFilter::equals(u"ShipmentItems.ItemName"_s, o.item, AllItems),
                                SalesFilter::customer(o.customer), filter.location(o.location),
                                filter.customerTypes(o.customerTypes), filter.orderType(o.orderType), filter.itemName(o.search)}));
        // Every selected column that is not a sum has to be grouped. Rows without a state or a rep
        // form groups of their own, sorted first.
        sql += u" GROUP BY Invoice.Customer, Orders.BillToState, \"user\".Name"
               " ORDER BY Invoice.Customer, Orders.BillToState NULLS FIRST, \"user\".Name NULLS FIRST"_s;

        auto r = f.open(sql.sql, sql.values);
        // Each of the two heading fields holds a whole period, the first txtFromDate and the
        // second txtToDate, which is why setPeriod(), made for a single period, is not used.
        r->setText(u"txtFromDate"_s, format::shortDate(o.fromDate1) + u" - "_s + format::shortDate(o.toDate1));
        r->setText(u"txtToDate"_s, format::shortDate(o.fromDate2) + u" - "_s + format::shortDate(o.toDate2));
        f.output(std::move(r));
    });
}

} // namespace reports
