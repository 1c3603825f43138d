/*
 * Refuses to write over a row that has moved on since it was read, by comparing a version number
 * kept in the row and throwing RecordChanged on a mismatch. Updates make the comparison inside the
 * UPDATE itself and read the row again only when nothing matched, to tell a changed row from a
 * deleted one. lockRow instead reads the version with the engine's row lock, for callers that read
 * before they write. That lock lasts only as long as the transaction, which the caller opens and
 * commits.
 */
#include "platform/db/RowVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowLock.h"

using namespace Qt::StringLiterals;

namespace db {

namespace {

QString stateText(RowState state)
{
    return state == RowState::Deleted ? recordDeletedText() : recordChangedText();
}

// " WHERE key = ?" for a keyed table; nothing for a one-row table.
QString keyCondition(const VersionedRow& t)
{
    return t.key.isEmpty() ? QString() : u" WHERE %1 = ?"_s.arg(quoteIdentifier(t.key));
}

Query& bindKey(Query& q, const VersionedRow& t, const QVariant& key)
{
    // keyCondition writes its mark under the same test, so the number of values bound matches the
    // marks.
    if (!t.key.isEmpty())
        q.bind(key);
    return q;
}

QString versionSql(const VersionedRow& t)
{
    return u"SELECT %1 FROM %2%3"_s.arg(QLatin1String(VersionColumn), quoteIdentifier(t.table), keyCondition(t));
}

} // namespace

RecordChanged::RecordChanged(RowState state) : Error(stateText(state)), m_state(state) {}

QString recordChangedText()
{
    return u"This record was changed on another workstation after you opened it. Close it and open it again."_s;
}

QString recordChangedTitle()
{
    return u"Record Changed"_s;
}

QString recordDeletedText()
{
    return u"This record was deleted on another workstation after you opened it. Nothing was saved."_s;
}

QString recordDeletedTitle()
{
    return u"Record Deleted"_s;
}

std::optional<qint64> currentVersion(Connection& c, const VersionedRow& t, const QVariant& key)
{
    Query q(c, versionSql(t));
    bindKey(q, t, key).exec();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<LoadedRow> loadedRow(Connection& c, const VersionedRow& t, const QVariant& key)
{
    const std::optional<qint64> version = currentVersion(c, t, key);
    if (!version)
        return std::nullopt;
    return LoadedRow{key, *version};
}

RowState lockRow(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded)
{
    Query q(c, versionSql(t) + rowLock(c));
    bindKey(q, t, key).exec();
    if (!q.next())
        return RowState::Deleted;
    // Any difference counts as a change, not only a higher number.
    return q.value(0).toLongLong() == loaded ? RowState::Current : RowState::Changed;
}

void lockIfCurrent(Connection& c, const VersionedRow& t, const LoadedRow& loaded)
{
    if (const RowState state = lockRow(c, t, loaded.key, loaded.version); state != RowState::Current)
        throw RecordChanged(state);
}

void updateIfCurrent(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded,
                     const ColumnValues& values)
{
    if (updateRowByKeyAndVersion(c, t.table, t.key, key, loaded, values) == 1)
        return;
    // Tests whether a row was found, not its number: a row at version 0 still counts as Changed.
    throw RecordChanged(currentVersion(c, t, key) ? RowState::Changed : RowState::Deleted);
}

QVariant saveRow(Connection& c, const VersionedRow& t, const std::optional<LoadedRow>& loaded,
                 const ColumnValues& values, const ColumnValues& onAdd)
{
    if (loaded) {
        updateIfCurrent(c, t, loaded->key, loaded->version, values);
        // The row is now one version above loaded->version, so the caller needs the new number
        // before it saves again.
        return loaded->key;
    }
    // A one-row table has no index to refuse a second row: its row is looked for.
    if (t.key.isEmpty() && currentVersion(c, t, {}))
        throw RecordChanged(RowState::Changed);
    // Both lists end up in one INSERT, so a column belongs in only one of them.
    ColumnValues row = onAdd;
    row << values;
    QStringList columns;
    for (const auto& [column, value] : row)
        columns << column;
    QString sql = insertSql(t.table, columns);
    if (!t.key.isEmpty())
        sql += u" RETURNING "_s + quoteIdentifier(t.key);
    Query q(c, sql);
    // Binds in the order in which the columns were collected above, as the marks carry no names.
    for (const auto& [column, value] : row)
        q.bind(value);
    try {
        q.exec();
    } catch (const Error& e) {
        // Another workstation stored a record of the same name since this one was begun.
        if (e.isUniqueViolation())
            throw RecordChanged(RowState::Changed);
        throw;
    }
    // Without a key column no RETURNING was added, so there is no result row to read.
    if (t.key.isEmpty())
        return {};
    if (!q.next())
        throw Error(u"The insert into %1 returned no key."_s.arg(t.table), q.sql());
    return q.value(0);
}

} // namespace db
