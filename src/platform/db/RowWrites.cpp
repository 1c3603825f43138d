/*
 * Turns lists of columns and values into INSERT and UPDATE statements and runs them with the
 * values bound. Marks carry no names, so the code that writes the columns and the code that binds
 * the values must walk the list in the same order. Updates report how many rows they matched and
 * leave it to the caller to judge a count of 0. No transaction is opened here; writes that belong
 * together need the caller's.
 */
#include "platform/db/RowWrites.h"

#include "platform/db/DbError.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace db {

namespace {

QStringList columnsOf(const ColumnValues& values)
{
    QStringList columns;
    columns.reserve(values.size());
    for (const auto& [column, value] : values)
        columns << column;
    return columns;
}

Query& bindAll(Query& q, const ColumnValues& values)
{
    for (const auto& [column, value] : values)
        q.bind(value);
    return q;
}

// "UPDATE table SET a = ?, b = ?" followed by `where`; `alsoSet` adds
// assignments of the statement's own ("Version = Version + 1").
QString updateSql(const QString& table, const ColumnValues& values, const QString& where, const QStringList& alsoSet = {})
{
    // The versioned update always passes an assignment in alsoSet, so only a plain update can fail
    // here for want of values.
    if (values.isEmpty() && alsoSet.isEmpty())
        throw Error(u"An update of %1 names no column."_s.arg(table));
    QStringList sets;
    for (const auto& [column, value] : values)
        sets << quoteIdentifier(column) + u" = ?"_s;
    // These go in as SQL text after the marked columns; a mark among them would shift the values
    // bound for the WHERE clause.
    sets << alsoSet;
    return u"UPDATE %1 SET %2%3"_s.arg(quoteIdentifier(table), sets.join(u", "_s), where);
}

} // namespace

void putWhenFilled(ColumnValues& values, const QString& column, const QString& text)
{
    // A column therefore cannot be emptied through this function.
    if (!text.isEmpty())
        values.append({column, text});
}

QString insertSql(const QString& table, const QStringList& columns, int rows)
{
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& column : columns)
        quoted << quoteIdentifier(column);
    // Two columns and three rows give "(?, ?), (?, ?), (?, ?)" after VALUES.
    const QString marks = u'(' + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
    return u"INSERT INTO %1 (%2) VALUES %3"_s.arg(quoteIdentifier(table), quoted.join(u", "_s),
                                                QStringList(rows, marks).join(u", "_s));
}

int rowsPerInsert(const Connection& c, int columns)
{
    // PostgreSQL plans each run of a prepared multi-row statement for its
    // values, and a thousand rows cost it far more than ten runs of a
    // hundred (5,000 stock rows counted: 0.6 s against 0.23 s in all).
    if (c.dialect().isPostgres())
        return std::clamp(30000 / std::max(1, columns), 1, 100);
    // Seven columns give 142 rows, or 994 parameters. Above 999 columns the division gives 0,
    // which the clamp lifts to one row.
    return std::clamp(999 / std::max(1, columns), 1, 1000);
}

void insertRows(Connection& c, const QString& table, const QStringList& columns, const QVariantList& values,
                const QString& suffix)
{
    const qsizetype width = columns.size();
    // The width is tested first, as a remainder by zero is undefined. An empty list of values
    // passes and runs no statement.
    if (width == 0 || values.size() % width != 0)
        throw Error(u"%1: %2 values for rows of %3 columns."_s.arg(table).arg(values.size()).arg(width));
    // PostgreSQL answers each statement by a round trip: many rows a
    // statement. SQLite has none, and binds a long statement more slowly
    // than it runs a short one again: one row a statement, prepared once.
    const qsizetype rows = values.size() / width;
    const qsizetype batch = c.dialect().isPostgres() ? rowsPerInsert(c, int(width)) : 1;
    // Lives outside the loop so that full batches reuse one prepared statement. 250 rows of three
    // columns on PostgreSQL run it twice with 100 rows, then a shorter statement once with 50.
    std::optional<Query> full;
    for (qsizetype first = 0; first < rows; first += batch) {
        const qsizetype n = std::min(batch, rows - first);
        std::optional<Query> partial;
        Query& q = n == batch ? (full ? *full : full.emplace(c, insertSql(table, columns, int(n)) + suffix))
                              : partial.emplace(c, insertSql(table, columns, int(n)) + suffix);
        // In that example the last batch starts at row 200 and binds values 600 to 749.
        for (qsizetype i = first * width, end = (first + n) * width; i < end; ++i)
            q.bind(values[i]);
        // Running clears the bound values, which lets the next batch bind afresh to the same
        // statement.
        q.exec();
    }
}

void insertRow(Connection& c, const QString& table, const ColumnValues& values)
{
    Query q(c, insertSql(table, columnsOf(values)));
    bindAll(q, values).exec();
}

qint64 insertRowReturningId(Connection& c, const QString& table, const ColumnValues& values, const QString& idColumn)
{
    Query q(c, insertSql(table, columnsOf(values)) + u" RETURNING "_s + quoteIdentifier(idColumn));
    bindAll(q, values).exec();
    if (!q.next())
        throw Error(u"The insert into %1 returned no ID."_s.arg(table), q.sql());
    // Suits whole-number keys only; a table keyed by a name goes through saveRow, which returns
    // the key as a QVariant.
    return q.value(0).toLongLong();
}

int updateRowById(Connection& c, const QString& table, qint64 id, const ColumnValues& values)
{
    // Neither checks nor raises a version.
    Query q(c, updateSql(table, values, u" WHERE ID = ?"_s));
    bindAll(q, values).bind(id).exec();
    return q.rowsAffected();
}

int updateRowByKeyAndVersion(Connection& c, const QString& table, const QString& key, const QVariant& id,
                             qint64 version, const ColumnValues& values)
{
    const QString v = quoteIdentifier(QString::fromLatin1(VersionColumn));
    const QString where = key.isEmpty() ? u" WHERE %1 = ?"_s.arg(v)
                                        : u" WHERE %1 = ? AND %2 = ?"_s.arg(quoteIdentifier(key), v);
    // Both engines test the WHERE clause and work out the right-hand side from the stored row, so
    // the version compared is the one before the increase.
    Query q(c, updateSql(table, values, where, {u"%1 = %1 + 1"_s.arg(v)}));
    bindAll(q, values);
    if (!key.isEmpty())
        q.bind(id);
    // The version's mark comes last in both forms of the WHERE clause.
    q.bind(version).exec();
    return q.rowsAffected();
}

} // namespace db
