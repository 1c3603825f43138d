#pragma once

#include "ledger/StockLedger.h"
#include "orders/rules/OrderSave.h"

namespace db {
class Connection;
}

// The direct sale: an order shipped in full, invoiced and paid the moment it
// is saved. The order save posts it inside its own transaction, right after
// the order's stock reservation, so the order and its sale are stored
// together or not at all. `sale` is the order as the save stores it
// (preparedDirectSale: every line shipped in full on the order date); its
// down payment fields hold the payment.
namespace orders {

// The rows a direct sale wrote.
struct DirectSaleRows {
    int shipmentId = 0;
    int invoiceId = 0;
};

// The Shipment row (shipped and invoiced on the order date from the order's
// location, no freight: the freight goes on the invoice only) and one
// ShipmentItems row per line (no roll rows); then the invoice, the payment
// and the stock (PostDirectSaleInvoice). Raises the order's version.
DirectSaleRows PostDirectSaleShipment(db::Connection& c, int orderId, const OrderDocument& sale,
                                      const ledger::PostedBy& by);

// The Invoice row: terms "Direct Sale" due on the order date (no term days,
// no terms discount), the order's charges and percents (an empty percent is
// 0), its subtotal and its total by the one total rule (ledger::invoiceTotal);
// then PostDirectSalePayment and PostDirectSaleStock. The invoice's ID.
int PostDirectSaleInvoice(db::Connection& c, int orderId, int shipmentId, const OrderDocument& sale,
                          const ledger::PostedBy& by);

// One Payments row on the invoice (no receipt row, no adjustment), dated the
// order date; the invoice's Paid rises by it, so a paid direct sale is not
// left among the open invoices.
void PostDirectSalePayment(db::Connection& c, int invoiceId, const OrderDocument& sale, const ledger::PostedBy& by);

// Per line, at the order's location, the shipped yards out of stock on hand
// and out of the stock committed to the order (which the order's reservation
// in the same save had just added), each noted "Shipment <ID> Entry (Direct
// Sale)".
void PostDirectSaleStock(db::Connection& c, int shipmentId, const OrderDocument& sale, const ledger::PostedBy& by);

} // namespace orders
