#pragma once

#include "ledger/StockLedger.h"
#include "orders/rules/OrderLine.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace orders {

// What an order's save does to the stock committed to it (ItemLocation
// .SpokenFor at the order's location), by differences against the lines as
// they were loaded. Every order that is not void holds, at its location,
// each line's commitment (ledger::lineCommitment: ordered less shipped, and
// nothing for a line shipped beyond its quantity): what "Rebuild Inventory
// Numbers" counts.
//
// - A new order (a copy too) reserves every line in full at its location,
//   noted "Order <ID> Entry".
// - A stored order that keeps its location posts each loaded line's change
//   of commitment (compared as values: 5 and 5.0 are the same), reserves the
//   lines added since and releases the stored lines removed since.
// - A stored order moved to another location releases at the location it was
//   loaded with what it held there (each loaded and removed line's
//   commitment) and reserves each line's commitment at the new one; when it
//   was stored without a location it releases nothing.
// - An order the window shows as "Void" holds nothing: its save posts nothing.
//   A void order reopened since it was loaded reserves its lines'
//   commitments at its location and releases nothing (voiding released them).
// Every change but the first reservation of a new order is noted
// "Order <ID> Edit"; a change of 0 posts nothing.
class SyncOrderReservations {
public:
    struct Order {
        int orderId = 0;
        bool isNewOrder = false;  // it had no ID when its save began
        QString status;           // as the window shows it
        bool reopenedFromVoid = false;
        QString location;         // the location chosen now
        QString loadedLocation;   // the location it was loaded with ("" for none)
        QList<OrderLine> lines;        // the lines now, in order
        QList<OrderLine> savedLines;   // the stored lines as loaded, paired with the first lines by position
        QList<OrderLine> removedLines; // stored lines removed since loading, as loaded
    };

    explicit SyncOrderReservations(Order order);

    // The movements, in the order they are posted.
    QList<ledger::StockMovement> movements() const;
    // Posts them through the stock ledger (inside the caller's transaction).
    void post(db::Connection& c, const ledger::PostedBy& by) const;

private:
    Order m_order;
};

} // namespace orders
