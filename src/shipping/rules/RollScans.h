#pragma once

#include "shipping/rules/ShipmentLines.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The rolls behind a shipment's roll rows: the scans recorded for an order
// at the scan station, and the two writes the shipment entry window makes
// before its save.
namespace shipping {

// The order's undeleted scans with their rolls, highest order line first
// and, within a line, highest serial first (the order "Load Scans" places
// them in).
QList<ScannedRoll> loadOrderScans(db::Connection& c, int orderId);

// "Clear Scans": every undeleted scan of the order is marked deleted, also
// those taken at a scan station since the window loaded them.
void clearOrderScans(db::Connection& c, int orderId);

// "Remove These Rolls": the roll is taken off the saved shipment, in one
// transaction. It goes back to stock (not shipped, no shipment, no ship
// date) when it is shipped by this shipment (a roll another shipment has
// shipped since stays with it); its scans are discarded; the shipment's
// roll entries for it keep their rolls and yards but lose the serial and
// the vendor PO; the shipment's version rises.
void removeRollFromShipment(db::Connection& c, int shipmentId, qint64 serial);

// Whether purchase order `po` (as typed: the number's own digits) has a
// line of the item. A text that is not a purchase order number has none.
bool itemOnPurchaseOrder(db::Connection& c, const QString& po, int itemId);

} // namespace shipping
