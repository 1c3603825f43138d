#include "platform/db/RowVersion.h"

#include "platform/db/Connection.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace db {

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
    Query q(c, u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QLatin1String(VersionColumn), quoteIdentifier(t.table),
                                                      quoteIdentifier(t.key)));
    q.exec({key});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

RowState lockRow(Connection& c, const VersionedRow& t, const QVariant& key, qint64 loaded)
{
    QString sql = u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QLatin1String(VersionColumn), quoteIdentifier(t.table),
                                                         quoteIdentifier(t.key));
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
    QStringList sets;
    for (const auto& [column, value] : values)
        sets << quoteIdentifier(column) + u" = ?"_s;
    sets << u"%1 = %1 + 1"_s.arg(QLatin1String(VersionColumn));
    Query q(c, u"UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?"_s.arg(quoteIdentifier(t.table), sets.join(u", "_s),
                                                                 quoteIdentifier(t.key), QLatin1String(VersionColumn)));
    for (const auto& [column, value] : values)
        q.bind(value);
    q.bind(key).bind(loaded).exec();
    if (q.rowsAffected() == 1)
        return;
    throw RecordChanged(currentVersion(c, t, key) ? RowState::Changed : RowState::Deleted);
}

} // namespace db
