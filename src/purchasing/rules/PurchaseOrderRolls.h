#pragma once

#include "platform/format/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The roll records the roll label window makes for a purchase order line,
// one per roll, not yet received.
namespace purchasing {

// A stored purchase order line with what its rolls take from its item. A
// NULL figure reads as nothing, a NULL text as "".
struct RollLabelLine {
    int PO = 0;
    int ItemNumber = 0;
    std::optional<Money> Quantity;  // yards ordered
    std::optional<Money> Received;  // yards received, as stored
    std::optional<int> ItemID;
    QString ItemName;
    QString ItemCategory;
    QString ItemDescription;
    QString VendorPartNumber;       // the item's
    std::optional<Money> PriceEach; // the line's cost per yard
    std::optional<Money> WeightEach;
    std::optional<Money> YardsPerRoll;
};
// Line `line` of order `po`; none when the order has no such line.
std::optional<RollLabelLine> loadRollLabelLine(db::Connection& c, int po, int line);

// One roll of a line.
struct LineRoll {
    RollLabelLine line;
    Money yards;
    QString receiverNumber;
};

// Stores the roll in one transaction, not received, printed now by `user`,
// with the vendor and ship-to location of the order as stored then; its ALU
// is its own serial number. Answers the serial number. Yards beyond a roll's
// (format::fields::YardsThisRoll) throw format::RangeError; a line removed
// from the order since it was read throws db::RecordChanged (Deleted), one
// given another item throws it (Changed); nothing is stored then. A receipt
// of the line meanwhile changes nothing: the rolls are labels until received.
qint64 createPurchaseOrderRoll(db::Connection& c, const LineRoll& roll, const QString& user, const QDateTime& now);

} // namespace purchasing
