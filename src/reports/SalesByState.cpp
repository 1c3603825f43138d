// Invoiced sales lines of one bill-to state, and every item with what was
// shipped and ordered in a period.
#include "platform/db/Dialect.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

void ShowSalesByStateReport(SalesByStateOptions& o)
{
    ReportFrame(u"ShowSalesByStateReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // The search is part of the join to the shipment lines: a line whose
        // item does not match finds no shipment line and so no row.
        BoundStatement sql = u"SELECT Invoice.Customer, Orders.BillToState, ShipmentItems.Item, ShipmentItems.ItemName, "
            "Item.Description, Item.Vendor, "_s
            + invoicedLineFigures() + u" FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"
            " LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID LEFT JOIN ShipmentItems ON OrderItems.OrderID = "
            "ShipmentItems.OrderID AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem AND "_s
            + filter.itemName(o.search) + u" LEFT JOIN Item ON ShipmentItems.Item = Item.ID"_s + filter.locationJoin(o.location);
        sql += where(db::allOf({SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.location(o.location),
                                condition(InvoiceShipmentLine), BoundStatement{u"Orders.BillToState = ?"_s, {db::nameKey(o.state)}}}));
        sql += u" ORDER BY Invoice.Customer, ShipmentItems.ItemName, Invoice.InvoiceDate, Invoice.ID, OrderItems.ItemNumber"_s;

        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        r->setText(u"txtTitle"_s, u"Sales By State Report ("_s + o.state + u")"_s);
        f.output(std::move(r));
    });
}

void ShowSalesByItemOnlyReport(SalesByItemOnlyOptions& o)
{
    ReportFrame(u"ShowSalesByItemOnlyReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // Shipped figures by invoice date, from the shipment's location, for
        // customers of the chosen types; the ordered quantity by order date,
        // at the order's location, of every order that is not void.
        BoundStatement sql = BoundStatement{u"SELECT Item.ID, Item.Name, Item.Description, Item.Vendor, COALESCE(t.QtyShipped, 0) AS QtyShipped, "
                                            "COALESCE(t.CostExt, 0) AS CostExt, COALESCE(t.PriceExt, 0) AS PriceExt, "
                                            "COALESCE((SELECT SUM(OrderItems.Quantity) FROM OrderItems LEFT JOIN Orders ON OrderItems.OrderID = Orders.ID WHERE "_s,
                                            {}}
            + db::allOf({SalesFilter::dateRange(u"Orders.OrderDate"_s, o.fromDate, o.toDate), condition("Orders.Status <> 'Void'"),
                         condition("OrderItems.Item = Item.ID"), SalesFilter::orderLocation(o.location)})
            + u"), 0) AS QtyOrdered FROM Item LEFT JOIN (SELECT Item.ID, SUM(ShipmentItems.Qty) AS QtyShipped, "
              "SUM("_s + shippedAmount(u"OrderItems.CostEach"_s) + u") AS CostExt, SUM("_s
            + shippedAmount(u"OrderItems.PriceEach"_s) + u") AS PriceExt FROM Item "
              "LEFT JOIN ShipmentItems ON ShipmentItems.Item = Item.ID LEFT JOIN OrderItems ON OrderItems.OrderID = ShipmentItems.OrderID "
              "AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem LEFT JOIN Orders ON Orders.ID = OrderItems.OrderID "
              "LEFT JOIN Invoice ON Invoice.OrderID = Orders.ID"_s
            + filter.locationJoin(o.location) + filter.customerJoin(u"Orders.Customer"_s, o.customerTypes)
            + where(db::allOf({filter.customerTypes(o.customerTypes), SalesFilter::invoiceDates(o.fromDate, o.toDate),
                               filter.location(o.location), condition(InvoiceShipmentLine)}))
            + u" GROUP BY Item.ID) t ON Item.ID = t.ID"_s
            + where(db::allOf({SalesFilter::equals(u"Item.Name"_s, o.item, AllItems), filter.itemName(o.search)}))
            + u" ORDER BY Item.Name, Item.ID"_s;

        auto r = f.open(sql.sql, sql.values);
        // The layout leaves out a row for which its first formula holds.
        r->setFormulaText(1, o.hideZero ? u"if {ItemDetail_ttx.QtyOrdered}=0 and {ItemDetail_ttx.QtyShipped}=0 then true else false"_s
                                        : u"false"_s);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

} // namespace reports
