#pragma once

#include "ledger/StockLedger.h"
#include "platform/format/Money.h"
#include "rolls/rules/RollRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace db {
class Connection;
}

// The roll split: a roll in stock, found by its scanned label, divided into
// itself and up to two new rolls; the stock moves only by the yards the
// pieces hold more or fewer than the roll did ("Roll Split: SN" and its ID).
namespace rolls {

// Why a scanned roll cannot be split (Ok: it can).
enum class RollScanCheck {
    Ok,
    InvalidScan, // no roll serial (ledger::readRollSerial)
    NotFound,
    NotReceived,
    Shipped,
    Deleted,
};
QString rollScanText(RollScanCheck check);
QString rollScanTitle(RollScanCheck check);

// What a scan found: the roll when it may be split.
struct ScannedRoll {
    RollScanCheck check = RollScanCheck::InvalidScan;
    std::optional<StoredRoll> roll;
};
// Reads a scan as the scanner typed it ("SN" in either letter case and the
// serial, leading zeros allowed) or a serial typed as its number, and tests
// the roll in this order: there is such a roll, it is received, not
// shipped, not deleted.
ScannedRoll scanRollToSplit(db::Connection& c, QStringView scan);

// One of the three pieces: its yards and its place.
struct SplitPiece {
    Money yards;
    QString binLocation;
    QString location;
};

// The split as the window holds it: the roll as it was scanned, the roll
// itself after the split and the two new rolls (a new piece of 0 yards or
// fewer is not made).
struct RollSplit {
    StoredRoll scanned;
    SplitPiece existing;
    SplitPiece first;
    SplitPiece second;
};

// The yards the rolls stored hold more (or, negative, fewer) than the roll
// did, both rounded to cents (half to even): 0 when the pieces only divide
// it. A new piece that makes no roll counts 0.
Money splitDifference(const RollSplit& split);

// The refusal made before anything is read or written.
enum class RollSplitCheck {
    Ok,
    // "The new rolls hold more yards than the roll.": the new pieces alone
    // hold more yards than the roll did (the roll itself then holds less
    // than nothing). A measured gain of the roll itself is no such refusal.
    NewRollsLonger,
};
QString rollSplitText(RollSplitCheck check);
QString rollSplitTitle(RollSplitCheck check);
RollSplitCheck checkRollSplit(const RollSplit& split);

// Each piece's yards within a roll's (format::fields::QtyOnRoll): the new
// pieces 0 or more (0 makes no roll), the roll itself up to the limit also
// when it measured more than it held. Throws format::RangeError naming it.
void requireSplitFigures(const RollSplit& split);

// What a split stored: the rolls to label once it is stored.
struct SplitRolls {
    RollScanCheck check = RollScanCheck::Ok;
    qint64 existing = 0;          // the split roll
    std::optional<qint64> first;  // the new rolls made
    std::optional<qint64> second;
};

// Stores the split in one transaction (its checks first: checkRollSplit's
// refusal writes nothing, a figure beyond its limit throws
// format::RangeError): the roll with its own piece's yards,
// place and a new printed date, the new rolls (copies of the roll, received,
// their ALU their own serial), and the difference as a stock movement at the
// roll's item and location where that stock row exists (the log row is
// written anyway). The roll is tested again first: one shipped, deleted or
// not received since its scan gets that scan's refusal, one moved or
// measured anew since gets NotFound (it is no longer the roll scanned), and
// nothing is written.
SplitRolls saveRollSplit(db::Connection& c, const RollSplit& split, const ledger::PostedBy& by, const QDateTime& now);

} // namespace rolls
