#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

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
    Required,     // customer, start date or end date empty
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
};

// Checks the entry and, when it passes, stores it: a new period (entered
// and edited by the logged-in user, now) or over the chosen one (edited
// now). The dates are stored as short dates. Nothing is written unless the
// answer is Ok.
PeriodCheck savePeriod(db::Connection& c, const PeriodEntry& entry);

// Removes one period.
void deletePeriod(db::Connection& c, int id);

// Adds the periods to another item, entered and edited by the logged-in
// user, now (the save of a copied item; runs inside its transaction).
void copyPeriods(db::Connection& c, int itemId, const QList<ContinuityPeriod>& periods);

} // namespace items
