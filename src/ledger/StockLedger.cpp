#include "ledger/StockLedger.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

QVariant figure(const std::optional<Money>& change)
{
    return change ? QVariant::fromValue(*change) : QVariant();
}

QVariant adjustmentStamp(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The figures of many stock rows in one statement: each row added or
// changed, so two workstations posting the first movement of an item at a
// location cannot collide. The sums keep the columns' four places (SQLite
// adds in binary floating point).
const QString PostConflictSql =
    u" ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4), "
    "SpokenFor = ROUND(ItemLocation.SpokenFor + excluded.SpokenFor, 4), "
    "OnOrder = ROUND(ItemLocation.OnOrder + excluded.OnOrder, 4)"_s;

// The same change where the row exists; none is added.
const QString ExistingRowSql =
    u"UPDATE ItemLocation SET Quantity = ROUND(Quantity + ?, 4), SpokenFor = ROUND(SpokenFor + ?, 4), "
    "OnOrder = ROUND(OnOrder + ?, 4) WHERE Item = ? AND Location = ?"_s;

void changeExistingFigures(db::Query& q, const StockMovement& m)
{
    q.exec({QVariant::fromValue(m.onHand.value_or(Money())), QVariant::fromValue(m.committed.value_or(Money())),
            QVariant::fromValue(m.onOrder.value_or(Money())), m.item, db::nameKey(m.location)});
}

const QStringList LogColumns{u"EntryDate"_s, u"Item"_s,  u"Location"_s, u"AdjQty"_s, u"AdjAcFor"_s,
                             u"AdjOrder"_s,  u"Notes"_s, u"AdjBy"_s,    u"AdjDate"_s};

void writeLog(db::Query& q, const StockMovement& m, const PostedBy& by)
{
    q.exec({m.entryDate.isValid() ? m.entryDate : by.today, QString::number(m.item), db::nameKey(m.location),
            figure(m.onHand), figure(m.committed), figure(m.onOrder), m.notes, by.user, adjustmentStamp(m.adjDate)});
}

// The movements in the order every save locks stock rows (by item, then
// location; SaveLocks.h), so two postings of the same rows wait for each
// other instead of deadlocking.
QList<const StockMovement*> inLockOrder(const QList<StockMovement>& movements)
{
    QList<const StockMovement*> ordered;
    ordered.reserve(movements.size());
    for (const StockMovement& m : movements)
        ordered.append(&m);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const StockMovement* a, const StockMovement* b) { return lockedBefore(*a, *b); });
    return ordered;
}

// post(): every stock row the movements name changed once by their sums
// (one statement, the rows in lock order: PostgreSQL refuses to change a
// row twice in one), then every movement's log row in the movements' own
// order (one more).
void postTogether(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by)
{
    struct RowChange {
        int item;
        QString location;
        Money onHand, committed, onOrder;
    };
    QList<RowChange> rows;
    const StockMovement* previous = nullptr;
    for (const StockMovement* m : inLockOrder(movements)) {
        if (!previous || lockedBefore(*previous, *m))
            rows.append({m->item, db::nameKey(m->location), {}, {}, {}});
        RowChange& r = rows.last();
        r.onHand += m->onHand.value_or(Money());
        r.committed += m->committed.value_or(Money());
        r.onOrder += m->onOrder.value_or(Money());
        previous = m;
    }
    QVariantList figures;
    figures.reserve(rows.size() * 5);
    for (const RowChange& r : rows)
        figures << r.item << r.location << QVariant::fromValue(r.onHand) << QVariant::fromValue(r.committed)
                << QVariant::fromValue(r.onOrder);
    QVariantList log;
    log.reserve(movements.size() * LogColumns.size());
    for (const StockMovement& m : movements)
        log << (m.entryDate.isValid() ? m.entryDate : by.today) << QString::number(m.item) << db::nameKey(m.location)
            << figure(m.onHand) << figure(m.committed) << figure(m.onOrder) << m.notes << by.user
            << adjustmentStamp(m.adjDate);
    db::Transaction tx(c);
    db::insertRows(c, u"ItemLocation"_s, {u"Item"_s, u"Location"_s, u"Quantity"_s, u"SpokenFor"_s, u"OnOrder"_s},
                   figures, PostConflictSql);
    db::insertRows(c, u"Adjustments"_s, LogColumns, log);
    tx.commit();
}

// postToExistingRow(): each movement's figures where its row exists and
// its log row, the two statements prepared once, the figures in lock order.
// Inside the caller's transaction this joins it; a lone call is atomic on
// its own.
void postToExisting(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by)
{
    db::Transaction tx(c);
    db::Query figures(c, ExistingRowSql);
    for (const StockMovement* m : inLockOrder(movements))
        changeExistingFigures(figures, *m);
    db::Query log(c, db::insertSql(u"Adjustments"_s, LogColumns));
    for (const StockMovement& m : movements)
        writeLog(log, m, by);
    tx.commit();
}

} // namespace

bool lockedBefore(const StockMovement& a, const StockMovement& b)
{
    if (a.item != b.item)
        return a.item < b.item;
    return db::nameKey(a.location).toCaseFolded() < db::nameKey(b.location).toCaseFolded();
}

void StockLedger::post(db::Connection& c, const StockMovement& m, const PostedBy& by)
{
    post(c, QList<StockMovement>{m}, by);
}

void StockLedger::post(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by)
{
    if (!movements.isEmpty())
        postTogether(c, movements, by);
}

void StockLedger::postToExistingRow(db::Connection& c, const StockMovement& m, const PostedBy& by)
{
    postToExistingRow(c, QList<StockMovement>{m}, by);
}

void StockLedger::postToExistingRow(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by)
{
    if (!movements.isEmpty())
        postToExisting(c, movements, by);
}

void StockLedger::takeOutRolls(db::Connection& c, const QList<qint64>& rollIds, const QString& location,
                               const QString& notesPrefix, const QDate& entryDate, const QDateTime& adjDate,
                               const PostedBy& by)
{
    if (rollIds.isEmpty())
        return;
    const db::Dialect& d = c.dialect();
    const QVariant rolls = d.keyList(rollIds);
    const QString at = db::nameKey(location);
    const QString yardsOff = u"ROUND(-SUM(COALESCE(r.Yards, 0)), 4)"_s;
    // Each listed roll joined to its row, the rows read by their keys: a
    // plain join of the list to RollSN is planned as a pass over the whole
    // table once the list is long, however few of its rows are listed.
    const QString listed = u"%1 k JOIN (SELECT ID, ItemID, Yards FROM RollSN WHERE ID IN (SELECT ID FROM %1 l)) r ON r.ID = k.ID"_s
                               .arg(d.keyRows());
    db::Transaction tx(c);
    db::exec(c,
             u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) "
             "SELECT r.ItemID, ?, %1, 0, 0 FROM %2 WHERE r.ItemID IS NOT NULL "
             "GROUP BY r.ItemID "
             "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4)"_s
                 .arg(yardsOff, listed),
             {at, rolls, rolls});
    // A roll of no item has no stock row of its own: item 0's, if any.
    db::exec(c,
             u"UPDATE ItemLocation SET Quantity = ROUND(Quantity + (SELECT %1 FROM %2 WHERE r.ItemID IS NULL), 4) "
             "WHERE Item = 0 AND Location = ? AND EXISTS (SELECT 1 FROM %2 WHERE r.ItemID IS NULL)"_s
                 .arg(yardsOff, listed),
             {rolls, rolls, at, rolls, rolls});
    db::exec(c,
             u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
             "SELECT ?, CAST(COALESCE(r.ItemID, 0) AS VARCHAR(20)), ?, -COALESCE(r.Yards, 0), NULL, NULL, "
             "CAST(? AS VARCHAR(255)) || CAST(r.ID AS VARCHAR(20)), ?, ? "
             "FROM %1 ORDER BY k.Ordinal"_s.arg(listed),
             {entryDate.isValid() ? entryDate : by.today, at, notesPrefix, by.user, adjustmentStamp(adjDate), rolls, rolls});
    tx.commit();
}

namespace ledgerNotes {

QString order(int orderId, bool newOrder)
{
    return u"Order %1 %2"_s.arg(orderId).arg(newOrder ? u"Entry"_s : u"Edit"_s);
}

QString shipment(int shipmentId, bool newShipment)
{
    return u"Shipment %1 %2"_s.arg(shipmentId).arg(newShipment ? u"Entry"_s : u"Edit"_s);
}

QString directSale(int shipmentId)
{
    return u"Shipment %1 Entry (Direct Sale)"_s.arg(shipmentId);
}

QString purchaseOrder(int po, bool newPurchaseOrder)
{
    return u"Purchase Order %1 %2"_s.arg(po).arg(newPurchaseOrder ? u"Entry"_s : u"Edit"_s);
}

QString manualMovementCondition(const QString& notes)
{
    return u"LOWER(SUBSTR(%1, 1, 4)) NOT IN ('ship', 'purc', 'orde')"_s.arg(notes);
}

bool isDocumentNotes(const QString& notes)
{
    const QString start = notes.left(4).toLower();
    return start == u"ship"_s || start == u"purc"_s || start == u"orde"_s;
}

QString rollEdit(qint64 rollId)
{
    return u"Roll Edit:%1"_s.arg(rollId);
}

QString rollDeleted(qint64 rollId)
{
    return u"Roll Deleted: %1"_s.arg(rollId);
}

QString rollSplit(qint64 rollId)
{
    return u"Roll Split: SN%1"_s.arg(rollId);
}

QString rollCount(const QString& description, qint64 rollId)
{
    return rollCountPrefix(description) + QString::number(rollId);
}

QString rollCountPrefix(const QString& description)
{
    return description + u" SN: "_s;
}

QString inventoryAdjustment(const QString& description)
{
    return u"INV. ADJ: "_s + description;
}

} // namespace ledgerNotes

} // namespace ledger
