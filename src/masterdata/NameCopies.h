#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace masterdata {

// A column of another table that keeps a copy of a master row's Name
// (Orders.Customer, Item.Vendor, Shipment.Location …).
struct NameCopy {
    const char* table;
    const char* column;
};

// Sets `column` to `to` on every row whose `column` holds `from` (by the
// comparison of names), one statement per copy, in the order given. Runs
// inside the caller's transaction.
void rewriteNameCopies(db::Connection& c, const std::vector<NameCopy>& copies, const QString& from,
                       const QString& to);

// True when the typed name holds an apostrophe, which no master name may hold.
inline bool hasApostrophe(const QString& name)
{
    return name.contains(QLatin1Char('\''));
}

} // namespace masterdata
