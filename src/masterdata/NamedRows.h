#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace masterdata {

// Customers, vendors and locations are found by their Name, as every
// document refers to them. A name is compared without its surrounding blanks
// and without regard to letter case, so "  Acme " finds "ACME" and no second
// row of the same name can be added (the unique name index backs this).

// Columns to write and their values, in the order written.
using ColumnValues = QList<QPair<QString, QVariant>>;

// A name as it is stored and compared: without leading and trailing blanks.
QString storedName(const QString& typed);

// Adds the column when the box's text is not empty: an emptied box keeps the
// stored value.
void putWhenFilled(ColumnValues& columns, const QString& column, const QString& text);

// The ID of the row of `table` whose Name matches `name`, if any.
std::optional<qint64> findIdByName(db::Connection& c, const QString& table, const QString& name);

struct SavedRow {
    qint64 id = 0;
    QString name; // as stored
    bool added = false;
};

// Writes `columns` into the row of `table` whose Name matches `name`; when
// there is none, adds a row with Name = storedName(name), `columns` and
// `onAdd`. An existing row keeps its stored Name. One transaction; when
// another workstation added the same name in between, its row is the one
// written. `name` must not be empty after trimming.
SavedRow saveByName(db::Connection& c, const QString& table, const QString& name, const ColumnValues& columns,
                    const ColumnValues& onAdd = {});

} // namespace masterdata
