/*
 * Works out an order's status from its lines, shipment rows and payments and stores it on the
 * order, beside small writes to the order's version and flags. The entry by invoice only looks up
 * the order and hands over to the entry by order, which reads, stores the status and raises the
 * version in one transaction.
 */
#include "ledger/OrderStatus.h"

#include "platform/db/ChangedRows.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

QString derivedStatus(db::Connection& c, int orderId)
{
    const Money paid = Money::fromVariant(db::scalar(
        c, u"SELECT COALESCE(SUM(p.Amount + p.Adjustment), 0) FROM Payments p "
           "JOIN Invoice i ON i.ID = p.Invoice WHERE i.OrderID = ?"_s,
        {orderId}));
    const Money total = Money::fromVariant(db::scalar(c, u"SELECT Total FROM Orders WHERE ID = ?"_s, {orderId}));

    // An order without lines keeps both starting values and so passes as shipped exactly.
    bool allShipped = true;
    bool anyShipped = false;
    db::Query lines(c, u"SELECT oi.Quantity, (SELECT COALESCE(SUM(si.Qty), 0) FROM ShipmentItems si "
                       "WHERE si.OrderID = oi.OrderID AND si.OrderLineItem = oi.ItemNumber) AS ShippedSum "
                       "FROM OrderItems oi WHERE oi.OrderID = ?"_s);
    lines.exec({orderId});
    while (lines.next()) {
        const Money shipped = lines.money(u"ShippedSum"_s);
        if (lines.money(u"Quantity"_s) != shipped)
            allShipped = false;
        // Tested against zero, not above it, so a return of -5 with -2 shipped reads "Partially
        // Shipped".
        if (!shipped.isZero())
            anyShipped = true;
    }

    if (!allShipped)
        return anyShipped ? u"Partially Shipped"_s : u"Open"_s;
    // Payments of 50 and -50 count as nothing paid, even when the total is zero too.
    if (paid.isZero())
        return u"Fully Shipped"_s;
    return paid == total ? u"Paid"_s : u"Partially Paid"_s;
}

} // namespace

void UpdateOrderStatusByOrder(db::Connection& c, int orderId)
{
    db::Transaction tx(c);
    // NOT IN yields NULL for a NULL status, so without IS NULL that order would be passed over.
    db::exec(c, u"UPDATE Orders SET Status = ? WHERE ID = ? AND (Status IS NULL OR Status NOT IN ('Void', 'Closed'))"_s,
             {derivedStatus(c, orderId), orderId});
    // Runs even where "Void" or "Closed" kept the status.
    raiseOrderVersion(c, orderId);
    tx.commit();
}

void raiseOrderVersion(db::Connection& c, int orderId)
{
    db::exec(c, u"UPDATE Orders SET Version = Version + 1 WHERE ID = ?"_s, {orderId});
}

void UpdateOrderStatusByInvoice(db::Connection& c, int& orderId, int invoiceId)
{
    if (orderId == 0) {
        const QVariant found = db::scalar(c, u"SELECT OrderID FROM Invoice WHERE ID = ?"_s, {invoiceId});
        if (found.isNull())
            return;
        orderId = found.toInt();
    }
    UpdateOrderStatusByOrder(c, orderId);
}

void MarkPickTicketPrinted(db::Connection& c, int orderId)
{
    // The flag and its change note go together: the lists that show the
    // order follow the flag as they follow a save.
    db::Transaction tx(c);
    db::exec(c, u"UPDATE Orders SET PickTicketPrinted = 1 WHERE ID = ?"_s, {orderId});
    db::noteChanged(c, u"Orders"_s, orderId);
    tx.commit();
}

void ToggleOrderFlag(db::Connection& c, int orderId)
{
    // Flipped within the statement, so the flag need not be read first.
    db::exec(c, u"UPDATE Orders SET Flagged = CASE WHEN COALESCE(Flagged, 0) <> 0 THEN 0 ELSE 1 END WHERE ID = ?"_s,
             {orderId});
}

} // namespace ledger
