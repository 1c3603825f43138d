#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace records {

// A column of another table that keeps a copy of a row's Name
// (Orders.Customer, Item.Vendor, OrderItems.ItemName …). The copy is found
// either by the name it holds (documents that refer to a customer or vendor
// by name) or, when `idColumn` is given, by the row's ID beside it (order
// lines refer to their item by ID and keep its name as well).
struct NameCopy {
    const char* table;
    const char* column;
    const char* idColumn = nullptr;
};

// Sets `column` to `to` on every copy, one statement per copy, in the order
// given: where the column holds `from` (by the comparison of names), or,
// for a copy found by ID, where `idColumn` is `id`. Runs inside the
// caller's transaction.
void rewriteNameCopies(db::Connection& c, const std::vector<NameCopy>& copies, const QString& from,
                       const QString& to, qint64 id = 0);

// True when the typed name holds an apostrophe, which no customer, vendor or
// location name may hold.
inline bool hasApostrophe(const QString& name)
{
    return name.contains(QLatin1Char('\''));
}

} // namespace records
