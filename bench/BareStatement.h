#pragma once

// The floor the timing programs compare a query with.

#include "platform/db/BoundStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <initializer_list>
#include <vector>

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

// A query as the program runs it, beside its floor: the same statement with
// the same values run bare (runBare).
struct FloorCase {
    QString name;
    db::BoundStatement statement;
    std::function<qsizetype()> ours; // the rows it read
};

// The cases' statements, for EXPLAIN.
inline void printStatements(const std::vector<FloorCase>& cases)
{
    for (const FloorCase& k : cases)
        out << "-- " << k.name << "\n" << k.statement.sql << ";\n";
}

// Each case timed `runs` times against its floor in turn, in the same
// session, and the medians compared: "bare SQL 0.0123 s   ours 0.0150 s
// ratio 1.22 (goal: at most 2)".
inline void compareWithFloors(db::Connection& c, const std::vector<FloorCase>& cases, int runs)
{
    for (const FloorCase& k : cases) {
        std::vector<double> bare, ours;
        qsizetype rows = 0;
        runBare(c, k.statement); // warm the caches for both
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            runBare(c, k.statement);
            bare.push_back(seconds(t));
            t.restart();
            rows = k.ours();
            ours.push_back(seconds(t));
        }
        const double b = median(bare), o = median(ours);
        out << k.name << QStringLiteral(" (%1 rows)").arg(rows) << Qt::endl;
        out << QStringLiteral("  bare SQL %1 s   ours %2 s   ratio %3 (goal: at most 2)")
                   .arg(b, 0, 'f', 4)
                   .arg(o, 0, 'f', 4)
                   .arg(o / b, 0, 'f', 2)
            << Qt::endl;
    }
}

} // namespace bench
