#include "orders/rules/OrderVoid.h"

#include "ledger/OrderCommitment.h"
#include "ledger/OrderStatus.h"
#include "ledger/SaveLocks.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace orders {

VoidResult voidOrder(db::Connection& c, int orderId, qint64 loadedVersion, const ledger::PostedBy& by)
{
    db::Transaction tx(c);
    // The order first, then the stock rows its lines give back to (the
    // posting takes those in their order), as every save takes them.
    const ledger::SaveLocks::Order order = ledger::SaveLocks(c).order({orderId, loadedVersion});
    // A void order holds nothing any more: voiding it again would give the
    // same stock back twice.
    if (order.Status == QLatin1String(StatusVoid))
        return VoidResult::AlreadyVoid;
    if (orderHasShipments(c, orderId))
        return VoidResult::Shipped;
    const QString location = order.Location;

    db::exec(c, u"UPDATE Orders SET Status = ? WHERE ID = ?"_s, {QString::fromLatin1(StatusVoid), orderId});
    ledger::raiseOrderVersion(c, orderId);
    // Every line gives back what it holds.
    QList<ledger::StockMovement> releases;
    for (const OrderLine& l : loadOrderLines(c, orderId)) {
        const Money held = ledger::lineCommitment(l.Quantity, l.Shipped);
        if (held.isZero())
            continue;
        releases.append({.item = l.Item,
                         .location = location,
                         .committed = -held,
                         .notes = ledger::ledgerNotes::order(orderId, false)});
    }
    ledger::StockLedger::post(c, releases, by);
    tx.commit();
    return VoidResult::Voided;
}

} // namespace orders
