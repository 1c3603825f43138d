/*
 * Checks a scanned roll and stores its division into itself and up to two new rolls.
 * scanRollToSplit supplies the roll that the caller keeps as RollSplit::scanned; saveRollSplit
 * later compares that copy with the row as it then stands. Scan and save both judge the roll by
 * stateOf, so they refuse for the same reasons. The row update, the new rolls and the stock
 * movement share one transaction, and the movement is only the difference in yards.
 */
#include "rolls/rules/RollSplit.h"

#include "ledger/Barcodes.h"
#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Limits.h"

using namespace Qt::StringLiterals;

namespace rolls {

namespace {

// The first test that fails names the refusal: a roll both shipped and deleted is reported as
// Shipped. The test for a missing roll must stay first, as the others read its fields.
RollScanCheck stateOf(const std::optional<StoredRoll>& roll)
{
    if (!roll)
        return RollScanCheck::NotFound;
    if (!roll->Received)
        return RollScanCheck::NotReceived;
    if (roll->Shipped)
        return RollScanCheck::Shipped;
    if (roll->Deleted)
        return RollScanCheck::Deleted;
    return RollScanCheck::Ok;
}

// Copies the roll's description, cost and receipt, but takes yards and places from the piece. It
// neither tests the yards nor opens a transaction: the caller passes only pieces above 0 and
// commits. A missing weight or cost is stored as 0, a missing item or purchase order as NULL.
qint64 addPiece(db::Connection& c, const StoredRoll& from, const SplitPiece& piece, const QString& user,
                const QDateTime& now)
{
    const qint64 id = db::insertRowReturningId(
        c, u"RollSN"_s,
        {{u"ItemID"_s, from.ItemID ? QVariant(*from.ItemID) : QVariant()},
         {u"ItemName"_s, rollText(from.ItemName)},
         {u"Description"_s, rollText(from.Description)},
         {u"CategoryName"_s, rollText(from.CategoryName)},
         {u"Vendor"_s, rollText(from.Vendor)},
         {u"VendorPartNumber"_s, rollText(from.VendorPartNumber)},
         {u"Weight"_s, QVariant::fromValue(from.Weight.value_or(Money()))},
         {u"CostPerYard"_s, QVariant::fromValue(from.CostPerYard.value_or(Money()))},
         {u"Yards"_s, QVariant::fromValue(piece.yards)},
         {u"ReceiverNumber"_s, rollText(from.ReceiverNumber)},
         {u"POID"_s, from.POID ? QVariant(*from.POID) : QVariant()},
         {u"PORow"_s, from.PORow ? QVariant(*from.PORow) : QVariant()},
         {u"Location"_s, rollText(piece.location)},
         {u"PrintedDate"_s, now},
         {u"PrintedBy"_s, rollText(user)},
         {u"Received"_s, 1},
         {u"ReceivedDate"_s, from.ReceivedDate.isValid() ? QVariant(from.ReceivedDate) : QVariant()},
         {u"ReceivedBy"_s, rollText(from.ReceivedBy)},
         {u"Shipped"_s, 0},
         {u"WarehouseLocation"_s, rollText(piece.binLocation)},
         {u"Deleted"_s, 0}});
    // The serial is known only once the row is inserted, so the ALU needs a second statement: roll
    // 21768 gets the ALU "21768".
    db::exec(c, u"UPDATE RollSN SET ALU = ? WHERE ID = ?"_s, {QString::number(id), id});
    return id;
}

} // namespace

QString rollScanText(RollScanCheck check)
{
    switch (check) {
    case RollScanCheck::Ok:
        return {};
    case RollScanCheck::InvalidScan:
        return u"Invalid Roll SN Scanned."_s;
    case RollScanCheck::NotFound:
        return u"Roll SN Not found."_s;
    case RollScanCheck::NotReceived:
        return u"This Roll has not been received."_s;
    case RollScanCheck::Shipped:
        return u"This Roll has already been shipped."_s;
    case RollScanCheck::Deleted:
        return u"This Roll has been deleted."_s;
    }
    // Reached only by a value outside the enum; the cases above all return.
    return {};
}

QString rollScanTitle(RollScanCheck check)
{
    switch (check) {
    case RollScanCheck::Ok:
        return {};
    case RollScanCheck::InvalidScan:
        return u"Invalid SN"_s;
    case RollScanCheck::NotFound:
        return u"Roll SN Not Found"_s;
    case RollScanCheck::NotReceived:
        return u"Roll Not Received"_s;
    case RollScanCheck::Shipped:
        return u"Roll Already Shipped"_s;
    case RollScanCheck::Deleted:
        return u"Roll Deleted"_s;
    }
    return {};
}

ScannedRoll scanRollToSplit(db::Connection& c, QStringView scan)
{
    const std::optional<qint64> serial = ledger::readRollSerial(scan);
    if (!serial)
        return {RollScanCheck::InvalidScan, std::nullopt};
    std::optional<StoredRoll> roll = loadRoll(c, *serial);
    const RollScanCheck check = stateOf(roll);
    // A refused roll is dropped even though it was loaded, so the result holds a roll exactly when
    // its check is Ok.
    if (check != RollScanCheck::Ok)
        return {check, std::nullopt};
    return {RollScanCheck::Ok, std::move(roll)};
}

namespace {

// A new piece of 0 or fewer yards makes no roll, so it holds none.
Money made(const SplitPiece& piece)
{
    return piece.yards > Money() ? piece.yards : Money();
}

} // namespace

Money splitDifference(const RollSplit& split)
{
    // What is stored: the roll's own yards and the new rolls made.
    const Money pieces = split.existing.yards + made(split.first) + made(split.second);
    // The sum is rounded, not each piece: 3.335 + 3.335 + 3.33 against a roll of 10 gives 0, while
    // pieces rounded one by one would make 10.01 and post a movement of 0.01. A roll without yards
    // counts as 0.
    return pieces.roundedHalfEven() - split.scanned.Yards.value_or(Money()).roundedHalfEven();
}

QString rollSplitText(RollSplitCheck check)
{
    return check == RollSplitCheck::NewRollsLonger ? u"The new rolls hold more yards than the roll."_s : QString();
}

QString rollSplitTitle(RollSplitCheck check)
{
    return check == RollSplitCheck::NewRollsLonger ? u"Invalid Entry"_s : QString();
}

RollSplitCheck checkRollSplit(const RollSplit& split)
{
    const Money roll = split.scanned.Yards.value_or(Money());
    // For a roll of 50 yards, new pieces of 30 and 20 pass with nothing left on the roll, and 30
    // and 21 are refused. The roll's own piece is not added in: 55 left on it beside a new piece
    // of 10 passes as a gain of 15.
    if (split.existing.yards.isNegative() || made(split.first) + made(split.second) > roll)
        return RollSplitCheck::NewRollsLonger;
    return RollSplitCheck::Ok;
}

void requireSplitFigures(const RollSplit& split)
{
    // The new pieces are tested with their yards as given, not through made(), so a negative
    // figure does not count as 0 here.
    for (const SplitPiece* piece : {&split.existing, &split.first, &split.second})
        format::requireAccepted(format::fields::QtyOnRoll, piece->yards);
}

SplitRolls saveRollSplit(db::Connection& c, const RollSplit& split, const ledger::PostedBy& by, const QDateTime& now)
{
    SplitRolls out;
    if (checkRollSplit(split) != RollSplitCheck::Ok)
        throw format::RangeError(rollSplitText(RollSplitCheck::NewRollsLonger));
    requireSplitFigures(split);
    const qint64 id = split.scanned.ID;
    db::Transaction tx(c);
    // The roll's row is locked before it is read again, in the order every
    // save takes its locks (the stock row it may post to comes after).
    ledger::SaveLocks(c).rolls({id});
    // Read only after the lock, so that the tests below hold until the update. Read earlier, two
    // workstations could both find 50 yards and both divide them.
    const std::optional<StoredRoll> stored = loadRoll(c, id);
    out.check = stateOf(stored);
    // stateOf gives Ok only for a roll that exists, so stored can be dereferenced here. If another
    // split has left 30 of the 50 yards scanned, the yards differ and the save stops; a changed
    // warehouse place alone does not stop it.
    if (out.check == RollScanCheck::Ok
        && (stored->Location != split.scanned.Location || stored->Yards != split.scanned.Yards))
        out.check = RollScanCheck::NotFound;
    if (out.check != RollScanCheck::Ok)
        return out;

    // Raising Version marks the row as changed for a save that compares the version it loaded.
    db::exec(c,
             u"UPDATE RollSN SET Location = ?, Yards = ?, WarehouseLocation = ?, PrintedDate = ?, PrintedBy = ?, "
             "Version = Version + 1 WHERE ID = ?"_s,
             {rollText(split.existing.location), QVariant::fromValue(split.existing.yards),
              rollText(split.existing.binLocation), now, by.user, id});
    out.existing = id;
    // The new rolls copy the row just read under the lock, not the scanned copy, so details edited
    // since the scan are carried over. A piece of 0 or fewer yards leaves its serial empty in the
    // result.
    if (split.first.yards > Money())
        out.first = addPiece(c, *stored, split.first, by.user, now);
    if (split.second.yards > Money())
        out.second = addPiece(c, *stored, split.second, by.user, now);

    const Money difference = splitDifference(split);
    // Yards that only pass from one roll to another leave the stock as it was, so nothing is
    // posted. A roll of 50 split into 30, 15 and 4 posts -1. A roll without an item has no stock
    // to post to.
    if (!difference.isZero() && stored->ItemID)
        ledger::StockLedger::postToExistingRow(c,
                                               {.item = *stored->ItemID, .location = stored->Location,
                                                .onHand = difference, .notes = ledger::ledgerNotes::rollSplit(id)},
                                               by);
    // Comes last, so that the rolls are not stored without their stock movement.
    tx.commit();
    return out;
}

} // namespace rolls
