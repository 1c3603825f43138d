#pragma once

#include "platform/db/RowVersion.h"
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

// The save of a named record with an ID (customers, vendors, locations), in
// one transaction: the stored record the window loaded (`loaded`) gets
// `columns` and keeps its stored Name, over the version loaded; a new one is
// added with Name = storedName(name), `columns` and `onAdd`. A record that
// another workstation changed or deleted since it was loaded, or a new name
// that another workstation stored first, throws db::RecordChanged: nothing is
// written. `name` must not be empty after trimming.
SavedRow saveNamedRow(db::Connection& c, const QString& table, const std::optional<db::LoadedRow>& loaded,
                      const QString& name, const db::ColumnValues& columns, const db::ColumnValues& onAdd = {});


// The name of the record a delete removes, inside the delete's transaction:
// for the stored record the editor loaded (`loaded`), its stored Name, its
// row locked at the version loaded; for a name the editor found no record of,
// the name as typed. Throws db::RecordChanged when the record was changed or
// deleted since it was loaded, or when a record of the typed name was stored
// since.
QString lockNamedRow(db::Connection& c, const QString& table, const std::optional<db::LoadedRow>& loaded,
                     const QString& name);

} // namespace records
