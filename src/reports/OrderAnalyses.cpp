// The order and shipping analyses: orders entered by user, shipments of a
// period, promise dates, and ordered against shipped yards.
#include "platform/format/Dates.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

namespace {

// The order's customer ("Orders.Customer"); empty for "**All Customers**".
BoundStatement orderCustomer(const QString& name)
{
    // The condition names the Orders table, so it fits only queries that have Orders in their FROM
    // clause.
    return SalesFilter::equals(u"Orders.Customer"_s, name, AllCustomers);
}

} // namespace

// Lists one row per order, grouped by the sort: orders with a null EnteredBy come first, then each
// user's orders by customer and date. The ID at the end fixes the order of rows that are otherwise
// equal.
void ShowOrdersEnteredByUserReport(const OrdersEnteredByUserOptions& o)
{
    ReportFrame(u"ShowOrdersEnteredByUserReport"_s).run([&](ReportFrame& f) {
        // Every order of the period counts, void ones too.
        const BoundStatement sql = u"SELECT EnteredBy, Customer, OrderDate, OrderNumber, Total FROM Orders"_s
            + where(SalesFilter::dateRange(u"OrderDate"_s, o.fromDate, o.toDate))
            + u" ORDER BY EnteredBy NULLS FIRST, Customer NULLS FIRST, OrderDate, OrderNumber NULLS FIRST, ID"_s;
        auto r = f.open(sql.sql, sql.values);
        // Both dates of the period are included, and the heading shows the same two dates that the
        // query filters on. The text must be set before output takes over the report.
        r->setText(u"txtPeriod"_s, format::shortDate(o.fromDate) + u" - "_s + format::shortDate(o.toDate));
        f.output(std::move(r));
    });
}

// Lists one row per shipment line, with the ordered quantity beside the shipped one. A line of 100
// shipped as 60 and 40 shows Quantity 100 on both rows. A shipment that is not invoiced stays in
// the list with a null InvoiceID, and one with two invoices would list its lines twice.
void ShowShippingReport(const ShippingReportOptions& o)
{
    ReportFrame(u"ShowShippingReport"_s).run([&](ReportFrame& f) {
        // Order type, location and item name are filtered through this object, which is given the
        // running procedure's name; date ranges and plain comparisons use the class's static
        // functions.
        const SalesFilter filter(f.procedure().name);
        const BoundStatement sql =
            u"SELECT Orders.Customer, Orders.OrderNumber, Shipment.ShipDate, OrderItems.ItemName, OrderItems.ItemDescription, "
            "OrderItems.Quantity, ShipmentItems.Qty AS Shipped, Shipment.TrackNumber, Orders.OrderType, Invoice.ID AS InvoiceID "
            "FROM Shipment LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID "
            "LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
            "LEFT JOIN OrderItems ON ShipmentItems.OrderID = OrderItems.OrderID AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber "
            "LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment"_s
            + where(db::allOf({SalesFilter::dateRange(u"Shipment.ShipDate"_s, o.fromDate, o.toDate), orderCustomer(o.customer),
                               filter.orderType(o.orderType)}))
            + u" ORDER BY Orders.Customer NULLS FIRST, Orders.OrderNumber NULLS FIRST, Shipment.ShipDate, Shipment.ID, "
              "OrderItems.ItemNumber NULLS FIRST"_s;
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

// Takes the options by reference because the raised start date is written back to the caller.
void ShowPromiseDateReport(PromiseDateOptions& o)
{
    ReportFrame(u"ShowPromiseDateReport"_s).run([&](ReportFrame& f) {
        // Comes before the query and setPeriod, so the filter and the printed period both use the
        // raised start.
        f.clampStart(o.fromDate);
        // Search text and chosen item are separate conditions and a line must meet both; the item
        // counts only when it is not the "all items" entry. The joins give one row per shipment of
        // an order line: 100 ordered, shipped as 60 and 40, gives two rows that repeat QtyOrdered
        // 100 and the line's PriceExt. A line not shipped yet gives one row with QtyShipped 0.
        const SalesFilter filter(f.procedure().name);
        // The item is the order line's own, so a line not shipped yet shows
        // its description and vendor too.
        const BoundStatement sql =
            u"SELECT Orders.Customer, Orders.ID, Orders.OrderDate, Orders.OrderNumber, OrderItems.Item, OrderItems.ItemName, "
            "Item.Description, Item.Vendor, OrderItems.PromiseDate, OrderItems.Quantity AS QtyOrdered, "
            "COALESCE(ShipmentItems.Qty, 0) AS QtyShipped, OrderItems.CostEach, OrderItems.CostExt, OrderItems.PriceEach, "
            "OrderItems.PriceExt FROM OrderItems LEFT JOIN Orders ON OrderItems.OrderID = Orders.ID "
            "LEFT JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem "
            "LEFT JOIN Item ON OrderItems.Item = Item.ID"_s
            + where(db::allOf({SalesFilter::dateRange(u"OrderItems.PromiseDate"_s, o.fromDate, o.toDate), filter.itemName(o.search),
                               SalesFilter::chosen(o.item, AllItems) ? filter.itemName(o.item) : BoundStatement{},
                               orderCustomer(o.customer), filter.location(o.location)}))
            + u" ORDER BY Orders.Customer NULLS FIRST, OrderItems.ItemName NULLS FIRST, Orders.OrderDate, Orders.ID, "
              "OrderItems.ItemNumber, ShipmentItems.ShipmentID NULLS FIRST"_s;
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

// Sets ordered yards against shipped yards per order line, over orders dated in the period. The
// period tests the order date, so a shipment made after toDate still counts for an order inside
// it.
void ShowItemOrderShipDetailReport(ItemOrderShipDetailOptions& o)
{
    ReportFrame(u"ShowItemOrderShipDetailReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        // An order with a ship date passes whatever its status; one with an empty ship date passes
        // only when Open. Shipments and their lines are joined in the inner query first, so an
        // unshipped order line keeps its row with a shipped quantity of 0. The quantity and
        // NonInventory tests drop orders without lines and lines without an Item row, although the
        // joins are left joins.
        const SalesFilter filter(f.procedure().name);
        // The orders that have shipped and the open ones that have not; the
        // stock lines with an ordered quantity, each once per shipment of it.
        const BoundStatement sql =
            u"SELECT Orders.Customer, Orders.OrderNumber, Orders.ID AS OrderID, Orders.RequestedShipDate, Orders.OrderType, "
            "Ships.ShipDate, Ships.ID AS ShipmentID, OrderItems.ItemNumber, OrderItems.Item, OrderItems.ItemName, "
            "COALESCE(OrderItems.Quantity, 0) AS QuantityOrdered, COALESCE(Ships.Qty, 0) AS QuantityShipped, Orders.OrderDate, "
            "Orders.Location FROM Orders LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
            "LEFT JOIN (SELECT Shipment.OrderID, Shipment.ID, Shipment.ShipDate, ShipmentItems.OrderLineItem, ShipmentItems.Qty "
            "FROM Shipment LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID) Ships "
            "ON OrderItems.OrderID = Ships.OrderID AND OrderItems.ItemNumber = Ships.OrderLineItem "
            "LEFT JOIN Item ON OrderItems.Item = Item.ID"_s
            + where(db::allOf({condition("(Orders.ShipDate <> '' OR (Orders.ShipDate = '' AND Orders.Status = 'Open'))"),
                               condition("COALESCE(OrderItems.Quantity, 0) <> 0"),
                               SalesFilter::dateRange(u"Orders.OrderDate"_s, o.fromDate, o.toDate), condition("Item.NonInventory = 0"),
                               orderCustomer(o.customer), filter.location(o.location)}))
            + u" ORDER BY Orders.Customer NULLS FIRST, Orders.OrderDate, Orders.OrderNumber NULLS FIRST, Orders.ID, "
              "OrderItems.ItemNumber, Ships.ID NULLS FIRST"_s;
        auto r = f.open(sql.sql, sql.values);
        // Prints the start date after it was raised, which is the one the query used.
        setPeriod(*r, o.fromDate, o.toDate);
        // Shows the choice as it was made, so with no customer chosen the heading reads "**All
        // Customers**".
        r->setText(u"txtCustomer"_s, o.customer);
        r->setText(u"txtLocation"_s, o.location);
        // The order's heading and its lines, or only each order's totals.
        r->suppressSection(u"Section3"_s, !o.detail);
        // Follows the same switch as Section3, so the two appear or vanish together. The query
        // does not depend on `detail`: the report gets the same rows either way and only the
        // printed sections change.
        r->suppressSection(u"Section10"_s, !o.detail);
        f.output(std::move(r));
    });
}

} // namespace reports
