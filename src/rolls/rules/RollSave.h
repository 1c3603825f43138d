#pragma once

#include "ledger/StockLedger.h"
#include "platform/db/RowVersion.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

// The roll navigator's writes: a roll saved (the shown roll, and as many new
// copies as asked for) and a roll deleted, each with its stock movements
// ("Roll Edit:", "Roll Deleted: " and the serial) in one transaction.
namespace rolls {

// What the navigator's boxes hold for a save, as typed. Figures are read by
// their fields (format::fields): an empty box is 0, any other text that is
// no number the field takes is refused, never stored as 0.
struct RollEntry {
    QString ALU;                // empty: the roll's own serial number
    std::optional<int> ItemID;  // of the item chosen
    QString ItemName;
    QString Description;
    QString CategoryName;
    QString Yards;
    QString ReceiverNumber;
    QString POID;
    QString PORow;
    bool Shipped = false;
    QString Location;
    QString PrintedDate;        // a date and time; empty: now
    QString PrintedBy;
    bool Received = false;
    QString ReceivedDate;       // empty: now, received or not
    QString ReceivedBy;
    QString WarehouseLocation;
    QString multipleRolls;      // "Create Multiple Rolls": how many saves
    bool dontAdjust = false;    // "Don't Adjust Inventory": no stock moves
};

// The refusals of a save and a delete; nothing is written after one.
enum class RollCheck {
    Ok,
    NotEnoughInformation, // a field missingRollFields names is empty
    PrintedDateNotADate,  // "Printed Date must be a date, such as 3/15/2026."
    ReceivedDateNotADate, // "Received Date must be a date, …"
    RollDeleted,          // the roll is stored as deleted
};
// The refusal's text; NotEnoughInformation names the fields the entry lacks
// ("Category and Location are required.").
QString rollCheckText(RollCheck check, const RollEntry& entry = {});
QString rollCheckTitle(RollCheck check);

// What a save requires and the entry lacks, by the window's captions in its
// order: "Item", "Category", "Location".
QStringList missingRollFields(const RollEntry& entry);

// The refusals made before anything is read or written.
RollCheck checkRoll(const RollEntry& entry);

// How many rolls "Create Multiple Rolls" asks for: the whole number of
// times it holds 1 (2.5 gives 2); 0 for 0 or a text that is no number. A
// negative number or one beyond its limit (format::fields::MultipleRolls)
// throws format::RangeError naming it.
int rollCopies(const QString& multipleRolls);

// What a save stored: the rolls written, in order (the loaded roll first),
// each to be labelled once the save is stored.
struct SavedRolls {
    RollCheck check = RollCheck::Ok;
    QList<qint64> rolls;
};

// The save, as many passes as rollCopies() gives, in one transaction. The
// first pass writes over the roll the window loaded (`loaded`; none for a
// new roll), the others add new rolls with the same values. A received
// roll's stock moves unless `dontAdjust`: the loaded roll's yards as stored
// come off at its stored item and location where that stock row exists,
// then the entry's yards go on at its item and location, each with its
// "Roll Edit:" row. Yards that are no number or beyond a roll's
// (format::fields::RollYards), a purchase order or line number that is no
// whole number its field takes (RollPO, RollPOLine: "abc", 1e16, 2.5), or
// too many copies, throw format::RangeError before anything is written. A roll changed since it was loaded throws
// db::RecordChanged; one stored as deleted is refused (RollDeleted).
SavedRolls saveRoll(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const RollEntry& entry,
                    const ledger::PostedBy& by, const QDateTime& now);

// Marks the loaded roll deleted by the user, now, in one transaction. A
// received roll that is not shipped leaves stock unless `dontAdjust`: its
// stored yards come off at its stored item and location (only the
// "Roll Deleted: " row is written where that stock row is missing). A roll
// changed since it was loaded throws db::RecordChanged; one deleted already
// is refused (RollDeleted).
RollCheck deleteRoll(db::Connection& c, const db::LoadedRow& loaded, bool dontAdjust, const ledger::PostedBy& by,
                     const QDateTime& now);

} // namespace rolls
