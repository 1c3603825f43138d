// The period and category sales analyses: the previous-year comparison,
// the item sales summary, and the sales by category (and customer).
#include "platform/db/Connection.h"
#include "platform/format/Dates.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

// Compares two periods in one pass over the invoices: the WHERE keeps invoices of either period,
// and the four sums each count only their own. The previous period is a separate pair of dates
// from the options and is not worked out from the current one.
void ShowPrevYearSalesComparisonReport(PrevYearSalesComparisonOptions& o)
{
    ReportFrame(u"ShowPrevYearSalesComparisonReport"_s).run([&](ReportFrame& f) {
        // Both start dates are settled first because each is used twice below, in the sums and in
        // the WHERE. The two uses have to agree, or rows could be kept that no sum counts.
        f.clampStart(o.fromDate);
        f.clampStart(o.previousFromDate);
        const SalesFilter filter(f.procedure().name);
        // Dollars are the shipped yards at the order line's price: a line
        // without an order line adds yards only.
        BoundStatement sql = BoundStatement{u"SELECT \"user\".Name AS SalesRep, Invoice.Customer, Customer.CustomerType, "
                                            "Orders.ShipToState, Orders.SalesType, ShipmentItems.ItemName, "_s,
                                            {}}
            + periodSum(o.fromDate, o.toDate, u"ShipmentItems.Qty"_s, "CurrentYearQty") + u", "_s
            + periodSum(o.fromDate, o.toDate, shippedAmount(u"OrderItems.PriceEach"_s), "CurrentYearDollars") + u", "_s
            + periodSum(o.previousFromDate, o.previousToDate, u"ShipmentItems.Qty"_s, "PreviousYearQty") + u", "_s
            + periodSum(o.previousFromDate, o.previousToDate, shippedAmount(u"OrderItems.PriceEach"_s), "PreviousYearDollars")
            + u" FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID"
              " LEFT JOIN Customer ON Invoice.Customer = Customer.Name"_s
            + SalesFilter::shipmentJoin()
            + u" LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID"
              " LEFT JOIN OrderItems ON Shipment.OrderID = OrderItems.OrderID AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber"_s;
        // An invoice dated in both periods counts in both.
        const BoundStatement periods = u"(("_s + SalesFilter::invoiceDates(o.fromDate, o.toDate) + u") OR ("_s
            + SalesFilter::invoiceDates(o.previousFromDate, o.previousToDate) + u"))"_s;
        // With periods of January to March 2024 and January to March 2023, an invoice of 10
        // February 2023 is kept by the second half and adds only to the PreviousYear columns. A
        // customer who bought only in the previous period therefore still has a row.
        sql += where(db::allOf({periods, filter.customerTypes(o.customerTypes), filter.location(o.location),
                                SalesFilter::customer(o.customer), filter.itemName(o.search), filter.orderType(o.orderType)}));
        // These are the selected columns that are not sums, so a plain column added to the SELECT
        // must be added here as well. Shipments that agree in all six fall into one row: 10 and 15
        // yards of one item give a quantity of 25.
        const QString keys = u"\"user\".Name, Invoice.Customer, Customer.CustomerType, Orders.ShipToState, Orders.SalesType, "
                             "ShipmentItems.ItemName"_s;
        sql += u" GROUP BY "_s + keys
            + u" ORDER BY \"user\".Name NULLS FIRST, Invoice.Customer NULLS FIRST, Customer.CustomerType NULLS FIRST, "
              "Orders.ShipToState NULLS FIRST, Orders.SalesType NULLS FIRST, ShipmentItems.ItemName NULLS FIRST"_s;

        auto r = f.open(sql.sql, sql.values);
        // Only the current period is written here, as one text, in place of the setPeriod call the
        // other reports in this namespace use.
        r->setText(u"txtPeriod"_s, format::shortDate(o.fromDate) + u" to "_s + format::shortDate(o.toDate));
        // The detail lines with their two headings, or one line per customer.
        r->suppressSection(u"Section10"_s, !o.details);
        for (const QString& heading : {u"hdrGroupBy"_s, u"hdrItemName"_s})
            r->suppressObject(heading, !o.details);
        // Takes the opposite flag to Section10, so exactly one of the two sections is shown.
        r->suppressSection(u"Section1"_s, o.details);
        f.output(std::move(r));
    });
}

// Lists each chosen item with its stock at one location and the yards shipped from there to the
// chosen customers in the period. An item with no shipments or no stock row stays in the list with
// zeros, because both subqueries are left joined.
void ShowItemSalesSummaryReport(const ItemSalesSummaryOptions& o)
{
    // All three choices are needed: the items and customers fill IN lists that may not be empty,
    // and the location limits both the stock and the shipments.
    if (o.itemIds.isEmpty() || o.customers.isEmpty() || o.location.isEmpty()) {
        ui::Messages::exclamation(u"You must select an Item, Customer, and Location."_s, u"Invalid Selection"_s);
        return;
    }
    ReportFrame(u"ShowItemSalesSummaryReport"_s).run([&](ReportFrame& f) {
        const QString location = db::nameKey(o.location);
        // The pieces are joined in the order of their markers: stock location, ship dates,
        // shipment location, customers, items. Moving a subquery means moving its values too.
        // Shipments are added up per item before the join, so an item shipped as 25 and 15 yards
        // shows 40 beside its stock quantity, without repeating the stock row for each shipment.
        const BoundStatement sql =
            BoundStatement{u"SELECT Item.ID, Item.Name, ROUND(COALESCE(Sold.Shipped, 0), 2) AS Shipped, "
                           "ROUND(COALESCE(Stock.Quantity, 0), 2) AS Quantity, COALESCE(Stock.OnOrder, 0) AS OnOrder, "
                           "COALESCE(Stock.SpokenFor, 0) AS SpokenFor FROM Item "
                           "LEFT JOIN (SELECT Item, OnOrder, SpokenFor, Quantity FROM ItemLocation WHERE Location = ?) Stock "
                           "ON Item.ID = Stock.Item "
                           "LEFT JOIN (SELECT ShipmentItems.Item, SUM(ShipmentItems.Qty) AS Shipped FROM ShipmentItems "
                           "JOIN Shipment ON ShipmentItems.ShipmentID = Shipment.ID WHERE "_s,
                           {location}}
            + db::allOf({SalesFilter::dateRange(u"Shipment.ShipDate"_s, o.fromDate, o.toDate),
                         {u"Shipment.Location = ?"_s, {location}},
                         {u"Shipment.Customer IN (%1)"_s.arg(placeholders(o.customers.size())), boundList(o.customers)}})
            + BoundStatement{u" GROUP BY ShipmentItems.Item) Sold ON Item.ID = Sold.Item WHERE Item.ID IN (%1) ORDER BY Item.Name"_s.arg(
                                 placeholders(o.itemIds.size())),
                             boundList(o.itemIds)};
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

// Lists the invoiced lines one by one, without grouping, so the same item comes back for each line
// it was invoiced on.
void ShowSalesByCategoryAndCustomerReport(SalesByCategoryAndCustomerOptions& o)
{
    ReportFrame(u"ShowSalesByCategoryAndCustomerReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // No category chosen keeps the items whose category is empty.
        const BoundStatement categories = o.categories.isEmpty()
            ? condition("Item.Category IN ('')")
            : BoundStatement{u"Item.Category IN (%1)"_s.arg(placeholders(o.categories.size())), boundList(o.categories)};
        // The joins for location and customer types must be in the text before the WHERE, and they
        // are given the same options as the matching conditions below. Change an option in one
        // place and the other has to follow.
        BoundStatement sql{u"SELECT Invoice.Customer, Orders.BillToState, ShipmentItems.Item, ShipmentItems.ItemName, "
                           "Item.Description, Item.Category, Item.Vendor, "_s
                               + invoicedLineFigures() + u", Orders.OrderNumber"_s + QLatin1String(InvoicedLines)
                               + QLatin1String(InvoicedItems) + filter.locationJoin(o.location) + filter.customerJoin(u"Orders.Customer"_s, o.customerTypes),
                           {}};
        sql += where(db::allOf({SalesFilter::customer(o.customer), filter.customerTypes(o.customerTypes),
                                categories,
                                SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.location(o.location),
                                condition(InvoiceShipmentLine), filter.itemName(o.search), filter.orderType(o.orderType)}));
        // Category and item name lead the sort, which keeps the lines of an item together; within
        // an item they follow the invoice date, then the invoice and the order line.
        sql += u" ORDER BY Item.Category, ShipmentItems.ItemName, Invoice.InvoiceDate, Invoice.ID, OrderItems.ItemNumber"_s;
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

// Lists every item that passes the name search, sold or not, with its yards, cost and price totals
// for the period.
void ShowSalesByCategoryReport(SalesByCategoryOptions& o)
{
    ReportFrame(u"ShowSalesByCategoryReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // Per item, its lines invoiced in the period, each matched to the
        // invoice of its own shipment.
        const BoundStatement sold =
            u"SELECT Item.ID, SUM(ShipmentItems.Qty) AS QtyShipped, SUM(%1) AS CostExt, SUM(%2) AS PriceExt "
            "FROM Item JOIN ShipmentItems ON ShipmentItems.Item = Item.ID "
            "JOIN OrderItems ON OrderItems.OrderID = ShipmentItems.OrderID AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem "
            "JOIN Invoice ON Invoice.OrderID = OrderItems.OrderID AND Invoice.Shipment = ShipmentItems.ShipmentID"_s.arg(
                shippedAmount(u"OrderItems.CostEach"_s), shippedAmount(u"OrderItems.PriceEach"_s))
            + filter.locationJoin(o.location)
            + where(db::allOf({SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.location(o.location)})) + u" GROUP BY Item.ID"_s;
        // The dates and the location are applied inside the Sold subquery and only the name search
        // outside it. An item without sales then finds no Sold row and shows zeros; with the date
        // condition in the outer WHERE it would drop out of the report. Sold holds one row per
        // item, so the left join cannot repeat an item.
        const BoundStatement sql = u"SELECT Item.ID, Item.Name, Item.Description, Item.Category, Item.Vendor, "
                                   "COALESCE(Sold.QtyShipped, 0) AS QtyShipped, COALESCE(Sold.CostExt, 0) AS CostExt, "
                                   "COALESCE(Sold.PriceExt, 0) AS PriceExt FROM Item LEFT JOIN ("_s
            + sold + u") Sold ON Item.ID = Sold.ID"_s + where(filter.itemName(o.search))
            + u" ORDER BY Item.Category, Item.Name, Item.ID"_s;
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

} // namespace reports
