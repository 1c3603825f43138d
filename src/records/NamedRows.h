#pragma once

#include "platform/db/RowWrites.h"

#include <QString>
#include <optional>

namespace records {

// Customers, vendors and locations are found by their Name, as every
// document refers to them. A name is compared without its surrounding blanks
// and without regard to letter case, so "  Acme " finds "ACME" and no second
// row of the same name can be added (the unique name index backs this).

// A name as it is stored and compared: without leading and trailing blanks.
QString storedName(const QString& typed);

// The ID of the row of `table` whose Name matches `name`, if any.
std::optional<qint64> findIdByName(db::Connection& c, const QString& table, const QString& name);

struct SavedRow {
    qint64 ID = 0;
    QString Name; // as stored
    bool added = false;
};

// Writes `columns` into the row of `table` whose Name matches `name`; when
// there is none, adds a row with Name = storedName(name), `columns` and
// `onAdd`. An existing row keeps its stored Name. One transaction; when
// another workstation added the same name in between, its row is the one
// written. `name` must not be empty after trimming.
SavedRow saveByName(db::Connection& c, const QString& table, const QString& name, const db::ColumnValues& columns,
                    const db::ColumnValues& onAdd = {});

} // namespace records
