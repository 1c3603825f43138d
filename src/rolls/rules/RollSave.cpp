/*
 * Writes rolls and keeps the stock ledger in step with them. A save first checks the entry and
 * reads its typed figures, then opens one transaction, locks the loaded roll and the stock rows,
 * and writes the passes one by one, each followed by its stock postings. A delete locks and
 * rereads the roll the same way and shares the step that takes stored yards off. Both take off
 * what the database holds, not what the window shows, so the roll has to be locked before it is
 * read. The check functions touch no database and report a refusal as a RollCheck, while bad
 * figures throw.
 */
#include "rolls/rules/RollSave.h"

#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "platform/format/Limits.h"
#include "platform/format/RequiredFields.h"
#include "rolls/rules/RollRecord.h"

using namespace Qt::StringLiterals;

namespace rolls {

namespace {

// The roll's yards as typed: empty is 0; text that is no number, or a number
// beyond a roll's yards, is refused (format::RangeError), never stored as 0.
Money yardsOf(const QString& typed)
{
    return format::typedValueOrZero(format::fields::RollYards, typed);
}

// The figures typed into the entry, as a save stores them.
struct RollFigures {
    Money yards;
    qint64 po = 0;
    qint64 line = 0;
};

RollFigures figuresOf(const RollEntry& e)
{
    // A braced list is evaluated left to right, so with several bad figures the yards are reported
    // first, then the PO, then the line.
    return {yardsOf(e.Yards), typedRollNumber(format::fields::RollPO, e.POID),
            typedRollNumber(format::fields::RollPOLine, e.PORow)};
}

// A date and time as typed (checkRoll has refused any other text); empty: now.
QDateTime dateTimeOr(const QString& typed, const QDateTime& now)
{
    return format::parseDateTime(typed).value_or(now);
}

// The columns a save writes, in the order the window lists them.
db::ColumnValues rollColumns(const RollEntry& e, const RollFigures& figures, const QString& alu, const QDateTime& now)
{
    // An entry without an item stores NULL, but empty yards, PO and line boxes store 0. Columns
    // not listed, such as Vendor and Weight, are not set by a save.
    return {
        {u"ALU"_s, rollText(alu)},
        {u"ItemID"_s, e.ItemID ? QVariant(*e.ItemID) : QVariant()},
        {u"ItemName"_s, rollText(e.ItemName)},
        {u"Description"_s, rollText(e.Description)},
        {u"CategoryName"_s, rollText(e.CategoryName)},
        {u"Yards"_s, QVariant::fromValue(figures.yards)},
        {u"ReceiverNumber"_s, rollText(e.ReceiverNumber)},
        {u"POID"_s, figures.po},
        {u"PORow"_s, figures.line},
        {u"Shipped"_s, e.Shipped ? 1 : 0},
        {u"Location"_s, rollText(e.Location)},
        {u"PrintedDate"_s, dateTimeOr(e.PrintedDate, now)},
        {u"PrintedBy"_s, rollText(e.PrintedBy)},
        {u"Received"_s, e.Received ? 1 : 0},
        {u"ReceivedDate"_s, dateTimeOr(e.ReceivedDate, now)},
        {u"ReceivedBy"_s, rollText(e.ReceivedBy)},
        {u"WarehouseLocation"_s, rollText(e.WarehouseLocation)},
        {u"Deleted"_s, 0},
    };
}

bool hasStockRow(db::Connection& c, int item, const QString& location)
{
    return db::exists(c, u"SELECT 1 FROM ItemLocation WHERE Item = ? AND Location = ?"_s, {item, db::nameKey(location)});
}

// The stored roll's yards off its stored item and location, where that
// stock row exists (a row that is missing never held them).
void takeOff(db::Connection& c, const StoredRoll& stored, const QString& notes, bool logWithoutRow,
             const ledger::PostedBy& by)
{
    // Only yards that are NULL stop here; stored yards of 0 go on and are posted.
    if (!stored.ItemID || !stored.Yards || stored.Location.isEmpty())
        return;
    // A save passes false and skips a missing stock row altogether; a delete passes true, so its
    // ledger row is written even then.
    if (!logWithoutRow && !hasStockRow(c, *stored.ItemID, stored.Location))
        return;
    ledger::StockLedger::postToExistingRow(
        c, {.item = *stored.ItemID, .location = stored.Location, .onHand = -*stored.Yards, .notes = notes}, by);
}

} // namespace

QString rollCheckText(RollCheck check, const RollEntry& entry)
{
    switch (check) {
    case RollCheck::Ok:
        return {};
    case RollCheck::NotEnoughInformation:
        // A caller that leaves out the entry gets all three captions, since a default entry has
        // every required field empty.
        return format::requiredText(missingRollFields(entry));
    case RollCheck::PrintedDateNotADate:
        return format::notADateText(u"Printed Date");
    case RollCheck::ReceivedDateNotADate:
        return format::notADateText(u"Received Date");
    case RollCheck::RollDeleted:
        return u"This Roll has been deleted."_s;
    }
    return {};
}

QString rollCheckTitle(RollCheck check)
{
    switch (check) {
    case RollCheck::Ok:
        return {};
    case RollCheck::NotEnoughInformation:
        return u"Not Enough Information"_s;
    case RollCheck::PrintedDateNotADate:
    case RollCheck::ReceivedDateNotADate:
        return format::notADateTitle();
    case RollCheck::RollDeleted:
        return u"Roll Deleted"_s;
    }
    return {};
}

QStringList missingRollFields(const RollEntry& e)
{
    // The item counts as given by its name, not its ItemID. An entry with a name and no ItemID
    // passes, and saveRoll then puts no yards on for it.
    return format::missingFields({{u"Item"_s, !e.ItemName.isEmpty()},
                                  {u"Category"_s, !e.CategoryName.isEmpty()},
                                  {u"Location"_s, !e.Location.isEmpty()}});
}

RollCheck checkRoll(const RollEntry& e)
{
    // One refusal is reported at a time: missing fields come before dates, and the printed date
    // before the received one.
    if (!missingRollFields(e).isEmpty())
        return RollCheck::NotEnoughInformation;
    // A date and time, or empty for now; never a text silently taken as now.
    auto dateOrEmpty = [](const QString& typed) { return typed.trimmed().isEmpty() || format::parseDateTime(typed); };
    if (!dateOrEmpty(e.PrintedDate))
        return RollCheck::PrintedDateNotADate;
    if (!dateOrEmpty(e.ReceivedDate))
        return RollCheck::ReceivedDateNotADate;
    return RollCheck::Ok;
}

int rollCopies(const QString& multipleRolls)
{
    const std::optional<Money> n = format::typedNumber(format::fields::MultipleRolls, multipleRolls);
    if (!n || *n < Money::fromWhole(1))
        return 0;
    // Whole units only: 2.5 gives 2, and 0.5 has already returned 0 above. The cast to int relies
    // on the field's upper limit.
    return int(n->units() / Money::Scale);
}

SavedRolls saveRoll(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const RollEntry& entry,
                    const ledger::PostedBy& by, const QDateTime& now)
{
    SavedRolls out;
    out.check = checkRoll(entry);
    const int copies = rollCopies(entry.multipleRolls);
    // With 0 copies the check stays Ok and the list of rolls is empty, so a caller must look at
    // both to know that something was saved.
    if (out.check != RollCheck::Ok || copies == 0)
        return out;

    const bool moveStock = entry.Received && !entry.dontAdjust;
    // Read before the transaction opens, so a figure out of range throws with nothing locked or
    // written.
    const RollFigures figures = figuresOf(entry);
    db::Transaction tx(c);
    // The roll edited, then the stock rows the save posts to, locked in the
    // one order (ledger::SaveLocks): it takes the roll's yards off one row
    // and puts them on another.
    std::optional<StoredRoll> edited;
    if (loaded) {
        // Locked before it is read: the yards and location loaded next are the ones taken off
        // later, and must not change in between.
        db::lockIfCurrent(c, VersionedRoll, *loaded);
        edited = loadRoll(c, loaded->key.toLongLong());
        if (!edited || edited->Deleted) {
            out.check = RollCheck::RollDeleted;
            return out; // nothing written
        }
    }
    if (moveStock) {
        QList<ledger::StockMovement> on, off;
        if (entry.ItemID)
            on.append({.item = *entry.ItemID, .location = entry.Location});
        if (edited && edited->ItemID)
            off.append({.item = *edited->ItemID, .location = edited->Location});
        ledger::SaveLocks(c).stock(on, off);
    }
    for (int pass = 0; pass < copies; ++pass) {
        // Only the first pass can edit. With roll 120 loaded and 3 copies, pass 0 updates 120 and
        // passes 1 and 2 insert new rolls; with none loaded, all three insert.
        const bool edit = pass == 0 && loaded;
        qint64 id = 0;
        std::optional<StoredRoll> stored;
        if (edit) {
            id = loaded->key.toLongLong();
            stored = edited;
            const QString alu = entry.ALU.isEmpty() ? QString::number(id) : entry.ALU;
            db::updateIfCurrent(c, VersionedRoll, id, loaded->version, rollColumns(entry, figures, alu, now));
        } else {
            // The copies after the first have no code of their own: each gets its serial.
            const QString alu = pass == 0 ? entry.ALU : QString();
            id = db::insertRowReturningId(c, u"RollSN"_s, rollColumns(entry, figures, alu, now));
            // The serial is known only once the row is inserted, so an empty code is filled in by
            // a second write; an edit knows its ID beforehand.
            if (alu.isEmpty())
                db::exec(c, u"UPDATE RollSN SET ALU = ? WHERE ID = ?"_s, {QString::number(id), id});
        }
        out.rolls << id;
        if (!moveStock)
            continue;
        const QString notes = ledger::ledgerNotes::rollEdit(id);
        // Set only in the editing pass, so the old yards come off once however many copies are
        // made. Stored 45, entry 50 and 3 copies post -45 and then +50 three times, a net 105.
        if (stored)
            takeOff(c, *stored, notes, false, by);
        if (entry.ItemID)
            ledger::StockLedger::post(c, {.item = *entry.ItemID, .location = entry.Location, .onHand = figures.yards, .notes = notes},
                                      by);
    }
    // One commit for all passes: an exception in a later copy leaves the earlier ones unstored
    // too.
    tx.commit();
    return out;
}

RollCheck deleteRoll(db::Connection& c, const db::LoadedRow& loaded, bool dontAdjust, const ledger::PostedBy& by,
                     const QDateTime& now)
{
    db::Transaction tx(c);
    db::lockIfCurrent(c, VersionedRoll, loaded);
    const qint64 id = loaded.key.toLongLong();
    const std::optional<StoredRoll> stored = loadRoll(c, id);
    if (!stored || stored->Deleted)
        return RollCheck::RollDeleted;
    // Goes by the stored flags. A shipped roll has already left stock, so its yards are not taken
    // off again.
    if (!dontAdjust && stored->Received && !stored->Shipped)
        takeOff(c, *stored, ledger::ledgerNotes::rollDeleted(id), true, by);
    // Only the deletion columns are set; the roll keeps its yards, item and location as a record
    // of what it held.
    db::updateIfCurrent(c, VersionedRoll, id, loaded.version,
                        {{u"Deleted"_s, 1}, {u"DeletedBy"_s, by.user}, {u"DeletedDate"_s, now}});
    tx.commit();
    return RollCheck::Ok;
}

} // namespace rolls
