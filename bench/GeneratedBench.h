#pragma once

// The command line and the database of the timing programs that run on a
// generated business, and what their main function does around their own
// work.

#include "BenchTiming.h"
#include "gendata/Target.h"
#include "platform/core/Heap.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <unistd.h>

namespace bench {

namespace detail {

// Fields 4 (the parent), 14 to 17 (user and system time, own and of the
// children that ended) of /proc/PID/stat, in clock ticks; empty when the
// process is not there or not readable.
inline QList<qint64> procStat(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readAll();
    // The name in parentheses may hold blanks: fields count from after it.
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (rest.size() < 15)
        return {};
    return {rest[1].toLongLong(), rest[11].toLongLong(), rest[12].toLongLong(), rest[13].toLongLong(),
            rest[14].toLongLong()};
}

} // namespace detail

// The machine's load averages (1, 5 and 15 minutes), as /proc/loadavg gives them.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// The processor time the work on `c` has used so far: this process's, and
// with a PostgreSQL server on this machine also its server's (every process
// of the server: the session, its parallel workers, the writers; those that
// ended are counted in the server's own children's time). On a shared
// machine a steadier figure than the time elapsed.
inline double workCpuSeconds(db::Connection& c)
{
    double total = cpuSeconds();
    if (!c.dialect().isPostgres())
        return total;
    static qint64 server = -1;
    if (server < 0) {
        const QList<qint64> session = detail::procStat(db::scalar(c, QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        server = session.isEmpty() ? 0 : session[0];
    }
    if (server == 0)
        return total;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QList<qint64> own = detail::procStat(server);
    if (own.isEmpty())
        return total;
    qint64 ticks = own[1] + own[2] + own[3] + own[4];
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<qint64> child = detail::procStat(pid);
        if (!child.isEmpty() && child[0] == server)
            ticks += child[1] + child[2];
    }
    return total + double(ticks) / tick;
}

// A set-up the bench cannot do (a user it cannot sign in as, …): said as
// it is, with a non-zero exit, and nothing timed.
struct SetUpError {
    QString why;
};

// The target (a connection text or a SQLite file; default selvage-bench.db in
// the temporary folder), --scale, --runs and --fresh, then the program's own
// options, read from the application's command line.
class GeneratedBench {
public:
    GeneratedBench(const QCoreApplication& app, const char* defaultRuns, const QList<QCommandLineOption>& own = {})
        : m_scale(QStringLiteral("scale"), QStringLiteral("Size of the generated business."), QStringLiteral("F"), QStringLiteral("1")),
          m_runs(QStringLiteral("runs"), QStringLiteral("Timed rounds."), QStringLiteral("N"), QString::fromLatin1(defaultRuns)),
          m_fresh(QStringLiteral("fresh"), QStringLiteral("Generate the data again."))
    {
        // The program's own heap, so the work is timed as it runs there.
        core::keepFreedHeap();
        m_parser.addHelpOption();
        m_parser.addPositionalArgument(QStringLiteral("target"), QStringLiteral("Connection text or SQLite file."));
        m_parser.addOptions({m_scale, m_runs, m_fresh});
        m_parser.addOptions(own);
        m_parser.process(app);
    }

    bool isSet(const QCommandLineOption& o) const { return m_parser.isSet(o); }
    QString value(const QCommandLineOption& o) const { return m_parser.value(o); }
    int runs() const { return std::max(1, m_parser.value(m_runs).toInt()); }
    QString target() const
    {
        return m_parser.positionalArguments().value(0, QDir::temp().filePath(QStringLiteral("selvage-bench.db")));
    }

    // `work` on the database the command line names, opened, the business
    // generated first when it holds none (or with --fresh). Answers the
    // program's exit code: 2 when the target is not valid or the bench
    // cannot set up on it (SetUpError), 1 when a database error stopped the
    // work (said after `failure`), else what `work` answers.
    int run(const std::function<int(db::Connection&)>& work, const char* failure = "Database error") const
    {
        QString error;
        const auto settings = db::targetSettings(target(), &error);
        if (!settings) {
            out << error << Qt::endl;
            return 2;
        }
        try {
            db::Connection c;
            open(c, *settings);
            out << "Load before: " << loadAverage() << Qt::endl;
            const int code = work(c);
            out << "Load after: " << loadAverage() << Qt::endl;
            return code;
        } catch (const db::Error& e) {
            out << failure << ": " << e.message() << Qt::endl << e.statement().left(300) << Qt::endl;
            return 1;
        } catch (const SetUpError& e) {
            out << "Cannot set up: " << e.why << Qt::endl;
            return 2;
        }
    }

    // Opens a target as run() does: its business generated first when it
    // holds none (or with --fresh). Throws db::Error.
    void open(db::Connection& c, const db::ConnectionSettings& settings) const
    {
        gendata::openGenerated(c, settings, gendata::Scale().scaled(m_parser.value(m_scale).toDouble()),
                               m_parser.isSet(m_fresh), [](const QString& line) { out << line << Qt::endl; });
        out << "Engine: " << (c.dialect().isPostgres() ? "PostgreSQL" : "SQLite") << ", " << settings.describe() << Qt::endl;
    }

private:
    QCommandLineOption m_scale, m_runs, m_fresh;
    QCommandLineParser m_parser;
};

} // namespace bench
