#include "purchasing/rules/PurchaseOrderSave.h"

#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "platform/format/Limits.h"
#include "purchasing/rules/PurchaseOrderRecords.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

QVariant money(const Money& m) { return QVariant::fromValue(m); }

// The header's columns in the order the save sets them, the status aside.
db::ColumnValues headerColumns(const PurchaseOrderHeader& h, const ledger::PostedBy& by)
{
    db::ColumnValues v{{u"TrackNumber"_s, h.TrackNumber},
                       {u"Vendor"_s, h.Vendor},
                       {u"PODate"_s, h.PODate},
                       {u"ShipDate"_s, h.ShipDate},
                       {u"EntryDate"_s, by.today},
                       {u"EnteredBy"_s, by.user}};
    db::putWhenFilled(v, u"ShipToLocation"_s, h.ShipToLocation);
    db::putWhenFilled(v, u"ShipTo"_s, h.ShipTo);
    db::putWhenFilled(v, u"ShipToAddress1"_s, h.ShipToAddress1);
    db::putWhenFilled(v, u"ShipToAddress2"_s, h.ShipToAddress2);
    db::putWhenFilled(v, u"ShipToCity"_s, h.ShipToCity);
    db::putWhenFilled(v, u"ShipToState"_s, h.ShipToState);
    db::putWhenFilled(v, u"ShipToZip"_s, h.ShipToZip);
    v << QPair<QString, QVariant>{u"Freight"_s, money(h.Freight)}
      << QPair<QString, QVariant>{u"Misc"_s, money(h.Misc)}
      << QPair<QString, QVariant>{u"SubTotal"_s, money(h.SubTotal.roundedHalfAwayFromZero())}
      << QPair<QString, QVariant>{u"Total"_s, money(h.Total.roundedHalfAwayFromZero())}
      << QPair<QString, QVariant>{u"ETA"_s, h.ETA}
      << QPair<QString, QVariant>{u"TotalWeight"_s, money(h.TotalWeight)};
    db::putWhenFilled(v, u"Memo"_s, h.Memo);
    return v;
}

void writeLines(db::Connection& c, int po, const QList<PurchaseOrderLine>& lines)
{
    db::exec(c, u"DELETE FROM PurchaseOrderItems WHERE PO = ?"_s, {po});
    QVariantList values;
    for (const PurchaseOrderLine& line : lines)
        values << po << line.ItemNumber << line.ItemName << line.VendorPartNumber << money(line.Quantity)
               << money(line.Received) << money(line.PriceEach) << money(line.PriceExt) << money(line.WeightEach)
               << money(line.WeightExt) << line.Item << line.DueDate << line.Note
               << (line.DueDate2.isValid() ? QVariant(line.DueDate2) : QVariant());
    db::insertRows(c, u"PurchaseOrderItems"_s,
                   {u"PO"_s, u"ItemNumber"_s, u"ItemName"_s, u"VendorPartNumber"_s, u"Quantity"_s, u"Received"_s,
                    u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s, u"Item"_s, u"DueDate"_s, u"Note"_s,
                    u"DueDate2"_s},
                   values);
}

// The next receipt number of the order on `day`: 1, else the day's highest + 1.
int nextReceiptNumber(db::Connection& c, int po, const QDate& day)
{
    return db::scalar(c, u"SELECT COALESCE(MAX(PODateCount), 0) + 1 FROM PurchaseOrderReceiptHistory "
                         "WHERE PO = ? AND ReceiptDate = ?"_s,
                      {po, day})
        .toInt();
}

void writeReceipt(db::Connection& c, int po, const QDate& day, int number, const PurchaseOrderDocument& doc,
                  const QList<ReceiptChange>& changes, const QString& receiverNumber)
{
    QVariantList values;
    for (const ReceiptChange& r : changes) {
        const PurchaseOrderLine& line = doc.lines.at(r.index);
        // The change as the line holds it, to the ten-thousandth: rounded to
        // fewer places, the line's received yards would no longer be the sum
        // of its receipts, which the rebuild makes them.
        values << po << day << number << line.ItemNumber << line.ItemName << line.VendorPartNumber << money(r.change)
               << money(line.PriceEach) << money(line.PriceEach.times(r.change)) << money(line.WeightEach)
               << money(line.WeightEach.times(r.change)) << line.Item << receiverNumber;
    }
    db::insertRows(c, u"PurchaseOrderReceiptHistory"_s,
                   {u"PO"_s, u"ReceiptDate"_s, u"PODateCount"_s, u"ItemNumber"_s, u"ItemName"_s, u"VendorPartNumber"_s,
                    u"Received"_s, u"PriceEach"_s, u"PriceExt"_s, u"WeightEach"_s, u"WeightExt"_s, u"Item"_s,
                    u"ReceiverNumber"_s},
                   values);
}

// The rolls the roll action took must still be as it read them (their
// versions): one shipped, split, deleted or (un)received on another
// workstation since refuses the save as a record changed meanwhile. A roll
// that was already shipped when the action read it is taken as it was.
void checkRollsTaken(ledger::SaveLocks& locks, const PurchaseOrderDocument& doc)
{
    QList<qint64> serials;
    for (const OrderRoll& roll : doc.rollsTaken)
        serials.append(roll.ID);
    const QHash<qint64, ledger::SaveLocks::Roll> rolls = locks.rolls(serials);
    for (const OrderRoll& taken : doc.rollsTaken) {
        const auto roll = rolls.constFind(taken.ID);
        if (roll == rolls.constEnd())
            throw db::RecordChanged(db::RowState::Deleted);
        if (roll->Version != taken.Version)
            throw db::RecordChanged(db::RowState::Changed);
    }
}

// Marks the rolls the roll action took: received now by the user, with the
// yards the action put on the line (the roll's yards as read, which the
// version check keeps as stored), or, after "UNRECEIVE Rolls", not
// received, with nothing taken in. A roll already in that state (marked
// meanwhile) keeps its date and user. A roll marked gets a new version, so a
// roll window that loaded it before cannot write it back.
void markRolls(db::Connection& c, const PurchaseOrderDocument& doc, const ledger::PostedBy& by, const QDateTime& now)
{
    if (doc.unreceiveMode) {
        db::Query q(c, u"UPDATE RollSN SET Received = 0, ReceivedDate = NULL, ReceivedBy = '', ReceivedYards = NULL, "
                       "Version = Version + 1 WHERE ID = ? AND Received = 1"_s);
        for (const OrderRoll& roll : doc.rollsTaken)
            q.exec({roll.ID});
        return;
    }
    db::Query q(c, u"UPDATE RollSN SET Received = 1, ReceivedDate = ?, ReceivedBy = ?, ReceivedYards = ?, "
                   "Version = Version + 1 WHERE ID = ? AND Received = 0"_s);
    for (const OrderRoll& roll : doc.rollsTaken)
        q.exec({now, by.user, money(roll.Yards), roll.ID});
}

} // namespace

std::optional<QString> fieldNotADate(const PurchaseOrderHeader& header)
{
    if (!format::dateText(header.ETA))
        return QStringLiteral("ETA");
    return std::nullopt;
}

void requirePurchaseOrderFigures(const PurchaseOrderDocument& doc, const PurchaseOrderHeader& header)
{
    using namespace format::fields;
    if (doc.lines.size() > format::limits::DocumentLines)
        throw format::RangeError(format::tooManyLinesText(u"A purchase order"));
    for (const PurchaseOrderLine& line : doc.lines) {
        format::requireAccepted(PurchaseQuantity, line.Quantity, line.ItemNumber);
        format::requireAccepted(Cost, line.PriceEach, line.ItemNumber);
        format::requireAccepted(Received, line.Received, line.ItemNumber);
    }
    format::requireAccepted(Freight, header.Freight);
    format::requireAccepted(Miscellaneous, header.Misc);
}

SavedPurchaseOrder SavePurchaseOrder(db::Connection& c, const PurchaseOrderDocument& doc,
                                     const PurchaseOrderHeader& header, const QString& receiverNumber,
                                     const ledger::PostedBy& by, const QDateTime& now)
{
    requirePurchaseOrderFigures(doc, header);
    // The ETA in its one stored form, "M/d/yyyy" or empty.
    PurchaseOrderHeader stored = header;
    stored.ETA = format::storedDateText(u"ETA", header.ETA);
    // SQLite: the write lock from the start, so two workstations take turns
    // instead of one failing half-way; PostgreSQL: the order's row lock.
    db::Transaction tx(c);
    PurchaseOrderDocument saved = doc;
    db::ColumnValues columns = headerColumns(stored, by);
    ledger::SaveLocks locks(c);
    if (saved.po) {
        // A stored order: locked, and written over the version it was
        // loaded with only, so the receipt number below is counted while no
        // other workstation can save a receipt of the order.
        const qint64 loaded = saved.loadedVersion.value_or(0);
        const QHash<int, qint64> versions = locks.purchaseOrders({*saved.po});
        if (!versions.contains(*saved.po))
            throw db::RecordChanged(db::RowState::Deleted);
        if (versions.value(*saved.po) != loaded)
            throw db::RecordChanged(db::RowState::Changed);
        const QString status = saved.status.isEmpty() ? QString::fromLatin1(StatusOpen) : saved.status;
        columns.prepend({u"Status"_s, status});
        db::updateIfCurrent(c, VersionedPurchaseOrder, *saved.po, loaded, columns);
    } else {
        columns.prepend({u"Status"_s, QString::fromLatin1(StatusOpen)});
        saved.po = int(db::insertRowReturningId(c, u"PurchaseOrder"_s, columns, u"PO"_s));
    }
    const int po = *saved.po;
    // The rolls the roll action took are read again under their locks: one
    // shipped, deleted or (un)received on another workstation since would
    // leave its line's received yards wrong.
    if (saved.receivedChanged())
        checkRollsTaken(locks, saved);

    writeLines(c, po, saved.lines);

    SavedPurchaseOrder result;
    result.po = po;
    if (saved.receivedChanged()) {
        const int number = nextReceiptNumber(c, po, by.today);
        const QList<ReceiptChange> changes = saved.receiptChanges();
        if (!changes.isEmpty()) {
            writeReceipt(c, po, by.today, number, saved, changes, receiverNumber);
            result.receiptNumber = number;
            result.receiptDate = by.today;
        }
        markRolls(c, saved, by, now);
    }

    CloseIfFullyReceived(c, saved);
    PostPurchaseOrderInventory(c, saved, header.ShipToLocation, by);
    tx.commit();
    return result;
}

void CloseIfFullyReceived(db::Connection& c, const PurchaseOrderDocument& doc)
{
    if (doc.status == QLatin1String(StatusVoid) || !doc.po || !doc.fullyReceived())
        return;
    db::exec(c, u"UPDATE PurchaseOrder SET Status = ? WHERE PO = ?"_s, {QString::fromLatin1(StatusClosed), *doc.po});
}

void PostPurchaseOrderInventory(db::Connection& c, const PurchaseOrderDocument& doc, const QString& location,
                                const ledger::PostedBy& by)
{
    using ledger::StockLedger;
    const bool edited = doc.isEdited();
    const QString notes = ledger::ledgerNotes::purchaseOrder(doc.po.value_or(0), !edited);
    // What the order put in as loaded comes out where it went in (a location
    // without the item's row never had it); then what it holds now goes in.
    QList<ledger::StockMovement> reversal;
    if (edited) {
        const QString& at = doc.originalLocation;
        for (const QList<PurchaseOrderLine>* list : {&doc.loadedLines, &doc.removedLines}) {
            for (const PurchaseOrderLine& line : *list) {
                const Money open = line.Quantity - line.Received;
                if (!open.isZero())
                    reversal.append({.item = line.Item, .location = at, .onOrder = -open, .notes = notes});
                if (!line.Received.isZero())
                    reversal.append({.item = line.Item, .location = at, .onHand = -line.Received, .notes = notes});
            }
        }
    }
    QList<ledger::StockMovement> application;
    if (doc.status != QLatin1String(StatusVoid)) {
        for (const PurchaseOrderLine& line : doc.lines) {
            const Money open = line.Quantity - line.Received;
            if (!line.Received.isZero())
                application.append({.item = line.Item, .location = location, .onHand = line.Received, .notes = notes});
            if (!open.isZero())
                application.append({.item = line.Item, .location = location, .onOrder = open, .notes = notes});
        }
    }
    db::Transaction tx(c);
    // Two postings: their stock rows are locked first, in the one order.
    ledger::SaveLocks(c).stock(application, reversal);
    StockLedger::postToExistingRow(c, reversal, by);
    StockLedger::post(c, application, by);
    tx.commit();
}

} // namespace purchasing
