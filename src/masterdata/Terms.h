#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace masterdata {

// Payment terms as the terms editor holds them: box texts as typed.
struct TermFields {
    QString Name;
    QString Description;
    QString DueDays;
    QString DiscountDays;
    QString Discount; // the discount percent
};

// A stored term as the editor shows it: the name as stored, the description
// and due days "" when NULL, the discount days and percent "0" when NULL,
// numbers as plain text ("2.5").
struct StoredTerm {
    TermFields fields;
    qint64 Version = 0;

    // What the editor keeps of the term it shows, for its save: a term is
    // keyed by its name, which never changes.
    db::LoadedRow loadedRow() const { return {fields.Name, Version}; }
};

std::optional<StoredTerm> loadTerm(db::Connection& c, const QString& name);

// The boxes a save requires that are empty (a name of blanks is none), by
// their captions: "Term Name", "Due (Days)".
QStringList missingTermFields(const TermFields& f);

// What the save refuses before it writes anything, in the order tested.
enum class TermCheck {
    Ok,
    Required,                // a box missingTermFields names is empty
    DaysNotWhole,            // due or discount days that are not a whole number of 0 or more
    PercentOutOfRange,       // a discount percent below 0 or above 100
    DiscountDaysRequired,    // a discount percent without discount days
    DiscountPercentRequired, // discount days without a discount percent
};
// The boxes are checked as the editor leaves them: every text a number
// ("0" for anything else), the discount days and percent possibly empty.
TermCheck checkTerm(const TermFields& f);

// A number box's text after it is left: the text when it is a number, "0"
// for anything else (an empty box too).
QString numberOrZero(const QString& text);
// Whether a days box holds a whole number of 0 or more (an empty box counts as 0).
bool validDays(const QString& text);
// Whether a percent box holds a number from 0 to 100 (an empty box counts as 0).
bool validPercent(const QString& text);

// Stores the term in one transaction: the stored term the editor loaded
// (`loaded`, over the version it loaded) keeps its name; a new one is added
// under f.Name without its surrounding blanks. The description is written
// only when it is not empty; the due days, discount days and percent always
// (empty as 0). Returns the name as stored. Throws db::RecordChanged when
// another workstation changed or deleted the term since it was loaded (or
// stored the new name first), db::Error for other failures; either way
// nothing is written.
QString saveTerm(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const TermFields& f);

} // namespace masterdata
