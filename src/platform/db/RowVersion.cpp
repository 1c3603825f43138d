#include "platform/db/RowVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace db {

namespace {

QString versionSql(const VersionedRow& t)
{
    return u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QLatin1String(VersionColumn), quoteIdentifier(t.table),
                                                  quoteIdentifier(t.key));
}

} // namespace

RecordChanged::RecordChanged(RowState state) : Error(recordChangedText()), m_state(state) {}

QString recordChangedText()
{
    return u"This record was changed on another workstation after you opened it. Close it and open it again."_s;
}

QString recordChangedTitle()
{
    return u"Record Changed"_s;
}

std::optional<qint64> currentVersion(Connection& c, const VersionedRow& t, const QVariant& key)
{
    Query q(c, versionSql(t));
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

RowState lockRow(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded)
{
    QString sql = versionSql(t);
    if (c.dialect().isPostgres())
        sql += u" FOR UPDATE"_s;
    Query q(c, sql);
    q.exec({key});
    if (!q.next())
        return RowState::Deleted;
    return q.value(0).toLongLong() == loaded ? RowState::Current : RowState::Changed;
}

void updateIfCurrent(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded,
                     const ColumnValues& values)
{
    if (updateRowByKeyAndVersion(c, t.table, t.key, key, loaded, values) == 1)
        return;
    throw RecordChanged(currentVersion(c, t, key) ? RowState::Changed : RowState::Deleted);
}

} // namespace db
