// The invoice document.
#include "reports/Documents.h"

#include "ledger/InvoiceTotals.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/format/NumberFormat.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace reports {

namespace {

// One line per payment row of the invoice, in the order they were entered:
// "Method:CheckNum $1,234.50" and a line break; a missing part prints nothing.
QString paymentLines(db::Connection& c, int invoiceId)
{
    db::Query q(c, u"SELECT Method, CheckNum, Amount FROM Payments WHERE Invoice = ? ORDER BY ID"_s);
    q.exec({invoiceId});
    QString text;
    while (q.next()) {
        text += q.text(u"Method"_s) + u':' + q.text(u"CheckNum"_s) + u' ';
        // A row with method Check, number 1001 and amount 1234.5 gives "Check:1001 $1,234.50";
        // with a null Amount the line stops after the space, so no "$0.00" is printed for it.
        if (!q.isNull(u"Amount"_s))
            text += format::number(q.money(u"Amount"_s), u"$#,##0.00"_s);
        // The break follows the last row too. An invoice without payments skips the loop and gives
        // an empty text.
        text += u"\r\n"_s;
    }
    return text;
}

} // namespace

// Recalculates and commits the totals, reads the invoice, fills the report's texts and outputs it.
// A preview goes through the same steps, so it also writes the recalculated totals to the
// database.
void PrintInvoice(int invoiceId, bool preview, int copies)
{
    ReportFrame(u"PrintInvoice"_s).run([&](ReportFrame& f) {
        // The document always shows the totals of the lines' current prices.
        {
            // The commit and the end of this scope come before f.open, so the query reads the new
            // totals and the transaction does not stay open while the report is previewed or
            // printed.
            db::Transaction tx(AppState.db());
            ledger::RecalculateInvoiceTotal(AppState.db(), invoiceId);
            tx.commit();
        }
        // Gives one row per shipment line with the invoice's own columns repeated. The payments
        // are summed in subselects because joining them would multiply the rows: 3 lines and 2
        // payments would give 6. Both sums are null for an invoice without payments. The left
        // joins keep the invoice's row when it has no shipment or order.
        auto r = f.open(
            u"SELECT Invoice.ID, Invoice.Customer, Orders.InvoiceMemo, Orders.BillToPhone, Orders.BillToContact, "
            "Orders.ShipToPhone, Orders.ShipToContact, Invoice.InvoiceDate, Invoice.DueDate, Invoice.Freight, "
            "Invoice.Miscellaneous, Invoice.Discount, Invoice.Tax, Invoice.Subtotal, Invoice.Total, Invoice.TermName, "
            "Invoice.MemoField, "
            "(SELECT SUM(Payments.Amount) FROM Payments WHERE Payments.Invoice = Invoice.ID) AS AmountPaid, "
            "(SELECT SUM(Payments.Adjustment) FROM Payments WHERE Payments.Invoice = Invoice.ID) AS AmountAdj, "
            "Shipment.FOB, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, "
            "Shipment.ShipToState, Shipment.ShipToZip, Shipment.BillTo, Shipment.BillToAddress1, Shipment.BillToAddress2, "
            "Shipment.BillToCity, Shipment.BillToState, Shipment.BillToZip, Shipment.Location, Shipment.ShipDate, "
            "Shipment.ShipMethod, Shipment.TrackNumber, Orders.ID AS OrderID, Orders.OrderNumber, Orders.OrderDate, "
            "Orders.SalesType, \"user\".Name, OrderItems.ItemName, OrderItems.ItemDescription AS Description, "
            "OrderItems.Quantity AS QtyOrdered, OrderItems.Shipped AS TS, ShipmentItems.Qty AS QtyShipped, "
            "OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, Orders.FreightTerms "
            "FROM Invoice LEFT JOIN Shipment ON Invoice.Shipment = Shipment.ID "
            "LEFT JOIN Orders ON Invoice.OrderID = Orders.ID "
            "LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID "
            "LEFT JOIN ShipmentItems ON Invoice.Shipment = ShipmentItems.ShipmentID "
            "LEFT JOIN OrderItems ON ShipmentItems.OrderID = OrderItems.OrderID "
            "AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber "
            "WHERE Invoice.ID = ? ORDER BY OrderItems.ItemNumber NULLS FIRST, ShipmentItems.OrderLineItem"_s,
            {invoiceId});
        r->setCaption(u"Invoice %1"_s.arg(invoiceId));
        r->setText(u"txtFooter"_s, AppState.InvoiceFooter);
        r->setText(u"txtPayments"_s, paymentLines(AppState.db(), invoiceId));
        // The invoice is marked as printed only when output returns true. The report is moved into
        // output, so its texts must be set before this and r must not be used afterwards.
        if (f.output(std::move(r), preview, copies))
            ledger::MarkInvoicePrinted(AppState.db(), invoiceId);
    });
}

} // namespace reports
