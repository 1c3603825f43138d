#pragma once

// The floor the timing programs compare a query with.

#include "platform/db/BoundStatement.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include "BenchTiming.h"
#include "GeneratedBench.h"

#include <QCommandLineOption>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bench {

// The statement prepared on `q`, bound and run: its rows are `q`'s to read.
inline void execBare(db::Connection& c, QSqlQuery& q, const db::BoundStatement& s)
{
    if (!q.prepare(s.sql))
        throw db::Error(q.lastError().text(), s.sql);
    for (const QVariant& v : s.values)
        q.addBindValue(db::bindable(c.driver(), v));
    if (!q.exec())
        throw db::Error(q.lastError().text(), s.sql);
}

// A bare read of many rows the fastest way each engine gives them:
// PostgreSQL's driver hands a result read only forwards one row at a time,
// each row a result of its own (slower than the program's reads, which take
// the rows at once); SQLite steps through its rows either way.
inline void readAtOnce(db::Connection& c, QSqlQuery& q)
{
    q.setForwardOnly(!c.dialect().isPostgres());
}

// The statement prepared, bound, run and read to the end, every value of
// every row taken and nothing converted or kept. Answers the rows read.
inline int runBare(db::Connection& c, const db::BoundStatement& s)
{
    QSqlQuery q(c.database());
    readAtOnce(c, q);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    execBare(c, q, s);
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int i = 0; i < cols; ++i)
            (void)q.value(i);
        ++rows;
    }
    return rows;
}

// A value written into a statement's text as the engine's own client reads
// it (the client binds nothing): a number as it is, text and days quoted.
inline QString literal(db::Driver d, const QVariant& v)
{
    const QVariant b = db::bindable(d, v);
    if (b.isNull())
        return QStringLiteral("NULL");
    switch (b.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return b.toString();
    default:
        return u'\'' + b.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

// The statements run bare by the engine's own command-line client, sqlite3
// or psql, in a process of its own started for them, every row printed to
// nowhere: no Qt, no driver, no program between the rows and the client.
// Answers the seconds from the start to the end of that process, or throws
// saying why the client did not run them.
inline double clientSeconds(const db::ConnectionSettings& s, const std::vector<db::BoundStatement>& statements)
{
    QString script;
    if (s.driver == db::Driver::PostgreSQL && !s.schema.isEmpty())
        script += QStringLiteral("SET search_path TO %1;\n").arg(s.schema);
    for (const db::BoundStatement& st : statements) {
        QString text;
        qsizetype next = 0;
        for (const QChar ch : st.sql)
            text += ch == u'?' && next < st.values.size() ? literal(s.driver, st.values.at(next++)) : QString(ch);
        script += text + QStringLiteral(";\n");
    }
    QStringList arguments;
    QString client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (s.driver == db::Driver::PostgreSQL) {
        client = QStringLiteral("psql");
        arguments << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
                  << QStringLiteral("--dbname=%1").arg(s.database);
        if (!s.server.isEmpty())
            arguments << QStringLiteral("--host=%1").arg(s.server);
        if (s.port)
            arguments << QStringLiteral("--port=%1").arg(s.port);
        if (!s.user.isEmpty())
            arguments << QStringLiteral("--username=%1").arg(s.user);
        if (!s.password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), s.password);
    } else {
        client = QStringLiteral("sqlite3");
        arguments << QStringLiteral("-batch") << QStringLiteral("-bail") << s.database;
    }
    QTemporaryFile input;
    if (!input.open())
        throw db::Error(QStringLiteral("No temporary file for the client's statements."));
    input.write(script.toUtf8());
    input.flush();
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setStandardInputFile(input.fileName());
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(client, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw db::Error(QStringLiteral("%1 did not run the statements: %2").arg(client, QString::fromLocal8Bit(p.readAllStandardError())),
                        script.left(300));
    return seconds(t);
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
// log is long enough (1,000 pages), in the commit that makes it so: every
// timed write starts with the log copied, so that none pays for the writes
// before it (settle), and pays for the copy of its own (timedCommitted).
inline void settle(db::Connection& c)
{
    if (!c.dialect().isPostgres())
        c.execDirect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The seconds of a save as the clerk waits for it over a day: the save
// with its commit, and on SQLite the copy of the pages it wrote from the
// log into the database, which one of the clerk's commits pays for once
// the log is long enough, every few saves. Timed right after its commit,
// the log held only this save's pages (settle first): its own share.
inline double timedCommitted(db::Connection& c, const std::function<void()>& save)
{
    return timed([&] {
        save();
        if (!c.dialect().isPostgres())
            c.execDirect(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    });
}

// A list's first screen written here, apart from the program, as the least
// work that shows it: the screen's keys read through an index in the list's
// order (`keys`: statements answering one key a row, bounded by LIMIT, each
// part of the list whose rows all come before the next's), then the rows of
// those keys with the columns the list shows (`rows`: a statement whose "%1"
// is the keys' placeholders). A floor that is not the program's own
// statement shows a statement of the program that does more than the
// screen needs. The keys are read once here, and the timed floor binds
// those.
inline std::vector<db::BoundStatement> keyedScreen(db::Connection& c, const std::vector<db::BoundStatement>& keys,
                                                   int screen, const QString& rows)
{
    QVariantList found;
    for (const db::BoundStatement& k : keys) {
        db::Query q(c, k);
        q.exec();
        while (q.next() && found.size() < screen)
            found << q.value(0);
    }
    QStringList marks;
    for (qsizetype i = 0; i < std::max<qsizetype>(found.size(), 1); ++i)
        marks << QStringLiteral("?");
    if (found.isEmpty())
        found << QVariant(); // a screen of nothing: no row is found by NULL
    std::vector<db::BoundStatement> floor = keys;
    floor.push_back({rows.arg(marks.join(QStringLiteral(", "))), found});
    return floor;
}

// A query as the program runs it, beside its floor: the least statements
// that give what it gives, written apart from the program (keyedScreen),
// run bare (runBare).
struct FloorCase {
    QString name;
    std::vector<db::BoundStatement> floor;
    std::function<qsizetype()> ours; // the rows it read
};

// --sql: the cases' statements printed, nothing timed.
inline const QCommandLineOption PrintStatements(QStringLiteral("sql"), QStringLiteral("Print the statements and stop."));

// With --sql, the cases' statements printed for EXPLAIN: the program
// stops there, having timed nothing.
inline bool printedStatements(const GeneratedBench& generated, const std::vector<FloorCase>& cases)
{
    if (!generated.isSet(PrintStatements))
        return false;
    for (const FloorCase& k : cases)
        for (const db::BoundStatement& s : k.floor)
            out << "-- " << k.name << "\n" << s.sql << ";\n";
    return true;
}

// A case and its floor, each `runs` times in turn after one round of the
// floor that warms the caches for both: their seconds, and the rows the
// case read.
struct FloorTimes {
    std::vector<double> bare, ours;
    qsizetype rows = 0;
};
inline FloorTimes timeAgainstFloor(db::Connection& c, const FloorCase& k, int runs)
{
    FloorTimes t;
    const auto bare = [&] {
        for (const db::BoundStatement& s : k.floor)
            runBare(c, s);
    };
    bare();
    for (int r = 0; r < runs; ++r) {
        t.bare.push_back(timed(bare));
        t.ours.push_back(timed([&] { t.rows = k.ours(); }));
    }
    return t;
}

// Each case against its floor, the medians compared: "bare SQL 0.0123 s
// ours 0.0150 s   ratio 1.22 (goal: at most 2)".
inline void compareWithFloors(db::Connection& c, const std::vector<FloorCase>& cases, int runs)
{
    for (const FloorCase& k : cases) {
        const FloorTimes t = timeAgainstFloor(c, k, runs);
        const double b = median(t.bare), o = median(t.ours);
        out << k.name << QStringLiteral(" (%1 rows)").arg(t.rows) << Qt::endl;
        out << QStringLiteral("  bare SQL %1 s   ours %2 s   ratio %3 (goal: at most 2)")
                   .arg(b, 0, 'f', 4)
                   .arg(o, 0, 'f', 4)
                   .arg(o / b, 0, 'f', 2)
            << Qt::endl;
    }
}

} // namespace bench
