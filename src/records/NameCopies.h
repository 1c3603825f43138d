#pragma once

#include <QString>
#include <vector>

namespace db {
class Connection;
}

namespace records {

// The record with a version (platform/db/RowVersion.h) that holds a copy:
// its table, its key column, and the column of the copy's table that refers
// to it (the key itself for a copy in the record's own row).
struct CopyHolder {
    const char* table = nullptr;
    const char* key = nullptr;
    const char* ref = nullptr;
};

// A column of another table that keeps a copy of a row's Name
// (Orders.Customer, Item.Vendor, OrderItems.ItemName …). The copy is found
// either by the name it holds (documents that refer to a customer or vendor
// by name) or, when `idColumn` is given, by the row's ID beside it (order
// lines refer to their item by ID and keep its name as well). A copy held
// by a versioned record names it as `holder`: rewriting the copy writes
// that record, so its version rises, and a window that loaded the record
// before cannot write the old name back.
struct NameCopy {
    const char* table;
    const char* column;
    const char* idColumn = nullptr;
    CopyHolder holder = {};
};

// Sets `column` to `to` on every copy, one statement per copy, in the order
// given: where the column holds `from` (by the comparison of names), or,
// for a copy found by ID, where `idColumn` is `id`; the holders of the
// copies rewritten get a new version first. Runs inside the caller's
// transaction.
void rewriteNameCopies(db::Connection& c, const std::vector<NameCopy>& copies, const QString& from,
                       const QString& to, qint64 id = 0);

// True when the typed name holds an apostrophe, which no customer, vendor or
// location name may hold.
inline bool hasApostrophe(const QString& name)
{
    return name.contains(QLatin1Char('\''));
}

} // namespace records
