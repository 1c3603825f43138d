// The sales order documents: sales order and acknowledgement, back order,
// pick tickets.
#include "reports/Documents.h"

#include "ledger/OrderStatus.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace reports {

namespace {

// The order's customer (by name) and its sales rep, for every order document.
const char* const OrderJoins = "FROM Orders LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
                               "LEFT JOIN Customer ON Orders.Customer = Customer.Name "
                               "LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID ";

// Each column list in this block ends with a comma, so another column must follow it, not FROM.
// These columns come from the joined Customer row and are NULL when no customer has the name
// stored on the order.
const char* const CustomerColumns = "Customer.Name, Customer.Address1, Customer.Address2, Customer.City, Customer.State, "
                                    "Customer.Zip, Customer.Phone, ";

// The addresses are read from the order row itself, so they print even when the join to Customer
// finds nothing, and they can differ from the customer's current address.
const char* const OrderAddressColumns =
    "Orders.ShipTo, Orders.ShipToAddress1, Orders.ShipToAddress2, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, ";
const char* const BillToColumns =
    "Orders.BillTo, Orders.BillToAddress1, Orders.BillToAddress2, Orders.BillToCity, Orders.BillToState, Orders.BillToZip, ";

// The amounts are stored per order but repeat on each line's row, so adding them up over the rows
// would count them once per line.
const char* const ChargeColumns = "Orders.SubTotal, Orders.Freight, Orders.Miscellaneous, Orders.DiscountPercent, "
                                  "Orders.TaxPercent, Orders.Total, ";

// The order with its lines and the yards shipped on each line over every
// shipment (NULL when none), as the pick ticket (with the freight terms) and
// the back order (without) list it. `where` follows the order's own condition.
QString shippedLinesSql(bool withFreightTerms, const QString& where)
{
    return u"SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.ShipDate, Orders.RequestedShipDate, Orders.ETA, "_s
           + QLatin1String(CustomerColumns) + QLatin1String(OrderAddressColumns) + QLatin1String(BillToColumns)
           + u"Orders.Terms, Orders.Status, Orders.Memo, Orders.DateAdded, Orders.FOB, Orders.ShipMethod, Orders.SalesType, "_s
           + (withFreightTerms ? u"Orders.FreightTerms, "_s : QString())
           + u"\"user\".Name AS Rep, Orders.EnteredBy, "_s + QLatin1String(ChargeColumns)
           + u"OrderItems.ItemNumber, OrderItems.Item, OrderItems.ItemName, OrderItems.ItemDescription AS Description, "
             "OrderItems.Quantity, ShippedLines.Shipped, OrderItems.Category, OrderItems.PriceEach, OrderItems.PriceExt, "
             "OrderItems.WeightEach, OrderItems.WeightExt, Item.BinLocation "_s
           + QLatin1String(OrderJoins)
           + u"LEFT JOIN Item ON OrderItems.Item = Item.ID "
             "LEFT JOIN (SELECT OrderID, OrderLineItem, SUM(Qty) AS Shipped FROM ShipmentItems WHERE OrderID = ? "
             "GROUP BY OrderID, OrderLineItem) ShippedLines "
             "ON OrderItems.OrderID = ShippedLines.OrderID AND OrderItems.ItemNumber = ShippedLines.OrderLineItem "
             "WHERE Orders.ID = ?"_s
           + where + u" ORDER BY OrderItems.ItemNumber"_s;
}

// Prints the pick ticket for the whole order when `lines` is null, else for the listed line
// numbers only. A list that is passed must not be empty, which PrintPickTicketLines checks before
// it calls this.
void printPickTicket(const char* procedure, int orderId, bool preview, int copies, const QList<int>* lines)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // A line whose item is not (or no longer) a stock item is not picked.
        QString where = u" AND Item.NonInventory = 0"_s;
        QVariantList values{orderId, orderId};
        if (lines) {
            where += u" AND OrderItems.ItemNumber IN (%1)"_s.arg(placeholders(lines->size()));
            // The markers and the values are both taken from `lines`, so their counts stay equal.
            values += boundList(*lines);
        }
        auto r = f.open(shippedLinesSql(true, where), values);
        r->setCaption(u"Pick ticket for order %1"_s.arg(orderId));
        // The order is marked as printed only when output returns true. The report is moved into
        // output, so its caption and texts must be set before this call.
        if (f.output(std::move(r), preview, copies))
            ledger::MarkPickTicketPrinted(AppState.db(), orderId);
    });
}

} // namespace

// An empty `title` asks for the sales order, and any other title prints an acknowledgement under
// that title. The parameter is also a result: an empty one comes back as "SALES ORDER", so a
// caller must clear the variable before using it for another sales order. Shipped is taken here
// from the order line, while the pick ticket and back order add it up from the shipments.
void PrintSalesOrder(int orderId, int copies, bool preview, QString& title)
{
    ReportFrame(u"PrintSalesOrder"_s).run([&](ReportFrame& f) {
        // The down payment is summed per order, so an order with several
        // down payment rows still lists each line once.
        auto r = f.open(
            u"SELECT Orders.ID, Orders.OrderNumber, Orders.OrderDate, Orders.ShipDate, Orders.RequestedShipDate, Orders.ETA, "_s
                + QLatin1String(CustomerColumns) + QLatin1String(OrderAddressColumns)
                + u"Orders.ShipToContact, Orders.ShipToPhone, "_s + QLatin1String(BillToColumns)
                + u"Orders.BillToPhone, Orders.BillToContact, Orders.FOB, Orders.Terms, Orders.Status, Orders.Memo, "
                  "Orders.ShipMethod, Orders.SalesType, \"user\".Name AS Rep, "_s
                + QLatin1String(ChargeColumns)
                + u"OrderItems.ItemNumber, OrderItems.Item, OrderItems.ItemName, OrderItems.ItemDescription AS Description, "
                  "OrderItems.Quantity, OrderItems.Shipped, OrderItems.Category, OrderItems.PriceEach, OrderItems.PriceExt, "
                  "OrderItems.WeightEach, OrderItems.WeightExt, "
                  "(SELECT SUM(SODownPayment.Amount) FROM SODownPayment WHERE SODownPayment.OrderID = Orders.ID) AS Amount "_s
                + QLatin1String(OrderJoins) + u"WHERE Orders.ID = ? ORDER BY OrderItems.ItemNumber"_s,
            {orderId});
        f.writeFieldDefFile(*r, u"SalesOrderReport.ttx "_s);
        // The title alone decides the kind of document.
        if (title.isEmpty()) {
            // The title is filled in before txtTitle is set below, so both kinds of document share
            // that one call.
            title = u"SALES ORDER"_s;
            r->setCaption(u"Sales order %1"_s.arg(orderId));
            r->setText(u"txtFooter"_s, AppState.SalesOrderFooter);
        } else {
            r->setCaption(u"Acknowledgement for order %1"_s.arg(orderId));
            r->setText(u"txtFooter"_s, AppState.AcknowledgementFooter);
            // The query reads the down payment for both kinds of document, so the acknowledgement
            // has to hide the label and the amount in the layout.
            r->suppressObject(u"lblDownPayment"_s);
            r->suppressObject(u"fldDownPayment"_s);
        }
        r->setText(u"txtTitle"_s, title);
        f.output(std::move(r), preview, copies);
    });
}

// Uses the pick ticket's query without its stock item condition, so fully shipped lines and lines
// without a stock item are in the rows too. The rows carry Quantity and Shipped but no remaining
// quantity, and Shipped is NULL for a line with no shipments.
void PrintSalesOrderBackOrder(int orderId)
{
    ReportFrame(u"PrintSalesOrderBackOrder"_s).run([&](ReportFrame& f) {
        auto r = f.open(shippedLinesSql(false, {}), {orderId, orderId});
        r->setCaption(u"Back order for order %1"_s.arg(orderId));
        f.output(std::move(r));
    });
}

// The null list selects every line of the order that has a stock item.
void PrintPickTicket(int orderId, bool preview, int copies)
{
    printPickTicket("PrintPickTicket", orderId, preview, copies, nullptr);
}

void PrintPickTicketLines(int orderId, bool preview, int copies, const QList<int>& lines)
{
    // Stops before a report is opened, because an empty list would leave the IN condition without
    // values. The order is not marked as printed in this case.
    if (lines.isEmpty()) {
        ui::Messages::exclamation(u"You must select at least one line."_s, u"Invalid Selection"_s);
        return;
    }
    printPickTicket("PrintPickTicketLines", orderId, preview, copies, &lines);
}

} // namespace reports
