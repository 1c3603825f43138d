#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/Keyset.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {

class Connection;
class Query;

// The entries of a drop-down list the clerk picks one document from, among
// as many as the business holds (every one from the user's access date
// on): the list's query, read a screen at a time in its order (a Keyset),
// and how an entry further down is found without reading down to it.
struct EntryList {
    // Its rows select the columns an entry is made of, then the order's.
    KeysetList list;
    // The entry a row of the list stands for (its columns by position).
    std::function<core::ListEntry(const Query&)> read;
    // The condition on the list's rows that finds the entry keyed `key`.
    std::function<BoundStatement(const QVariant& key)> keyed;
    // The condition that finds the entries whose text begins with `typed`
    // (letter case ignored); none: such an entry is looked for among those
    // read only.
    std::function<std::optional<BoundStatement>(const QString& typed)> beginning;

    // The first entry after the row whose order values are `after` (empty:
    // from the first) that meets `condition`: the least the database reads
    // to find it, through the index that gives the list's order.
    std::optional<core::ListEntry> firstAfter(Connection& c, const QVariantList& after,
                                              const BoundStatement& condition) const;
};

// A list of document numbers: the whole-number column `key` of `table`
// (its key), of the rows `where` finds, ascending or, `descending`, the
// highest first. Each entry shows its number and is keyed by it; typed
// digits find the first entry whose number begins with them.
EntryList numberList(const QString& table, const QString& key, BoundStatement where, bool descending);

} // namespace db
