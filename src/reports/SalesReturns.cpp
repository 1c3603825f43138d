// The returned lines of a period, and an item's open sales orders.
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

// Each row is one returned line, a shipment line with a quantity below zero, under its invoice.
void ShowSalesReturnReport(SalesReturnOptions& o)
{
    ReportFrame(u"ShowSalesReturnReport"_s).run([&](ReportFrame& f) {
        // Must come first: the paid column, the date condition and the printed period all read
        // o.fromDate, so a later clamp would leave them covering different periods.
        f.clampStart(o.fromDate);
        BoundStatement sql = u"SELECT Invoice.Customer, Invoice.ID, Invoice.InvoiceDate, "_s + QLatin1String(InvoiceAmounts)
            + u"Orders.OrderNumber, "_s + SalesFilter::paidInPeriod(o.fromDate, o.toDate) + u", "_s
            + shippedLineColumns() + u" FROM Invoice"_s + QLatin1String(OrderLinesShipped)
            + u" LEFT JOIN Item ON OrderItems.Item = Item.ID LEFT JOIN Orders ON OrderItems.OrderID = Orders.ID"_s;
        // OrderLinesShipped matches an order line with its lines on every shipment of the order.
        // Without InvoiceShipmentLine, an order invoiced for shipments 10 and 11 would show a
        // return on 11 under both invoices. The vendor sentinel is the one with two stars; any
        // other text is compared as a vendor's name.
        sql += where(db::allOf({condition("ShipmentItems.Qty < 0"), SalesFilter::customer(o.customer),
                                SalesFilter::equals(u"Item.Vendor"_s, o.vendor, AllVendors), condition(InvoiceShipmentLine),
                                SalesFilter::invoiceDates(o.fromDate, o.toDate)}));
        // The invoice's ID follows its date so that two invoices of one customer on the same day
        // don't mix their lines.
        sql += u" ORDER BY Invoice.Customer, Invoice.InvoiceDate, Invoice.ID, OrderItems.ItemNumber"_s;

        // The values follow the order of the placeholders: the paid column's dates stand in the
        // select list and so come before those of the WHERE conditions.
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        r->setText(u"txtSelection"_s, o.customer + u" / "_s + o.vendor);
        f.output(std::move(r));
    });
}

// The rows are chosen by itemId alone; itemName is only printed, so the caller must pass the name
// that belongs to the id. An item on two lines of an order gives two rows. With 100 ordered and
// 110 shipped, the line is listed with -10 open.
void PrintItemOpenOrders(int itemId, const QString& itemName)
{
    ReportFrame(u"PrintItemOpenOrders"_s).run([&](ReportFrame& f) {
        // As the item navigator lists them: from the user's access date, void
        // orders left out (they count in no figure), open by more than a
        // thousandth of a yard either way.
        auto r = f.open(
            u"SELECT Orders.ID, Orders.OrderNumber, Orders.Customer, Orders.BillToPhone, "
            "(OrderItems.Quantity - OrderItems.Shipped) AS QtyOpen, Orders.OrderDate, Orders.ShipDate, Orders.ETA, Orders.Terms, "
            "Orders.Status, Orders.Total, Orders.SalesType, Orders.SalesRep, Orders.SubTotal, Orders.Freight, "
            "Orders.Miscellaneous, Orders.Memo, \"user\".Name AS Username, OrderItems.Item "
            "FROM Orders LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
            "WHERE Orders.OrderDate >= ? AND Orders.Status <> 'Void' AND OrderItems.Item = ? "
            "AND NOT ((OrderItems.Quantity - OrderItems.Shipped) < 0.001 AND (OrderItems.Quantity - OrderItems.Shipped) > -0.001) "
            "ORDER BY Orders.OrderDate, Orders.ID, OrderItems.ItemNumber"_s,
            {shell::AppState.CurrentUserAccessDate, itemId});
        r->setText(u"txtItemName"_s, itemName);
        f.output(std::move(r));
    });
}

} // namespace reports
