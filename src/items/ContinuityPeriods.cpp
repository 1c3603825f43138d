#include "items/ContinuityPeriods.h"

#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;

namespace items {

QList<ContinuityPeriod> readPeriods(db::Connection& c, int itemId)
{
    QList<ContinuityPeriod> periods;
    db::Query q(c, u"SELECT * FROM ItemContinuity WHERE ItemID = ? ORDER BY ID"_s);
    q.exec({itemId});
    while (q.next()) {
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
        periods.append(p);
    }
    return periods;
}

PeriodCheck storePeriod(db::Connection& c, const PeriodEntry& e)
{
    if (e.ItemID <= 0)
        return PeriodCheck::ItemNotSaved;
    if (e.Customer.trimmed().isEmpty() || e.StartDate.trimmed().isEmpty() || e.EndDate.trimmed().isEmpty())
        return PeriodCheck::Required;
    // The reports read the dates back as dates, so only dates are stored,
    // and always in the one short form.
    const auto start = format::parseDate(e.StartDate.trimmed());
    const auto end = format::parseDate(e.EndDate.trimmed());
    if (!start || !end)
        return PeriodCheck::InvalidDate;

    const QDateTime now = core::Clock::now();
    const QString& user = shell::AppState.CurrentUserName;
    if (e.ID > 0) {
        const int changed = db::exec(c,
                                     u"UPDATE ItemContinuity SET EditedBy = ?, EditedDate = ?, ItemID = ?, Customer = ?, "
                                     "StartDate = ?, EndDate = ?, Notes = ? WHERE ID = ?"_s,
                                     {user, now, e.ItemID, e.Customer, format::shortDate(*start),
                                      format::shortDate(*end), e.Notes, e.ID});
        return changed > 0 ? PeriodCheck::Ok : PeriodCheck::NotFound;
    }
    db::exec(c,
             u"INSERT INTO ItemContinuity (ItemID, Customer, StartDate, EndDate, Notes, EnteredBy, EnteredDate, "
             "EditedBy, EditedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {e.ItemID, e.Customer, format::shortDate(*start), format::shortDate(*end), e.Notes, user, now, user,
              now});
    return PeriodCheck::Ok;
}

void deletePeriod(db::Connection& c, int id)
{
    db::exec(c, u"DELETE FROM ItemContinuity WHERE ID = ?"_s, {id});
}

void copyPeriods(db::Connection& c, int itemId, const QList<ContinuityPeriod>& periods)
{
    const QDateTime now = core::Clock::now();
    const QString& user = shell::AppState.CurrentUserName;
    db::Query insert(c, u"INSERT INTO ItemContinuity (ItemID, Customer, StartDate, EndDate, Notes, EnteredBy, "
                        "EnteredDate, EditedBy, EditedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (const ContinuityPeriod& p : periods)
        insert.exec({itemId, p.Customer, p.StartDate, p.EndDate, p.Notes, user, now, user, now});
}

} // namespace items
