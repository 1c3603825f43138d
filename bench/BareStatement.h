#pragma once

// The floor the timing programs compare a query with.

#include "platform/db/BoundStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <initializer_list>

namespace bench {

// The statement prepared, bound, run and read to the end, every value of
// every row taken and nothing converted or kept. Answers the rows read.
inline int runBare(db::Connection& c, const db::BoundStatement& s)
{
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(s.sql))
        throw db::Error(q.lastError().text(), s.sql);
    for (const QVariant& v : s.values)
        q.addBindValue(db::bindable(c.driver(), v));
    if (!q.exec())
        throw db::Error(q.lastError().text(), s.sql);
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int i = 0; i < cols; ++i)
            (void)q.value(i);
        ++rows;
    }
    return rows;
}

// The floor of a posting that writes many rows: one statement prepared once,
// then bound and run with each row of values.
class BareRows {
public:
    BareRows(db::Connection& c, const QString& sql) : m_c(c), m_q(c.database())
    {
        if (!m_q.prepare(sql))
            throw db::Error(m_q.lastError().text(), sql);
    }
    // The query, to read what the statement returns.
    QSqlQuery& run(std::initializer_list<QVariant> values)
    {
        for (const QVariant& v : values)
            m_q.addBindValue(db::bindable(m_c.driver(), v));
        if (!m_q.exec())
            throw db::Error(m_q.lastError().text(), m_q.lastQuery());
        return m_q;
    }

private:
    db::Connection& m_c;
    QSqlQuery m_q;
};

// SQLite writes into its log and copies the log into the database once the
// log is long enough, in the commit that makes it so: every timed write
// starts with the log copied, so that none pays for the writes before it.
inline void settle(db::Connection& c)
{
    if (!c.dialect().isPostgres())
        c.execDirect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

} // namespace bench
