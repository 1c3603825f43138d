// selvage-bench-copy: times `selvage --copy-database` of a generated
// business from a SQLite file into a new PostgreSQL database, side by side
// with pg_restore --single-transaction of the same rows into another new
// one, and the copy's peak memory.
//
//   selvage-bench-copy --postgres TEXT [--scale F] [--runs N] [--fresh] [SOURCE]
//     SOURCE           the SQLite file of the business (default: selvage-bench.db
//                      in the temporary folder), generated when it holds none
//     --postgres TEXT  a PostgreSQL server's connection text; its user makes (and
//                      drops again) the databases selvage_bench_copy and
//                      selvage_bench_restore there
//     --scale, --fresh the generated business (GeneratedBench.h)
//     --runs N         timed rounds (default 5); medians are printed
//
// Before the rounds one copy (not timed) is dumped with pg_dump
// --format=custom: the rows pg_restore restores are the copy's own. Each
// round then copies with the program built beside this bench and restores
// the dump, each into a database made new for it, the order alternating
// between rounds. Both are processes of their own, timed from their start to
// their end as the one who runs them waits: the copy's time holds what it
// does beyond the restore (its checks before it commits, the planner's
// statistics it makes after). Its peak memory is its largest resident set
// (wait4's ru_maxrss).
//
// The goals: the copy within 1.5 × pg_restore; its peak memory at most
// 200 MB at scale 1.

#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

constexpr auto CopyDatabase = "selvage_bench_copy";
constexpr auto RestoreDatabase = "selvage_bench_restore";

struct Finished {
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// The option by which this bench starts itself to run a program and say
// its largest resident set: the kernel counts into a child's the resident
// set of the process it was started from until it runs its program, and
// this bench holds the whole generated business by then.
constexpr auto PeakOf = "--peak-of";

// `arguments` run as a process of their own, its output into `log`, until
// it ends: whether it ended with 0, how long it took, its largest resident
// set (where this process was started small, by --peak-of).
Finished runProcess(const QStringList& arguments, const QString& log)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray logPath = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&files, 1, logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    QElapsedTimer took;
    took.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        out << "Cannot start " << arguments.first() << ": " << QString::fromLocal8Bit(strerror(spawned)) << Qt::endl;
        return {};
    }
    int status = 0;
    rusage used{};
    wait4(pid, &status, 0, &used);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, bench::seconds(took), double(used.ru_maxrss) / 1024.0};
}

// The server's databases the rounds write into, made new and dropped again.
class Server {
public:
    explicit Server(const db::ConnectionSettings& settings) : m_settings(settings) { m_c.open(settings); }

    void makeEmpty(const char* name)
    {
        m_c.execDirect(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(QLatin1String(name)));
        m_c.execDirect(u"CREATE DATABASE %1"_s.arg(QLatin1String(name)));
    }
    void drop(const char* name) { m_c.execDirect(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(QLatin1String(name))); }

    // The connection text of database `name` on this server.
    QString connectionText(const char* name) const
    {
        QString text = u"Driver=PostgreSQL;Database=%1;"_s.arg(QLatin1String(name));
        if (!m_settings.server.isEmpty())
            text += u"Server=%1;"_s.arg(m_settings.server);
        if (m_settings.port)
            text += u"Port=%1;"_s.arg(m_settings.port);
        if (!m_settings.user.isEmpty())
            text += u"UID=%1;"_s.arg(m_settings.user);
        if (!m_settings.password.isEmpty())
            text += u"PWD=%1;"_s.arg(m_settings.password);
        return text;
    }
    // pg_dump's and pg_restore's options that reach database `name`.
    QStringList clientOptions(const char* name) const
    {
        QStringList options;
        if (!m_settings.server.isEmpty())
            options << u"--host=%1"_s.arg(m_settings.server);
        if (m_settings.port)
            options << u"--port=%1"_s.arg(m_settings.port);
        if (!m_settings.user.isEmpty())
            options << u"--username=%1"_s.arg(m_settings.user);
        options << u"--dbname=%1"_s.arg(QLatin1String(name));
        return options;
    }

private:
    db::ConnectionSettings m_settings;
    db::Connection m_c;
};

// The rows the copy said it copied ("Copied 55 tables, 3,208,044 rows, …").
qint64 rowsCopied(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression said(u"Copied [0-9,]+ tables, ([0-9,]+) rows"_s);
    QRegularExpressionMatch last;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (const QRegularExpressionMatch m = said.match(line); m.hasMatch())
            last = m;
    return last.hasMatch() ? last.captured(1).remove(u',').toLongLong() : 0;
}

// --peak-of FILE PROGRAM ARGUMENTS…: runs the program, writes into FILE
// its seconds, its largest resident set in MB and whether it ended with 0.
int peakOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Finished f = runProcess(arguments, u"/dev/stderr"_s);
    QFile result(QString::fromLocal8Bit(argv[2]));
    if (!result.open(QIODevice::WriteOnly))
        return 1;
    result.write(QString(u"%1 %2 %3"_s.arg(f.seconds).arg(f.peakMb).arg(f.ok ? 1 : 0)).toLatin1());
    return 0;
}

// `arguments` run by this bench started small (--peak-of), so that the
// largest resident set is the program's own.
Finished runMeasured(const QStringList& arguments, const QString& log, const QString& scratch)
{
    const QString result = scratch + u"/peak.txt"_s;
    QFile::remove(result);
    const Finished outer = runProcess(QStringList{QCoreApplication::applicationFilePath(), QString::fromLatin1(PeakOf), result}
                                          + arguments,
                                      log);
    QFile f(result);
    if (!outer.ok || !f.open(QIODevice::ReadOnly))
        return {};
    const QStringList said = QString::fromLatin1(f.readAll()).split(u' ');
    if (said.size() != 3)
        return {};
    return {said[2] == u"1"_s, said[0].toDouble(), said[1].toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && qstrcmp(argv[1], PeakOf) == 0)
        return peakOf(argc, argv);
    QCoreApplication app(argc, argv);
    const QCommandLineOption postgres(u"postgres"_s, u"A PostgreSQL server's connection text."_s, u"TEXT"_s);
    const bench::GeneratedBench generated(app, "5", {postgres});
    if (!generated.isSet(postgres)) {
        out << "Give --postgres: the PostgreSQL server to copy and restore into." << Qt::endl;
        return 2;
    }
    const auto serverSettings = db::targetSettings(generated.value(postgres));
    if (!serverSettings || serverSettings->driver != db::Driver::PostgreSQL) {
        out << "--postgres: not a PostgreSQL connection text." << Qt::endl;
        return 2;
    }
    const QString source = QFileInfo(generated.target()).absoluteFilePath();
    return generated.run([&](db::Connection& c) {
        if (c.dialect().isPostgres()) {
            out << "The source is a SQLite file." << Qt::endl;
            return 2;
        }
        QTemporaryDir dir;
        const QString config = dir.filePath(u"config.txt"_s);
        {
            QFile f(config);
            if (!f.open(QIODevice::WriteOnly))
                return 2;
            f.write(u"Selvage\nDatabase\n\"Driver=SQLite;Database=%1;\"\n"_s.arg(source).toUtf8());
        }
        const QString log = dir.filePath(u"commands.log"_s);
        const QString dump = dir.filePath(u"copy.dump"_s);
        Server server(*serverSettings);
        if (!serverSettings->password.isEmpty())
            qputenv("PGPASSWORD", serverSettings->password.toUtf8());

        const auto copy = [&] {
            server.makeEmpty(CopyDatabase);
            const Finished f = runMeasured({QString::fromUtf8(SELVAGE_PROGRAM), u"--config"_s, config,
                                            u"--copy-database"_s, server.connectionText(CopyDatabase)},
                                           log, dir.path());
            if (!f.ok)
                throw db::Error(u"The copy failed; what it said is in %1."_s.arg(log));
            return f;
        };
        const auto restore = [&] {
            server.makeEmpty(RestoreDatabase);
            const Finished f = runProcess(QStringList{u"pg_restore"_s, u"--single-transaction"_s, u"--exit-on-error"_s}
                                              + server.clientOptions(RestoreDatabase) + QStringList{dump},
                                          log);
            if (!f.ok)
                throw db::Error(u"pg_restore failed; what it said is in %1."_s.arg(log));
            server.drop(RestoreDatabase);
            return f;
        };

        c.close(); // the copy reads the file in a process of its own
        out << "Source: " << source << " (" << QString::number(double(QFileInfo(source).size()) / 1e6, 'f', 0)
            << " MB)" << Qt::endl;
        const Finished first = copy();
        const qint64 rows = rowsCopied(log);
        if (!runProcess(QStringList{u"pg_dump"_s, u"--format=custom"_s, u"--file=%1"_s.arg(dump)}
                            + server.clientOptions(CopyDatabase),
                        log)
                 .ok)
            throw db::Error(u"pg_dump failed; what it said is in %1."_s.arg(log));
        server.drop(CopyDatabase);
        out << u"Not timed: a copy of %1 rows in %2 s, peak %3 MB; its dump %4 MB"_s.arg(rows)
                   .arg(first.seconds, 0, 'f', 1)
                   .arg(first.peakMb, 0, 'f', 0)
                   .arg(double(QFileInfo(dump).size()) / 1e6, 0, 'f', 0)
            << Qt::endl;

        std::vector<double> copies, restores, peaks;
        for (int round = 0; round < generated.runs(); ++round) {
            const QString load = bench::loadAverage();
            Finished ours, theirs;
            bench::alternating(round, [&] { ours = copy(); }, [&] { theirs = restore(); });
            server.drop(CopyDatabase);
            copies.push_back(ours.seconds);
            restores.push_back(theirs.seconds);
            peaks.push_back(ours.peakMb);
            out << u"round %1: copy %2 s (peak %3 MB), pg_restore %4 s, ratio %5 (load %6)"_s.arg(round + 1)
                       .arg(ours.seconds, 0, 'f', 1)
                       .arg(ours.peakMb, 0, 'f', 0)
                       .arg(theirs.seconds, 0, 'f', 1)
                       .arg(ours.seconds / theirs.seconds, 0, 'f', 2)
                       .arg(load)
                << Qt::endl;
        }
        const double copyMedian = median(copies), restoreMedian = median(restores);
        out << u"median of %1: copy %2 s (%3 rows/s), pg_restore --single-transaction %4 s (%5 rows/s): "
               "the copy takes %6 × pg_restore (goal ≤ 1.5); peak memory of the copy %7 MB at most "
               "(goal ≤ 200 MB at scale 1)"_s.arg(copies.size())
                   .arg(copyMedian, 0, 'f', 1)
                   .arg(qint64(double(rows) / copyMedian))
                   .arg(restoreMedian, 0, 'f', 1)
                   .arg(qint64(double(rows) / restoreMedian))
                   .arg(copyMedian / restoreMedian, 0, 'f', 2)
                   .arg(*std::max_element(peaks.begin(), peaks.end()), 0, 'f', 0)
            << Qt::endl;
        return 0;
    });
}
