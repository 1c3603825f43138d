// The sales rep and sales order summaries: orders with their customer,
// rep and totals, with or without their lines.
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

namespace {

// The order, its customer's current record, its rep and totals.
const char* const OrderColumns =
    "SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.ShipDate, Orders.RequestedShipDate, Orders.ETA, Customer.Name, "
    "Customer.Address1, Customer.Address2, Customer.City, Customer.State, Customer.Zip, Customer.Phone, Orders.ShipTo, "
    "Orders.ShipToAddress1, Orders.ShipToAddress2, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, Orders.ShipToContact, "
    "Orders.ShipToPhone, Orders.BillTo, Orders.BillToAddress1, Orders.BillToAddress2, Orders.BillToCity, Orders.BillToState, "
    "Orders.BillToZip, Orders.BillToPhone, Orders.BillToContact, Orders.Terms, Orders.Status, Orders.Memo, Orders.ShipMethod, "
    "Orders.SalesType, \"user\".Name AS Rep, Orders.TotalCost, Orders.SubTotal AS Subtotal, Orders.Freight, Orders.Miscellaneous, "
    "Orders.DiscountPercent, Orders.TaxPercent, Orders.Total";
// The order's lines after it (an order without lines once).
const char* const LineColumns = ", OrderItems.ItemNumber, OrderItems.Item, OrderItems.ItemName, OrderItems.ItemDescription AS Description, "
                                "OrderItems.Quantity, OrderItems.Shipped, OrderItems.Category, OrderItems.PriceEach, "
                                "OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt";

// Builds the SELECT up to its last join, and the callers add the condition and the sort.
// OrderItems is joined only when lines are wanted, since the join repeats the order for each line:
// an order of three lines with a Total of 100 would otherwise fill three rows of 100 in the plain
// summary. The text ends without a space, so whatever is added must bring its own.
QString orders(bool lines)
{
    return QLatin1String(OrderColumns) + (lines ? QLatin1String(LineColumns) : QLatin1String())
        + u" FROM Orders"_s + (lines ? u" LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID"_s : QString())
        + u" LEFT JOIN Customer ON Orders.Customer = Customer.Name LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID"_s;
}

// Shared body of the two sales order summaries; `lines` changes both the columns and the sort.
// With openOnly off an empty statement goes to allOf in place of the status condition.
void orderSummary(const char* procedure, SalesOrderSummaryOptions& o, bool lines)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // Runs before the query is built, so the date condition and the period shown on the report
        // use the same start date.
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // "Open" only: a partially shipped order is not open in this sense.
        const BoundStatement sql = orders(lines)
            + where(db::allOf({SalesFilter::dateRange(u"Orders.OrderDate"_s, o.fromDate, o.toDate),
                               o.openOnly ? condition("Orders.Status = 'Open'") : BoundStatement{}, filter.orderType(o.orderType),
                               filter.customerTypes(o.customerTypes)}))
            + u" ORDER BY Orders.Customer NULLS FIRST, Orders.ID"_s + (lines ? u", OrderItems.ItemNumber NULLS FIRST"_s : QString());
        // The sort reaches the order ID before the line number, so the rows of one order stay
        // together under their customer.
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

} // namespace

// Lists one rep's orders with their lines. An open order from January is still listed in a report
// for March, while a January order that is neither open nor partially shipped is not. Unlike the
// openOnly choice in orderSummary, partially shipped orders count as work in hand here.
void ShowSalesRepSummaryDetailReport(SalesRepSummaryOptions& o)
{
    ReportFrame(u"ShowSalesRepSummaryDetailReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        // The rep's work in hand whatever its date, and every order of the period.
        const BoundStatement inHandOrDated = u"((Orders.Status = 'Open' OR Orders.Status = 'Partially Shipped') OR ("_s
            + SalesFilter::dateRange(u"Orders.OrderDate"_s, o.fromDate, o.toDate) + u"))"_s;
        // AND binds tighter than OR in SQL, so the outer parentheses of inHandOrDated are needed
        // to apply the rep condition to both halves. Without them one half could bring in the
        // orders of other reps.
        const BoundStatement sql = orders(true)
            + where(db::allOf({SalesFilter::orderRep(o.repId), inHandOrDated}))
            + u" ORDER BY \"user\".Name NULLS FIRST, Orders.Customer NULLS FIRST, Orders.OrderDate, Orders.ID, "
              "OrderItems.ItemNumber NULLS FIRST"_s;
        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        f.output(std::move(r));
    });
}

// Passes true for the lines, so each order fills one row per line and an order without lines still
// fills one.
void ShowSalesOrderSummaryDetailReport(SalesOrderSummaryDetailOptions& options)
{
    orderSummary("ShowSalesOrderSummaryDetailReport", options, true);
}

// Passes false, so the order lines are neither joined nor selected.
void ShowSalesOrderSummaryReport(SalesOrderSummaryOptions& options)
{
    orderSummary("ShowSalesOrderSummaryReport", options, false);
}

} // namespace reports
