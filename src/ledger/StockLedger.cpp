#include "ledger/StockLedger.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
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

// One statement adds the row or changes it, so two workstations posting the
// first movement of an item at a location cannot collide. The sums keep the
// columns' four places (SQLite adds in binary floating point).
const QString PostSql =
    u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) VALUES (?, ?, ?, ?, ?) "
    "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4), "
    "SpokenFor = ROUND(ItemLocation.SpokenFor + excluded.SpokenFor, 4), "
    "OnOrder = ROUND(ItemLocation.OnOrder + excluded.OnOrder, 4)"_s;

// The same change where the row exists; none is added.
const QString ExistingRowSql =
    u"UPDATE ItemLocation SET Quantity = ROUND(Quantity + ?, 4), SpokenFor = ROUND(SpokenFor + ?, 4), "
    "OnOrder = ROUND(OnOrder + ?, 4) WHERE Item = ? AND Location = ?"_s;

const QString LogSql =
    u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;

void postFigures(db::Query& q, const StockMovement& m)
{
    q.exec({m.item, db::nameKey(m.location), QVariant::fromValue(m.onHand.value_or(Money())),
            QVariant::fromValue(m.committed.value_or(Money())), QVariant::fromValue(m.onOrder.value_or(Money()))});
}

void changeExistingFigures(db::Query& q, const StockMovement& m)
{
    q.exec({QVariant::fromValue(m.onHand.value_or(Money())), QVariant::fromValue(m.committed.value_or(Money())),
            QVariant::fromValue(m.onOrder.value_or(Money())), m.item, db::nameKey(m.location)});
}

void writeLog(db::Query& q, const StockMovement& m, const PostedBy& by)
{
    q.exec({m.entryDate.isValid() ? m.entryDate : by.today, QString::number(m.item), db::nameKey(m.location),
            figure(m.onHand), figure(m.committed), figure(m.onOrder), m.notes, by.user, adjustmentStamp(m.adjDate)});
}

// Each movement's figures (`figuresSql`, bound by `changeFigures`) and its
// log row, the two statements prepared once. The figures and their log rows
// are stored together: inside the caller's transaction this joins it, and a
// lone call is atomic on its own. The figures change row by row in the order
// every save locks stock rows (by item, then location; SaveLocks.h), so two
// postings of the same rows wait for each other instead of deadlocking; the
// log rows keep the movements' own order.
void postEach(db::Connection& c, const QString& figuresSql, void (*changeFigures)(db::Query&, const StockMovement&),
              const QList<StockMovement>& movements, const PostedBy& by)
{
    if (movements.isEmpty())
        return;
    QList<const StockMovement*> inLockOrder;
    for (const StockMovement& m : movements)
        inLockOrder.append(&m);
    std::stable_sort(inLockOrder.begin(), inLockOrder.end(),
                     [](const StockMovement* a, const StockMovement* b) { return lockedBefore(*a, *b); });
    db::Transaction tx(c);
    db::Query figures(c, figuresSql);
    for (const StockMovement* m : inLockOrder)
        changeFigures(figures, *m);
    db::Query log(c, LogSql);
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
    postEach(c, PostSql, postFigures, movements, by);
}

void StockLedger::postToExistingRow(db::Connection& c, const StockMovement& m, const PostedBy& by)
{
    postToExistingRow(c, QList<StockMovement>{m}, by);
}

void StockLedger::postToExistingRow(db::Connection& c, const QList<StockMovement>& movements, const PostedBy& by)
{
    postEach(c, ExistingRowSql, changeExistingFigures, movements, by);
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
    db::Transaction tx(c);
    db::exec(c,
             u"INSERT INTO ItemLocation (Item, Location, Quantity, SpokenFor, OnOrder) "
             "SELECT r.ItemID, ?, %1, 0, 0 FROM %2 k JOIN RollSN r ON r.ID = k.ID WHERE r.ItemID IS NOT NULL "
             "GROUP BY r.ItemID "
             "ON CONFLICT (Item, Location) DO UPDATE SET Quantity = ROUND(ItemLocation.Quantity + excluded.Quantity, 4)"_s
                 .arg(yardsOff, d.keyRows()),
             {at, rolls});
    // A roll of no item has no stock row of its own: item 0's, if any.
    db::exec(c,
             u"UPDATE ItemLocation SET Quantity = ROUND(Quantity + (SELECT %1 FROM %2 k JOIN RollSN r ON r.ID = k.ID "
             "WHERE r.ItemID IS NULL), 4) WHERE Item = 0 AND Location = ? AND EXISTS (SELECT 1 FROM %3 k "
             "JOIN RollSN r ON r.ID = k.ID WHERE r.ItemID IS NULL)"_s
                 .arg(yardsOff, d.keyRows(), d.keyRows()),
             {rolls, at, rolls});
    db::exec(c,
             u"INSERT INTO Adjustments (EntryDate, Item, Location, AdjQty, AdjAcFor, AdjOrder, Notes, AdjBy, AdjDate) "
             "SELECT ?, CAST(COALESCE(r.ItemID, 0) AS VARCHAR(20)), ?, -COALESCE(r.Yards, 0), NULL, NULL, "
             "CAST(? AS VARCHAR(255)) || CAST(r.ID AS VARCHAR(20)), ?, ? "
             "FROM %1 k JOIN RollSN r ON r.ID = k.ID ORDER BY k.Ordinal"_s.arg(d.keyRows()),
             {entryDate.isValid() ? entryDate : by.today, at, notesPrefix, by.user, adjustmentStamp(adjDate), rolls});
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
