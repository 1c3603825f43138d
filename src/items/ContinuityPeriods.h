#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace items {

// One customer continuity period of an item (table ItemContinuity).
struct ContinuityPeriod {
    int ID = 0;
    int ItemID = 0;
    QString Customer;
    QString StartDate; // text, "M/d/yyyy" as the program stores it
    QString EndDate;
    QString Notes;
    QString EnteredBy;
    QDateTime EnteredDate;
    QString EditedBy;
    QDateTime EditedDate;
};

// The periods of an item, in the order they were created.
QList<ContinuityPeriod> loadPeriods(db::Connection& c, int itemId);

// What keeps "Update" from storing a period, in the order it is checked.
enum class PeriodCheck {
    Ok,
    ItemNotSaved, // the editor shows no stored item
    Required,     // a field missingPeriodFields names is empty
    InvalidDate,  // start or end date is no calendar date
    EndsBeforeStart, // the end date is earlier than the start date
    NotFound,     // the chosen period was deleted meanwhile
};

// The period as the entry fields hold it; ID 0 for a new period.
struct PeriodEntry {
    int ID = 0;
    int ItemID = 0;
    QString Customer;
    QString StartDate;
    QString EndDate;
    QString Notes;
    // The stored period chosen (ID > 0) as the window showed it: the update
    // writes only over that.
    std::optional<ContinuityPeriod> Shown = {};
};

// The entry fields "Update" requires that are empty (blanks count as empty),
// by their captions: "Customer", "Start Date", "End Date".
QStringList missingPeriodFields(const PeriodEntry& entry);

// Checks the entry and, when it passes, stores it: a new period (entered
// and edited by the logged-in user, now) or over the chosen one (edited
// now). The dates are stored as short dates. Nothing is written unless the
// answer is Ok. A chosen period changed on another workstation since it was
// shown (or passed without `Shown`) is not written over: throws
// db::RecordChanged.
PeriodCheck savePeriod(db::Connection& c, const PeriodEntry& entry);

// Removes the period as it was shown; one changed on another workstation
// since throws db::RecordChanged, nothing deleted.
void deletePeriod(db::Connection& c, const ContinuityPeriod& shown);

// Adds the periods to another item, entered and edited by the logged-in
// user, now (the save of a copied item; runs inside its transaction).
void copyPeriods(db::Connection& c, int itemId, const QList<ContinuityPeriod>& periods);

} // namespace items
