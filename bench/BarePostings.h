#pragma once

// The statements the document postings send, bare: what the timing programs
// of the saves run as the floor of the stock ledger and of the order status;
// and the set-based floor of a save's rows, one statement a table and kind of
// change, every value bound.

#include "BareStatement.h"
#include "ledger/StockLedger.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/format/Money.h"

#include <QDateTime>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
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

// ---- the set-based floor -----------------------------------------------------

// Rows of a table added the fastest way the engine takes many, `values`
// row after row, bare, each statement prepared once. PostgreSQL answers
// each statement by a round trip: multi-row inserts. On SQLite, which has
// none, one row a statement: Qt binds a long statement's values more
// slowly than SQLite runs a short one again (multi-row inserts made this
// floor several times slower than the save it measures, and one statement
// reading every row from a bound JSON text was slower than this too).
inline void bareInsertRows(db::Connection& c, const QString& table, const QStringList& columns,
                           const QVariantList& values, const QString& suffix = {})
{
    const qsizetype width = columns.size(), rows = values.size() / width;
    const qsizetype batch = c.dialect().isPostgres() ? db::rowsPerInsert(c, int(width)) : 1;
    QSqlQuery full(c.database()), partial(c.database());
    for (qsizetype first = 0; first < rows; first += batch) {
        const qsizetype n = std::min(batch, rows - first);
        QSqlQuery& q = n == batch ? full : partial;
        if (first == 0 || n != batch)
            if (!q.prepare(db::insertSql(table, columns, int(n)) + suffix))
                throw db::Error(q.lastError().text(), table);
        for (qsizetype i = first * width, end = (first + n) * width; i < end; ++i)
            q.addBindValue(db::bindable(c.driver(), values[i]));
        if (!q.exec())
            throw db::Error(q.lastError().text(), q.lastQuery());
    }
}

// The stock rows the movements change, locked as a save locks them on
// PostgreSQL (SQLite's write lock is the whole database's): one statement
// adding the rows that are missing and locking all, in key order.
inline void bareLockStock(db::Connection& c, const QList<ledger::StockMovement>& moves)
{
    if (!c.dialect().isPostgres())
        return;
    QMap<std::pair<int, QString>, QString> rows;
    for (const ledger::StockMovement& m : moves)
        rows.insert({m.item, m.location.toCaseFolded()}, m.location);
    QVariantList v;
    for (auto r = rows.cbegin(); r != rows.cend(); ++r)
        v << r.key().first << *r << 0 << 0 << 0;
    bareInsertRows(c, QStringLiteral("ItemLocation"),
                   {QStringLiteral("Item"), QStringLiteral("Location"), QStringLiteral("Quantity"),
                    QStringLiteral("SpokenFor"), QStringLiteral("OnOrder")},
                   v, QStringLiteral(" ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ItemLocation.Quantity"));
}

// The stock ledger's movements, set-based: each stock row changed once by
// the sums of its movements (rows in the order saves lock them), then every
// movement's log row: two statements.
inline void bareSetStock(db::Connection& c, const QList<ledger::StockMovement>& moves)
{
    struct Sums {
        QString location;
        Money onHand, committed, onOrder;
    };
    QMap<std::pair<int, QString>, Sums> rows;
    for (const ledger::StockMovement& m : moves) {
        Sums& r = rows[{m.item, m.location.toCaseFolded()}];
        r.location = m.location;
        r.onHand += m.onHand.value_or(Money());
        r.committed += m.committed.value_or(Money());
        r.onOrder += m.onOrder.value_or(Money());
    }
    QVariantList figures;
    for (auto r = rows.cbegin(); r != rows.cend(); ++r)
        figures << r.key().first << r->location << money(r->onHand) << money(r->committed) << money(r->onOrder);
    bareInsertRows(c, QStringLiteral("ItemLocation"),
                   {QStringLiteral("Item"), QStringLiteral("Location"), QStringLiteral("Quantity"),
                    QStringLiteral("SpokenFor"), QStringLiteral("OnOrder")},
                   figures, PostStock.mid(PostStock.indexOf(QStringLiteral(" ON CONFLICT"))));
    auto figure = [](const std::optional<Money>& m) { return m ? money(*m) : QVariant(); };
    QVariantList log;
    for (const ledger::StockMovement& m : moves)
        log << (m.entryDate.isValid() ? m.entryDate : By.today) << QString::number(m.item) << m.location
            << figure(m.onHand) << figure(m.committed) << figure(m.onOrder) << m.notes << By.user
            << (m.adjDate.isValid() ? QVariant(m.adjDate) : QVariant());
    bareInsertRows(c, QStringLiteral("Adjustments"),
                   {QStringLiteral("EntryDate"), QStringLiteral("Item"), QStringLiteral("Location"),
                    QStringLiteral("AdjQty"), QStringLiteral("AdjAcFor"), QStringLiteral("AdjOrder"),
                    QStringLiteral("Notes"), QStringLiteral("AdjBy"), QStringLiteral("AdjDate")},
                   log);
}

} // namespace bench
