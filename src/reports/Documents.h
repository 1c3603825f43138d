#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The business documents: one procedure each, on the report frame. A
// document shown (`preview`) goes to the report viewer window whatever its
// copy count; otherwise it prints `copies` copies on the default printer
// without a dialog and the viewer is left alone. An ID that names nothing
// gives an empty document. Callers in other subsystems reach these through
// the slots of their HandOffs.h, provided at wiring.
namespace reports {

// The order as a sales order (an empty `title`, which becomes "SALES ORDER"
// in the caller's variable, and the sales order footer) or, with any other
// title, as an acknowledgement under that title with its own footer and
// without the down payment. Every line is listed, non-inventory ones too.
// Rewrites the field-definition file SalesOrderReport.ttx.
void PrintSalesOrder(int orderId, int copies, bool preview, QString& title);

// The order with what its shipments have taken of each line, always shown.
void PrintSalesOrderBackOrder(int orderId);

// The order's stock lines with their bins, for the warehouse. The order is
// marked as having its pick ticket printed once it was shown or printed.
void PrintPickTicket(int orderId, bool preview, int copies);
// The same for the chosen lines (OrderItems.ItemNumber) only. An empty list
// is refused with a message; nothing is printed or marked.
void PrintPickTicketLines(int orderId, bool preview, int copies, const QList<int>& lines);

// The invoice of one shipment. Its subtotal and total are first recomputed
// from the order lines' current prices; it is marked printed once it was
// shown or printed.
void PrintInvoice(int invoiceId, bool preview, int copies);

// What one shipment holds, roll by roll (stock lines only).
void PrintPackingSlip(int shipmentId, bool preview, int copies);
// One bill of lading for the shipments: their order and invoice numbers,
// skids and skid weight (40 a skid). Rewrites BOLReport.ttx.
void PrintBillOfLading(const QList<int>& shipments, bool preview, int copies);

// The purchase order for the vendor. A user without "Item Entry" gets it
// without prices and `hidePrices` becomes true; a caller's true hides them
// for anybody. Tests "Purchase Order Report" first.
void PrintPurchaseOrder(int po, int copies, bool preview, bool& hidePrices);
// Receipt `poDateCount` of `receiptDate` of the purchase order: what that
// receipt brought in. Prints one copy. Prices are hidden from users without
// "Item Entry". Tests "Purchase Order Report" first; a refusal returns
// normally, so a save that asked for the receipt goes on.
void PrintPurchaseOrderReceipt(int po, const QDate& receiptDate, int poDateCount, bool preview);

} // namespace reports
