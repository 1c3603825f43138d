#include "ledger/SaveLocks.h"

#include "platform/db/ChangedRows.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowLock.h"
#include "platform/db/RowWrites.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// Stock rows bound per statement: far below what either engine allows.
constexpr qsizetype KeysPerStatement = 500;

// Runs `select` (ordered by the key) locking the rows it reads in that
// order; `read` sees each row. The rows come at once: a lock may take
// thousands (every roll of a count, every invoice).
template <typename Read>
void lockFound(db::Connection& c, const db::BoundStatement& select, Read read)
{
    db::Query q(c, select + db::rowLock(c), db::Query::Rows::AllAtOnce);
    q.exec();
    while (q.next())
        read(q);
}

// Runs `select` ("… WHERE key IN (%1)", ordered by the key) over the keys
// in one statement, the keys bound as one value, locking the rows it reads
// in the key's order; `read` sees each row.
template <typename Key, typename Read>
void lockEach(db::Connection& c, const QString& select, const QList<Key>& keys, Read read)
{
    if (keys.isEmpty())
        return;
    const QList<qint64> list(keys.begin(), keys.end());
    lockFound(c, {select.arg(u"SELECT ID FROM %1 k"_s.arg(c.dialect().keyRows())), {c.dialect().keyList(list)}}, read);
}

// What the lock of an order reads of it.
QString orderColumns()
{
    return u"SELECT ID, Version, Status, Location FROM Orders WHERE "_s;
}

SaveLocks::Order readOrder(const db::Query& q)
{
    return {q.toInt64(u"Version"_s), q.text(u"Status"_s), q.text(u"Location"_s)};
}

// A document is locked because the save writes it: the lists showing it
// read it again once the save is stored.
const QString OrdersTable = u"Orders"_s;
const QString InvoiceTable = u"Invoice"_s;

} // namespace

SaveLocks::SaveLocks(db::Connection& c) : m_c(c) {}

void SaveLocks::take(Kind kind)
{
    if (m_last && *m_last >= kind)
        throw std::logic_error("A save took its row locks out of order (see ledger/SaveLocks.h).");
    m_last = kind;
}

void SaveLocks::customersWhere(const db::BoundStatement& where)
{
    take(Kind::Customer);
    lockFound(m_c, u"SELECT ID FROM Customer WHERE "_s + where + u" ORDER BY ID"_s, [](const db::Query&) {});
}

QHash<int, SaveLocks::Order> SaveLocks::orders(const QList<int>& ids)
{
    take(Kind::Order);
    QHash<int, Order> out;
    lockEach(m_c, orderColumns() + u"ID IN (%1) ORDER BY ID"_s, ids, [&](const db::Query& q) {
        out.insert(q.toInt(u"ID"_s), readOrder(q));
        db::noteChanged(m_c, OrdersTable, q.toInt(u"ID"_s));
    });
    return out;
}

SaveLocks::Order SaveLocks::order(const db::LoadedRow& loaded)
{
    const int id = loaded.key.toInt();
    const QHash<int, Order> found = orders({id});
    if (!found.contains(id))
        throw db::RecordChanged(db::RowState::Deleted);
    if (found.value(id).Version != loaded.version)
        throw db::RecordChanged(db::RowState::Changed);
    return found.value(id);
}

QHash<int, SaveLocks::Order> SaveLocks::ordersWhere(const db::BoundStatement& where)
{
    take(Kind::Order);
    QHash<int, Order> out;
    lockFound(m_c, orderColumns() + where + u" ORDER BY ID"_s, [&](const db::Query& q) {
        out.insert(q.toInt(u"ID"_s), readOrder(q));
        db::noteChanged(m_c, OrdersTable, q.toInt(u"ID"_s));
    });
    return out;
}

QHash<int, qint64> SaveLocks::purchaseOrders(const QList<int>& pos)
{
    take(Kind::PurchaseOrder);
    QHash<int, qint64> out;
    lockEach(m_c, u"SELECT PO, Version FROM PurchaseOrder WHERE PO IN (%1) ORDER BY PO"_s, pos,
             [&](const db::Query& q) { out.insert(q.toInt(u"PO"_s), q.toInt64(u"Version"_s)); });
    return out;
}

void SaveLocks::shipments(const QList<int>& ids)
{
    take(Kind::Shipment);
    lockEach(m_c, u"SELECT ID FROM Shipment WHERE ID IN (%1) ORDER BY ID"_s, ids, [](const db::Query&) {});
}

void SaveLocks::shipment(const db::LoadedRow& loaded)
{
    take(Kind::Shipment);
    db::lockIfCurrent(m_c, {u"Shipment"_s, u"ID"_s}, loaded);
}

void SaveLocks::shipmentsWhere(const db::BoundStatement& where)
{
    take(Kind::Shipment);
    lockFound(m_c, u"SELECT ID FROM Shipment WHERE "_s + where + u" ORDER BY ID"_s, [](const db::Query&) {});
}

void SaveLocks::invoices(const QList<int>& ids)
{
    take(Kind::Invoice);
    lockEach(m_c, u"SELECT ID FROM Invoice WHERE ID IN (%1) ORDER BY ID"_s, ids,
             [&](const db::Query& q) { db::noteChanged(m_c, InvoiceTable, q.toInt(u"ID"_s)); });
}

QList<int> SaveLocks::invoicesWhere(const db::BoundStatement& where)
{
    take(Kind::Invoice);
    QList<int> out;
    lockFound(m_c, u"SELECT ID FROM Invoice WHERE "_s + where + u" ORDER BY ID"_s,
              [&](const db::Query& q) {
                  out.append(q.toInt(u"ID"_s));
                  db::noteChanged(m_c, InvoiceTable, q.toInt(u"ID"_s));
              });
    return out;
}

void SaveLocks::allInvoices()
{
    take(Kind::Invoice);
    // Nothing to read where the transaction holds the whole database.
    if (m_c.dialect().isPostgres())
        lockFound(m_c, {u"SELECT ID FROM Invoice ORDER BY ID"_s, {}}, [](const db::Query&) {});
}

QHash<qint64, SaveLocks::Roll> SaveLocks::rolls(const QList<qint64>& serials)
{
    take(Kind::Roll);
    QHash<qint64, Roll> out;
    lockEach(m_c,
             u"SELECT ID, Received, Shipped, Deleted, ShipmentID, Yards, Version, ItemID FROM RollSN WHERE ID IN (%1) "
             "ORDER BY ID"_s,
             serials, [&](const db::Query& q) {
                 out.insert(q.toInt64(u"ID"_s),
                            {q.flag(u"Received"_s), q.flag(u"Shipped"_s), q.flag(u"Deleted"_s),
                             q.optionalInt(u"ShipmentID"_s), q.optionalMoney(u"Yards"_s), q.toInt64(u"Version"_s),
                             q.optionalInt(u"ItemID"_s)});
             });
    return out;
}

void SaveLocks::rollsUnread(const QList<qint64>& serials)
{
    take(Kind::Roll);
    // SQLite's transaction holds every roll already.
    if (m_c.dialect().isPostgres())
        lockEach(m_c, u"SELECT ID FROM RollSN WHERE ID IN (%1) ORDER BY ID"_s, serials, [](const db::Query&) {});
}

void SaveLocks::stock(const QList<StockMovement>& posted, const QList<StockMovement>& toExistingRows)
{
    take(Kind::Stock);
    if (!m_c.dialect().isPostgres())
        return;
    // A row the postings will add is added here, in its turn, so that two
    // saves adding the same row wait for each other in key order too.
    QList<std::pair<const StockMovement*, bool>> rows;
    for (const StockMovement& m : posted)
        rows.append({&m, true});
    for (const StockMovement& m : toExistingRows)
        rows.append({&m, false});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return lockedBefore(*a.first, *b.first); });
    // The rows in runs: a run of rows to add, one statement that adds them
    // in order; a run of rows to lock only, one that locks them in order.
    // A row is added only when each of its movements would add it; a
    // movement to an existing row only must still find it missing (it never
    // had that posting).
    QVariantList adds, locks;
    int ordinal = 0;
    auto flush = [&] {
        if (!adds.isEmpty())
            db::insertRows(m_c, u"ItemLocation"_s, {u"Item"_s, u"Location"_s, u"Quantity"_s, u"SpokenFor"_s, u"OnOrder"_s},
                           adds, u" ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ItemLocation.Quantity"_s);
        if (!locks.isEmpty()) {
            const QString row = u"(CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS CITEXT))"_s;
            db::Query lock(m_c, u"SELECT il.Item FROM ItemLocation il JOIN (VALUES %1) AS k (Ordinal, Item, Location) "
                                "ON il.Item = k.Item AND il.Location = k.Location ORDER BY k.Ordinal FOR UPDATE OF il"_s
                                    .arg(QStringList(locks.size() / 3, row).join(u", "_s)));
            for (const QVariant& v : locks)
                lock.bind(v);
            lock.exec();
        }
        adds.clear();
        locks.clear();
    };
    for (qsizetype i = 0; i < rows.size();) {
        const StockMovement& row = *rows[i].first;
        bool addsRow = true;
        for (; i < rows.size() && !lockedBefore(row, *rows[i].first); ++i)
            addsRow = addsRow && rows[i].second;
        if (addsRow ? !locks.isEmpty() : (!adds.isEmpty() || locks.size() >= 3 * KeysPerStatement))
            flush();
        if (addsRow)
            adds << row.item << db::nameKey(row.location) << 0 << 0 << 0;
        else
            locks << ++ordinal << row.item << db::nameKey(row.location);
    }
    flush();
}

void lockStockTables(db::Connection& c)
{
    if (c.dialect().isPostgres())
        c.execDirect(u"LOCK TABLE Orders, OrderItems, PurchaseOrder, PurchaseOrderItems, Shipment, ShipmentItems, "
                     "ItemLocation IN EXCLUSIVE MODE"_s);
}

} // namespace ledger
