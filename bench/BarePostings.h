#pragma once

// The statements the document postings send, bare: what the timing programs
// of the order and shipment saves run as the floor of the stock ledger and
// of the order status.

#include "ledger/StockLedger.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/format/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace bench {

// Who saves the timed documents, and when.
inline const ledger::PostedBy By{QStringLiteral("bench"), QDate(2026, 3, 15)};
inline const QDateTime Now(QDate(2026, 3, 15), QTime(10, 0));

// A figure as a bare statement binds it.
inline QVariant money(const Money& m) { return QVariant::fromValue(m); }

// The stock ledger's two statements as it sends them.
inline const QString PostStock =
    QStringLiteral("INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4), "
                   "SpokenFor = ROUND(ItemLocation.SpokenFor + excluded.SpokenFor, 4), "
                   "OnOrder = ROUND(ItemLocation.OnOrder + excluded.OnOrder, 4)");
inline const QString LogStock =
    QStringLiteral("INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The order's status: what the status rule reads, then its two writes.
inline void bareOrderStatus(db::Connection& c, int orderId)
{
    db::scalar(c, QStringLiteral("SELECT COALESCE(SUM(p.Amount + p.Adjustment), 0) FROM Payments p "
                                 "JOIN Invoice i ON i.ID = p.Invoice WHERE i.OrderID = ?"),
               {orderId});
    db::scalar(c, QStringLiteral("SELECT Total FROM Orders WHERE ID = ?"), {orderId});
    db::Query lines(c, QStringLiteral("SELECT oi.Quantity, (SELECT COALESCE(SUM(si.Qty), 0) FROM ShipmentItems si "
                                      "WHERE si.OrderID = oi.OrderID AND si.OrderLineItem = oi.ItemNumber) AS ShippedSum "
                                      "FROM OrderItems oi WHERE oi.OrderID = ?"));
    lines.exec({orderId});
    while (lines.next()) {
    }
    db::exec(c, QStringLiteral("UPDATE Orders SET Status = ? WHERE ID = ? AND (Status IS NULL OR Status NOT IN ('Void', 'Closed'))"),
             {QStringLiteral("Open"), orderId});
    db::exec(c, QStringLiteral("UPDATE Orders SET Version = Version + 1 WHERE ID = ?"), {orderId});
}

} // namespace bench
