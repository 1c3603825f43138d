/*
 * Reads, checks, stores, deletes and copies the rows of ItemContinuity over a connection the
 * caller passes in. Rows come out through one reader and go back as column lists joined with the
 * user and time of the write. An update or a delete first reads the row again, in its own
 * transaction, and compares it with what the user was shown; a difference throws, and nothing is
 * written. A new period and a copied one have no earlier state to compare and are inserted
 * directly.
 */
#include "items/ContinuityPeriods.h"

#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowLock.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "platform/format/RequiredFields.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;

namespace items {

namespace {

// Who entered a new period and when; its first edit is its entry.
db::ColumnValues stamps(const QString& user, const QDateTime& now)
{
    return {{u"EnteredBy"_s, user}, {u"EnteredDate"_s, now}, {u"EditedBy"_s, user}, {u"EditedDate"_s, now}};
}

} // namespace

namespace {

ContinuityPeriod readPeriod(const db::Query& q)
{
    ContinuityPeriod p;
    p.ID = q.toInt(u"ID"_s);
    p.ItemID = q.toInt(u"ItemID"_s);
    p.Customer = q.text(u"Customer"_s);
    p.StartDate = q.text(u"StartDate"_s);
    p.EndDate = q.text(u"EndDate"_s);
    p.Notes = q.text(u"Notes"_s);
    p.EnteredBy = q.text(u"EnteredBy"_s);
    p.EnteredDate = q.dateTime(u"EnteredDate"_s);
    p.EditedBy = q.text(u"EditedBy"_s);
    p.EditedDate = q.dateTime(u"EditedDate"_s);
    return p;
}

// Inside a transaction: the stored period, locked until the commit
// (PostgreSQL; SQLite's immediate transaction holds the database), and
// whether it is still as `shown` (none: deleted). A period carries no
// version of its own; what it holds and its last edit stand for one.
db::RowState periodState(db::Connection& c, int id, const std::optional<ContinuityPeriod>& shown)
{
    db::Query q(c, u"SELECT * FROM ItemContinuity WHERE ID = ?"_s + db::rowLock(c));
    q.exec({id});
    if (!q.next())
        return db::RowState::Deleted;
    const ContinuityPeriod now = readPeriod(q);
    // Without `shown`, or with one of another ID, the answer is Changed, so a caller that forgets
    // it cannot write. The edit stamps catch a save elsewhere that left the texts as they were.
    // The entry stamps are not compared, since the update in savePeriod leaves them alone.
    const bool same = shown && shown->ID == id && now.Customer == shown->Customer && now.StartDate == shown->StartDate
        && now.EndDate == shown->EndDate && now.Notes == shown->Notes && now.EditedBy == shown->EditedBy
        && now.EditedDate == shown->EditedDate;
    return same ? db::RowState::Current : db::RowState::Changed;
}

} // namespace

QList<ContinuityPeriod> loadPeriods(db::Connection& c, int itemId)
{
    QList<ContinuityPeriod> periods;
    db::Query q(c, u"SELECT * FROM ItemContinuity WHERE ItemID = ? ORDER BY ID"_s);
    q.exec({itemId});
    while (q.next())
        periods.append(readPeriod(q));
    return periods;
}

QStringList missingPeriodFields(const PeriodEntry& e)
{
    return format::missingFields({{u"Customer"_s, !e.Customer.trimmed().isEmpty()},
                                  {u"Start Date"_s, !e.StartDate.trimmed().isEmpty()},
                                  {u"End Date"_s, !e.EndDate.trimmed().isEmpty()}});
}

PeriodCheck savePeriod(db::Connection& c, const PeriodEntry& e)
{
    // A fresh entry has ItemID 0 and ends here, before its fields are looked at.
    if (e.ItemID <= 0)
        return PeriodCheck::ItemNotSaved;
    if (!missingPeriodFields(e).isEmpty())
        return PeriodCheck::Required;
    // The reports read the dates back as dates, so only dates are stored,
    // and always in the one short form.
    const auto start = format::parseDate(e.StartDate.trimmed());
    const auto end = format::parseDate(e.EndDate.trimmed());
    // Both results must hold a date before the comparison below dereferences them.
    if (!start || !end)
        return PeriodCheck::InvalidDate;
    // Compared as dates, because text would mislead: "10/1/2026" sorts before "9/1/2026". A period
    // that starts and ends on the same day passes.
    if (*end < *start)
        return PeriodCheck::EndsBeforeStart;

    const QDateTime now = core::Clock::now();
    const QString& user = shell::AppState.CurrentUserName;
    // Customer and Notes are stored as typed, outer blanks included; trimming serves only the
    // check.
    const db::ColumnValues period{{u"ItemID"_s, e.ItemID},
                                  {u"Customer"_s, e.Customer},
                                  {u"StartDate"_s, format::shortDate(*start)},
                                  {u"EndDate"_s, format::shortDate(*end)},
                                  {u"Notes"_s, e.Notes}};
    if (e.ID > 0) {
        // Opened before the check so that the row's lock lasts until the write; otherwise another
        // save could slip in between the two.
        db::Transaction tx(c);
        switch (periodState(c, e.ID, e.Shown)) {
        case db::RowState::Deleted:
            return PeriodCheck::NotFound;
        case db::RowState::Changed:
            throw db::RecordChanged(db::RowState::Changed);
        case db::RowState::Current:
            break;
        }
        // EnteredBy and EnteredDate are left out, so the row keeps its original entry stamps.
        db::updateRowById(c, u"ItemContinuity"_s, e.ID,
                          db::ColumnValues{{u"EditedBy"_s, user}, {u"EditedDate"_s, now}} + period);
        tx.commit();
        return PeriodCheck::Ok;
    }
    // With an ID of 0, `Shown` is not consulted and the row gets all four stamps.
    db::insertRow(c, u"ItemContinuity"_s, period + stamps(user, now));
    return PeriodCheck::Ok;
}

void deletePeriod(db::Connection& c, const ContinuityPeriod& shown)
{
    db::Transaction tx(c);
    // One deleted meanwhile is gone either way.
    if (periodState(c, shown.ID, shown) == db::RowState::Changed)
        throw db::RecordChanged(db::RowState::Changed);
    // Matches no row when the period was already deleted, and the commit then changes nothing.
    db::exec(c, u"DELETE FROM ItemContinuity WHERE ID = ?"_s, {shown.ID});
    tx.commit();
}

void copyPeriods(db::Connection& c, int itemId, const QList<ContinuityPeriod>& periods)
{
    // Taken once, so all the copies carry the same time. Each source's ID and own stamps are
    // dropped, and its date texts go over unparsed.
    const db::ColumnValues stamped = stamps(shell::AppState.CurrentUserName, core::Clock::now());
    for (const ContinuityPeriod& p : periods)
        db::insertRow(c, u"ItemContinuity"_s,
                      db::ColumnValues{{u"ItemID"_s, itemId},
                                       {u"Customer"_s, p.Customer},
                                       {u"StartDate"_s, p.StartDate},
                                       {u"EndDate"_s, p.EndDate},
                                       {u"Notes"_s, p.Notes}}
                          + stamped);
}

} // namespace items
