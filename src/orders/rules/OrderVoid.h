#pragma once

#include "ledger/StockLedger.h"

namespace db {
class Connection;
}

namespace orders {

// What "Void Order" did.
enum class VoidResult {
    Voided,
    // "This Order has already been voided." titled "Cannot Void Order"
    AlreadyVoid,
    // "One of more items have been shipped. This Order cannot be voided."
    // titled "Cannot Void Order": the order has a shipment (orderHasShipments)
    Shipped,
};

// "Void Order" on a stored order, in one transaction, as it is stored: the
// order row locked first and written only over `loadedVersion` (else
// db::RecordChanged, nothing written). An order stored as "Void" or with a
// shipment, also one reversed since, is left as it is. Otherwise its
// status becomes "Void", its version rises, and every stored line gives back
// the stock committed to it at the order's stored location (lines removed in
// the window since it was loaded included, lines added there not), each
// noted "Order <ID> Edit". Throws db::Error (nothing written).
VoidResult voidOrder(db::Connection& c, int orderId, qint64 loadedVersion, const ledger::PostedBy& by);

} // namespace orders
