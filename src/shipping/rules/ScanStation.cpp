#include "shipping/rules/ScanStation.h"

#include "ledger/Barcodes.h"
#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace shipping {

QList<ScanLine> loadScanLines(db::Connection& c, qint64 orderId)
{
    // The order's live scans added up by the roll's item; a line takes the
    // sum of its own item only, so each line shows in one row.
    db::Query q(c, u"SELECT OrderItems.ItemNumber AS ItemNumber, OrderItems.ItemName AS ItemName, "
                   "OrderItems.Quantity AS Quantity, OrderItems.Shipped AS Shipped, PrevScan.Yards AS Scanned, "
                   "OrderItems.Item AS Item, OrderItems.ItemDescription AS ItemDescription, "
                   "Item.Description AS Description FROM OrderItems LEFT JOIN Item ON OrderItems.Item = Item.ID "
                   "LEFT JOIN (SELECT RollSN.ItemID AS ItemID, SUM(RollSN.Yards) AS Yards "
                   "FROM BCScanShipment INNER JOIN RollSN ON BCScanShipment.SN = RollSN.ID "
                   "WHERE BCScanShipment.OrderID = ? AND BCScanShipment.Deleted = 0 "
                   "GROUP BY RollSN.ItemID) PrevScan ON OrderItems.Item = PrevScan.ItemID "
                   "WHERE OrderItems.OrderID = ? ORDER BY OrderItems.ItemNumber"_s);
    q.exec({orderId, orderId});
    QList<ScanLine> out;
    while (q.next()) {
        ScanLine l;
        l.ItemNumber = q.toInt(u"ItemNumber"_s);
        l.ItemName = q.text(u"ItemName"_s);
        l.open = q.optionalMoney(u"Quantity"_s).value_or(Money()) - q.optionalMoney(u"Shipped"_s).value_or(Money());
        l.scanned = q.optionalMoney(u"Scanned"_s).value_or(Money());
        l.Item = q.optionalInt(u"Item"_s);
        l.ItemDescription = q.text(u"ItemDescription"_s);
        l.Description = q.text(u"Description"_s);
        out.append(l);
    }
    return out;
}

namespace {

// The order a live scan of the roll is recorded for; 0 for none.
qint64 scannedFor(db::Connection& c, qint64 serial)
{
    return db::scalar(c, u"SELECT COALESCE(OrderID, 0) FROM BCScanShipment WHERE SN = ? AND Deleted = 0"_s, {serial})
        .toLongLong();
}

// Whether what `write` noted of roll `serial`'s scan, typed by `user` at
// `at`, is in the database (see scanRoll).
bool writeStands(db::Connection& c, qint64 serial, const ScanWrite& write, const QString& user, const QDateTime& at)
{
    if (write.result == RollScan::Result::Removed)
        return !db::exists(c, u"SELECT 1 FROM BCScanShipment WHERE SN = ? AND OrderID = ? AND Deleted = 0"_s,
                           {serial, write.order});
    return db::exists(c, u"SELECT 1 FROM BCScanShipment WHERE SN = ? AND OrderID = ? AND OrderRow = ? "
                         "AND ScannedBy = ? AND ScannedDate = ?"_s,
                      {serial, write.order, write.line, user, at});
}

// The first line of the item with yards left to ship; 0 for none.
int firstOpenLine(const QList<ScanLine>& lines, int item)
{
    for (const ScanLine& l : lines)
        if (l.Item == item && l.open > Money())
            return l.ItemNumber;
    return 0;
}

} // namespace

std::optional<int> orderItemOfRoll(const QList<ScanLine>& lines, const std::optional<int>& rollItem)
{
    if (rollItem)
        for (const ScanLine& l : lines)
            if (l.Item == rollItem)
                return rollItem;
    return std::nullopt;
}

RollScan scanRoll(db::Connection& c, std::optional<qint64> orderId, const QList<ScanLine>& lines, qint64 serial,
                  const QString& user, const QDateTime& now, const std::function<void(const RollScan&)>& beforeCommit,
                  const std::optional<ScanWrite>& noted)
{
    using Result = RollScan::Result;
    // The roll's lock first, as every save that changes a roll takes it, and
    // everything below read under it: a count, a shipment or a split of the
    // roll either ends before the scan reads the roll or finds the scan
    // recorded, never both.
    db::Transaction tx(c);
    ledger::SaveLocks(c).rolls({serial});
    // Under the lock, which the earlier try's transaction held to its end: a
    // commit of it still under way on the server is seen made or not made.
    if (noted && writeStands(c, serial, *noted, user, now))
        return {.result = noted->result, .line = noted->line};
    if (const qint64 scanned = scannedFor(c, serial)) {
        if (scanned != orderId.value_or(0))
            return {Result::OtherOrder, scanned};
        db::exec(c, u"DELETE FROM BCScanShipment WHERE SN = ?"_s, {serial});
        const RollScan removed{Result::Removed};
        if (beforeCommit)
            beforeCommit(removed);
        tx.commit();
        return removed;
    }

    std::optional<int> item;
    QString itemName, description;
    {
        db::Query roll(c, u"SELECT RollSN.ItemID AS ItemID, COALESCE(Item.Name, RollSN.ItemName) AS ItemName, "
                          "RollSN.Description AS Description, RollSN.Received AS Received, "
                          "RollSN.Shipped AS Shipped, RollSN.Deleted AS Deleted "
                          "FROM RollSN LEFT JOIN Item ON Item.ID = RollSN.ItemID WHERE RollSN.ID = ?"_s);
        roll.exec({serial});
        if (!roll.next())
            return {Result::Invalid};
        // An empty flag passes its test.
        if (!roll.isNull(u"Received"_s) && roll.toInt(u"Received"_s) == 0)
            return {Result::NotReceived};
        if (roll.flag(u"Shipped"_s))
            return {Result::Shipped};
        if (roll.flag(u"Deleted"_s))
            return {Result::Deleted};
        item = roll.optionalInt(u"ItemID"_s);
        itemName = roll.text(u"ItemName"_s);
        description = roll.text(u"Description"_s).trimmed();
    }

    // The order as it is stored now, not as the grid last showed it: a line
    // taken off, renumbered or shipped in full since is seen here.
    const QList<ScanLine> stored = orderId ? loadScanLines(c, *orderId) : QList<ScanLine>();
    const std::optional<int> lineItem = orderItemOfRoll(stored, item);
    if (!lineItem) {
        if (orderItemOfRoll(lines, item))
            return {Result::NoOpenLine};
        // Described as a line's item is: the roll was taken for that item.
        for (const ScanLine& l : stored)
            if (!description.isEmpty() && l.Description.trimmed() == description)
                return {.result = Result::OtherItem, .serial = serial, .rollItem = itemName, .lineItem = l.ItemName};
        return {Result::NotOnOrder};
    }
    const int line = firstOpenLine(stored, *lineItem);
    if (line == 0)
        return {Result::NoOpenLine};
    if (!recordScan(c, *orderId, line, serial, user, now))
        return {Result::OtherOrder, scannedFor(c, serial)};
    const RollScan recorded{Result::Recorded, 0, line};
    if (beforeCommit)
        beforeCommit(recorded);
    tx.commit();
    return recorded;
}

bool recordScan(db::Connection& c, qint64 orderId, int line, qint64 serial, const QString& user,
                const QDateTime& now)
{
    // The unique index over live scans turns a second station's insert into nothing.
    return db::exec(c,
                    u"INSERT INTO BCScanShipment (OrderID, OrderRow, SN, ScannedDate, ScannedBy, Scanner, Deleted) "
                    "VALUES (?, ?, ?, ?, ?, ?, 0) ON CONFLICT DO NOTHING"_s,
                    {orderId, line, serial, now, user, user})
           == 1;
}

QString rollScanText(const RollScan& scan)
{
    using Result = RollScan::Result;
    switch (scan.result) {
    case Result::OtherOrder:
        return u"This Roll has already been scanned to another order: "_s + QString::number(scan.otherOrder);
    case Result::Invalid:
        return u"This Roll is invalid."_s;
    case Result::NotReceived:
        return u"This Roll has not been received."_s;
    case Result::Shipped:
        return u"This Roll has already been shipped."_s;
    case Result::Deleted:
        return u"This Roll has been deleted."_s;
    case Result::NotOnOrder:
        return u"The SKU Cannot be found on this Order."_s;
    case Result::OtherItem:
        return u"%1 is %2; this order has %3"_s.arg(ledger::rollSerialText(scan.serial), scan.rollItem, scan.lineItem);
    case Result::NoOpenLine:
        return u"The SKU has no open line left on this Order."_s;
    case Result::Recorded:
    case Result::Removed:
        break;
    }
    return {};
}

} // namespace shipping
