#pragma once

#include "platform/format/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The scan station: rolls scanned against the lines of one sales order and
// recorded in BCScanShipment, one live scan (Deleted 0) per roll, until
// shipment entry loads them into a shipment. A unique index over the live
// scans keeps two stations that scan one roll at the same moment from
// recording it twice.
namespace shipping {

// A row of the station's grid: an order line with its open yards and the
// yards of the order's live scans of rolls of its item. A roll belongs to
// its own item only: a roll of another item that bears the same catalogue
// description counts on no line.
struct ScanLine {
    int ItemNumber = 0;
    QString ItemName;
    Money open;                  // ordered less shipped ("Open")
    Money scanned;               // "Scanned"
    std::optional<int> Item;     // OrderItems.Item
    QString ItemDescription;     // the line's description
    QString Description;         // the item's catalogue description
};

// The order's lines by line number (none for an order that does not exist).
QList<ScanLine> loadScanLines(db::Connection& c, qint64 orderId);

// What a roll scan did.
struct RollScan {
    enum class Result {
        Recorded,    // a live scan of the roll for the order's line
        Removed,     // scanned again for the same order: every scan of the roll is gone
        OtherOrder,  // "This Roll has already been scanned to another order: " + order
        Invalid,     // "This Roll is invalid."
        NotReceived, // "This Roll has not been received."
        Shipped,     // "This Roll has already been shipped."
        Deleted,     // "This Roll has been deleted."
        NotOnOrder,  // "The SKU Cannot be found on this Order."
        OtherItem,   // "SN00001234 is DRA-00182; this order has DRA-00125": a roll of
                     // another item that bears the description of a line's item
        NoOpenLine,  // "The SKU has no open line left on this Order."
    };
    Result result = Result::Invalid;
    qint64 otherOrder = 0; // OtherOrder: the order the roll is scanned for
    int line = 0;          // Recorded: the order line it was matched to
    // OtherItem: the roll, its item and the item of the line it is described as.
    qint64 serial = 0;
    QString rollItem;
    QString lineItem;
};

// The item whose lines on the order take a roll of item `rollItem`: the
// roll's own item when a line holds it, else none, whatever the roll's
// description (items may share one; matching by it would ship and bill one
// item for another). The scan station and "Load Scans" both place a roll by
// it, so a roll goes only to lines of its own item.
std::optional<int> orderItemOfRoll(const QList<ScanLine>& lines, const std::optional<int>& rollItem);

// What a roll scan wrote for an order (Recorded, on its line, or Removed),
// as a station notes it before the commit.
struct ScanWrite {
    RollScan::Result result = RollScan::Result::Recorded;
    qint64 order = 0;
    int line = 0;
};

// The roll `serial` scanned while order `orderId` is shown with `lines`
// (none: no order shown). A roll with a live scan is taken off again when it
// is this order's and refused when it is another's. Otherwise the roll must
// exist, be received, not shipped and not deleted, and the order as it is
// stored now (it may have been edited since `lines` were read) must have a
// line of the roll (orderItemOfRoll) with yards left to ship; the scan is
// recorded for the first such line, by its number now, by `user` at `now`.
// A roll no line takes now is NoOpenLine when `lines` showed one that took
// it (its item was taken off the order since), OtherItem when a line's item
// bears the roll's description (the clerk took one item for the other: the
// refusal names both), and NotOnOrder otherwise; a roll whose lines are all
// shipped in full is NoOpenLine.
// All in one transaction under the roll's lock (ledger::SaveLocks), so the
// roll is read as the last save of it left it: a roll a count removed or a
// shipment shipped meanwhile gets its refusal, a split one is scanned as it
// is now, and a count or shipment that comes second finds the scan.
// `beforeCommit`, when given, is told what the scan writes (Recorded or
// Removed) just before the commit, so that a station can note it where it
// finds it again should it not learn of the commit: the program ended, or
// the connection was lost with the commit's answer.
// `noted`: what an earlier try of the same label (`user` at `now`) noted so.
// When it is in the database, read under the roll's lock (the scan
// recorded, by its order, line, user and time, also once a shipment used
// it; or, for a removal, no live scan of the roll left for the order), that
// commit was made and the label is done: the result is the noted one and
// nothing is written. Worked again, it would be recorded twice, or take off
// the roll it recorded.
RollScan scanRoll(db::Connection& c, std::optional<qint64> orderId, const QList<ScanLine>& lines, qint64 serial,
                  const QString& user, const QDateTime& now,
                  const std::function<void(const RollScan&)>& beforeCommit = {},
                  const std::optional<ScanWrite>& noted = std::nullopt);

// Records a live scan of the roll for the order's line unless the roll has
// one already (recorded meanwhile by another station): whether it did.
bool recordScan(db::Connection& c, qint64 orderId, int line, qint64 serial, const QString& user,
                const QDateTime& now);

// The messages of the refusals, listed in the station's window.
QString rollScanText(const RollScan& scan);

} // namespace shipping
