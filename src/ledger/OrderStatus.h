#pragma once

namespace db {
class Connection;
}

namespace ledger {

// Stores in Orders.Status what has been shipped against the order's lines and
// paid on its invoices, the first that holds of:
//   no line shipped exactly, nothing shipped ....... "Open"
//   no line shipped exactly, something shipped ..... "Partially Shipped"
//   every line shipped exactly, nothing paid ....... "Fully Shipped"
//   every line shipped exactly, paid = order total . "Paid"
//   every line shipped exactly, anything else paid . "Partially Paid"
// A line is shipped exactly when its shipment lines add up to its ordered
// quantity; "paid" is amount plus adjustment over the payment rows of the
// order's invoices; the total is Orders.Total; all compared exactly. An order
// that is "Void" or "Closed" keeps that status: those are set by order entry
// alone, and a derived status would bring a void order back into the stock
// figures. Callers: order save (unless void), shipment save, receipts. It
// writes the order, so it raises the order's version (raiseOrderVersion).
void UpdateOrderStatusByOrder(db::Connection& c, int orderId);

// Every writer of an order or of its lines (the order save, Void Order, the
// direct sale, the shipment postings that add to the lines' shipped yards,
// the status recomputation) raises Orders.Version by one, inside its own
// transaction: an order window that loaded the order before is then refused
// its save instead of writing its older lines over the new ones.
void raiseOrderVersion(db::Connection& c, int orderId);

// The payment windows' form, by invoice: with orderId 0 the order is the
// invoice's, and orderId receives it. An invoice that does not exist or names
// no order leaves orderId 0 and writes nothing. A non-zero orderId is used as
// it is (UpdateOrderStatusByOrder).
void UpdateOrderStatusByInvoice(db::Connection& c, int& orderId, int invoiceId);

// The order's pick ticket was printed or shown (never cleared).
void MarkPickTicketPrinted(db::Connection& c, int orderId);

// Flips the order's flag (an empty flag counts as not flagged); a missing
// order is left alone.
void ToggleOrderFlag(db::Connection& c, int orderId);

} // namespace ledger
