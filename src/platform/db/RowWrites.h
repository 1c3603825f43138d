#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Connection;

// Columns and the values written to them, in the order written. Column and
// table names are the program's own constants, never typed text; the values
// are always bound.
using ColumnValues = QList<QPair<QString, QVariant>>;

// Adds the column when `text` is not empty: the editors' rule that an
// emptied box keeps the stored value.
void putWhenFilled(ColumnValues& values, const QString& column, const QString& text);

// The one way a row is written from column/value pairs: every record save
// and every seeded or generated row goes through these.

// "INSERT INTO table (a, b) VALUES (?, ?)", with `rows` groups of marks for a
// multi-row insert. Names that are reserved words are quoted.
QString insertSql(const QString& table, const QStringList& columns, int rows = 1);

// The most rows one multi-row insert of `columns` columns may carry: SQLite
// builds may allow as few as 999 parameters a statement; PostgreSQL takes
// up to 65535 but runs a hundred rows a statement fastest.
int rowsPerInsert(const Connection& c, int columns);

// Adds the rows whose values, row after row in the order of `columns`, are
// `values`, in order: on PostgreSQL one statement (a few for thousands of
// rows), on SQLite one statement prepared once and run for each row.
// `suffix` follows the rows (an ON CONFLICT clause).
void insertRows(Connection& c, const QString& table, const QStringList& columns, const QVariantList& values,
                const QString& suffix = {});

// Adds one row.
void insertRow(Connection& c, const QString& table, const ColumnValues& values);
// Adds one row and returns the key the database gave it (INSERT … RETURNING
// ID, or the table's own key column).
qint64 insertRowReturningId(Connection& c, const QString& table, const ColumnValues& values,
                            const QString& idColumn = QStringLiteral("ID"));

// Sets the columns of the row of `table` whose ID is `id`
// ("UPDATE table SET a = ?, b = ? WHERE ID = ?"). Returns the number of rows
// changed: 0 when no row has the ID. `values` must not be empty.
int updateRowById(Connection& c, const QString& table, qint64 id, const ColumnValues& values);

// Sets the columns of the row of a versioned table (RowVersion.h) whose
// `key` column holds `id` and whose version is still `version`, and raises
// the version by one ("UPDATE table SET a = ?, Version = Version + 1 WHERE
// key = ? AND Version = ?"; an empty `key` names the only row of a one-row
// table). Returns the number of rows changed: 0 when the row is at another
// version or gone. `values` may be empty. Saves call db::updateIfCurrent,
// which says which.
int updateRowByKeyAndVersion(Connection& c, const QString& table, const QString& key, const QVariant& id,
                             qint64 version, const ColumnValues& values);

} // namespace db
