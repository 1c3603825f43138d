#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/Keyset.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {

class Connection;
class Query;

// The entries of a drop-down list the clerk picks one from, among as many as
// the business holds (every document from the user's access date on, every
// item): the list's query, read a screen at a time in its order (a Keyset),
// and how an entry further down is found without reading down to it.
struct EntryList {
    // Its rows select the columns an entry is made of, then the order's.
    KeysetList list;
    // The entry a row of the list stands for (its columns by position).
    std::function<core::ListEntry(const Query&)> read;
    // The condition on the list's rows that finds the entry keyed `key`.
    std::function<BoundStatement(const QVariant& key)> keyed = {};
    // The conditions that find the entries whose text begins with `typed`
    // (letter case ignored), in the list's order: every entry one finds
    // comes before those the next finds, so the first that finds one has the
    // first. Each is read through the index that gives the list's order. None:
    // such an entry is looked for among those read only.
    std::function<std::vector<BoundStatement>(const QString& typed)> beginning = {};

    // An entry found further down, with the order's values in its row: where
    // the list is read on from, both ways.
    struct Found {
        core::ListEntry entry;
        QVariantList place;
    };
    // The first entry after the row whose order values are `after` (empty:
    // from the first) that meets one of `conditions`, taken in turn: the least
    // the database reads to find it, through the index that gives the list's
    // order.
    std::optional<Found> firstAfter(Connection& c, const QVariantList& after,
                                    const std::vector<BoundStatement>& conditions) const;
};

// A list of document numbers: the whole-number column `key` of `table`
// (its key), of the rows `where` finds, ascending or, `descending`, the
// highest first. Each entry shows its number and is keyed by it; typed
// digits find the first entry whose number begins with them.
EntryList numberList(const QString& table, const QString& key, BoundStatement where, bool descending);

// The conditions on the whole-number column `column` (never negative) that
// find the numbers whose digits begin with `typed`, in ascending order of the
// numbers or, `descending`, the highest first: one range of numbers for each
// count of digits (typed "5": 5, 50 to 59, 500 to 599 …), each read through
// an index on the column. None when no number's digits can begin so.
std::vector<BoundStatement> numbersBeginning(const QString& column, const QString& typed, bool descending);

// A list of names: the text column `name` of `table`, of the rows `where`
// finds, in the order of the name (letter case ignored, as the column
// compares, NULL first), then of the whole-number key `id`, as an index on
// both gives it. Each entry shows its name and is keyed by `id`; typed text
// finds the first name that begins with it.
EntryList nameList(const QString& table, const QString& name, const QString& id, BoundStatement where = {});

} // namespace db
