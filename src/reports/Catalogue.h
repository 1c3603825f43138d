#pragma once

#include "platform/report/Layout.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

// The frame options a report procedure runs with.
enum Flag : unsigned {
    OwnPermission = 1u << 0, // tests its own permission first (the permission below)
    ClampStart = 1u << 1,    // raises an early start date to the user's access date
    LongTimeout = 1u << 2,   // 600-second command time-out while it runs
    WritesRows = 1u << 3,    // fills work tables or marks documents printed
    HideCosts = 1u << 4,     // hides the objects tagged "cost" from users without "Item Entry"
    Document = 1u << 5,      // a business document: a preview switch and a copy count
    NoHourglass = 1u << 6,   // its caller shows the hourglass
};

// One report procedure: its name, the layout(s) it binds, its flags and the
// permission it tests itself (empty: its callers test theirs).
struct Procedure {
    QString name;
    QStringList layouts; // the first is the usual one; the sales by rep report chooses
    unsigned flags = 0;
    QString permission;

    bool has(Flag f) const { return (flags & f) != 0; }
};

// Every report procedure of the program, in one table.
const std::vector<Procedure>& catalogue();
// The procedure of that name; throws std::logic_error for a name not in the catalogue.
const Procedure& procedure(const QString& name);

// The company header each stored layout carries (layouts not named have none).
report::HeaderKind companyHeaderOf(const QString& layout);

// Every stored layout of the program: the catalogue's, the partner exchange's
// two, and one no procedure uses.
QStringList storedLayouts();

} // namespace reports
