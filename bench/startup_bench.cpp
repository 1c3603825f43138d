// selvage-bench-startup: times the program's start to its login window, a
// new process each time, offscreen, against a floor: a bare QApplication
// showing one dialog.
//
//   selvage-bench-startup [--scale F] [--runs N] [--fresh] [TARGET] [--postgres TEXT]
//     TARGET           a connection text or the path of a SQLite file (default:
//                      selvage-bench.db in the temporary folder)
//     --postgres TEXT  a second target, a PostgreSQL connection text, started
//                      on in turn with the first
//     --scale, --fresh the generated business (GeneratedBench.h), made in a
//                      target that holds no documents
//     --runs N         timed starts of each (default 7) after one that is
//                      not timed; medians are printed
//     --sign-in U:P    the user the login window is for (as the generator's
//                      --sign-in made it); default: the bench's own (SignIn.h)
//
// The program is the one built beside this bench. A start ends when the
// program says that its windows showed (its "selvage.start" logging
// category) and they are the login window alone; the floor says so the same
// way. Each start is timed twice: the wall time from launching the process,
// and the processor time it had used by then (less disturbed on a busy
// machine). The database server's own work is not in it: for a PostgreSQL
// server on this machine the processor time of the session the start opened
// is printed beside it. The target gets the user the benches sign in as
// (SignIn.h; --sign-in names another), so that the login window is what
// the start shows.
//
// The goals: SQLite within the floor + 0.15 s; PostgreSQL within SQLite's
// start + 0.15 s.

#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ProgramProcess.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::loadAverage;
using bench::median;
using bench::out;
using bench::ShownLine;

namespace {

// --floor: a bare application showing one dialog, saying so as the program does.
int floorProcess(int& argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setObjectName(u"floor"_s);
    dialog.show();
    QTimer::singleShot(0, [&] {
        std::fprintf(stderr, "%s %lld ms: floor\n", ShownLine, static_cast<long long>(sinceStart.elapsed()));
        std::fflush(stderr);
    });
    return QApplication::exec();
}

// The processor seconds a running process has used, all its threads (the
// scheduler's own count, in nanoseconds).
double cpuSecondsOf(qint64 pid)
{
    double total = 0;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + u"/schedstat"_s));
        if (f.open(QIODevice::ReadOnly))
            total += QString::fromLatin1(f.readAll()).section(u' ', 0, 0).toDouble() / 1e9;
    }
    return total;
}

// The sessions a PostgreSQL server runs for clients, seen through a
// connection of the bench's own: the one a start opened is the one that was
// not there before it.
class ServerSessions {
public:
    explicit ServerSessions(const db::ConnectionSettings& settings) { m_c.open(settings); }
    void beforeStart() { m_before = sessions(); }
    // The processor seconds of the session the start opened, when the server
    // runs on this machine; none otherwise.
    std::optional<double> startedSessionCpu()
    {
        const QSet<qint64> started = sessions() - m_before;
        if (started.size() != 1 || !QFileInfo::exists(u"/proc/%1"_s.arg(*started.begin())))
            return std::nullopt;
        return cpuSecondsOf(*started.begin());
    }

private:
    QSet<qint64> sessions()
    {
        db::Query q(m_c, u"SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend'"_s);
        q.exec();
        QSet<qint64> pids;
        while (q.next())
            pids.insert(q.value(0).toLongLong());
        return pids;
    }

    db::Connection m_c;
    QSet<qint64> m_before;
};

struct Start {
    QString name;
    QString program;
    QStringList arguments;
    std::shared_ptr<ServerSessions> server; // PostgreSQL's
    std::vector<double> wall, cpu, serverCpu;
};

// One start, launched now, until it says its windows showed; then it is
// stopped. False, saying why, when it showed something else or nothing.
bool timeStart(Start& s)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (s.server)
        s.server->beforeStart();
    QElapsedTimer launched;
    launched.start();
    p.start(s.program, s.arguments);
    QString said;
    const QString shown = bench::waitUntilShown(p, &said);
    const double wall = bench::seconds(launched);
    const double cpu = cpuSecondsOf(p.processId());
    const std::optional<double> serverCpu = s.server ? s.server->startedSessionCpu() : std::nullopt;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    const QString expected = s.arguments.contains(u"--floor"_s) ? u"floor"_s : u"frmLogin"_s;
    if (shown != expected) {
        out << s.name << ": the start did not show the " << expected << " window alone; it said:" << Qt::endl
            << said << QString::fromUtf8(p.readAll()) << Qt::endl;
        return false;
    }
    s.wall.push_back(wall);
    s.cpu.push_back(cpu);
    if (serverCpu)
        s.serverCpu.push_back(*serverCpu);
    return true;
}

// The program's start on a target, with the administrator the login window needs.
Start programStart(const bench::GeneratedBench& generated, const QString& target, const QString& folder)
{
    bool sqlite = true;
    const QStringList arguments = bench::programArguments(generated, target, folder, &sqlite);
    return {sqlite ? u"SQLite"_s : u"PostgreSQL"_s, QString::fromUtf8(SELVAGE_PROGRAM), arguments,
            sqlite ? nullptr : std::make_shared<ServerSessions>(*db::targetSettings(target)), {}, {}, {}};
}

QString difference(const Start& s, const Start& base)
{
    return u"%1 above %2: wall %3 s   cpu %4 s"_s.arg(s.name, base.name)
        .arg(median(s.wall) - median(base.wall), 0, 'f', 3)
        .arg(median(s.cpu) - median(base.cpu), 0, 'f', 3);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--floor") == 0)
            return floorProcess(argc, argv);

    QCoreApplication app(argc, argv);
    const QCommandLineOption postgres(u"postgres"_s, u"A PostgreSQL connection text to start on as well."_s, u"TEXT"_s);
    const bench::GeneratedBench generated(app, "7", {postgres, bench::SignInOption});

    // The started programs keep their files (window places, the instance
    // lock) here, say when their windows showed, and show them offscreen.
    QTemporaryDir home;
    bench::keepProgramFilesIn(home);
    bench::showOffscreen();

    std::vector<Start> starts{{u"floor"_s, QCoreApplication::applicationFilePath(), {u"--floor"_s}, nullptr, {}, {}, {}}};
    try {
        starts.push_back(programStart(generated, generated.target(), home.path()));
        if (generated.isSet(postgres))
            starts.push_back(programStart(generated, generated.value(postgres), home.path()));
    } catch (const db::Error& e) {
        out << "Database error: " << e.message() << Qt::endl;
        return 1;
    } catch (const bench::SetUpError& e) {
        out << "Cannot set up: " << e.why << Qt::endl;
        return 2;
    }

    out << "load average before: " << loadAverage() << Qt::endl;
    // The first round warms the caches and is not counted; then each in
    // turn, so that a change in the machine's load falls on all alike.
    for (int round = 0; round <= generated.runs(); ++round)
        for (Start& s : starts) {
            if (!timeStart(s))
                return 1;
            if (round == 0) {
                s.wall.clear();
                s.cpu.clear();
                s.serverCpu.clear();
            }
        }
    out << "load average after:  " << loadAverage() << Qt::endl;

    out << "start to the login window, median of " << generated.runs() << " (floor: a bare QApplication showing one dialog)"
        << Qt::endl;
    for (const Start& s : starts) {
        out << u"  %1 wall %2 s   cpu %3 s"_s.arg(s.name, -12).arg(median(s.wall), 6, 'f', 3).arg(median(s.cpu), 6, 'f', 3);
        if (!s.serverCpu.empty())
            out << u"   and its server session's cpu %1 s"_s.arg(median(s.serverCpu), 0, 'f', 3);
        out << Qt::endl;
    }
    for (std::size_t i = 1; i < starts.size(); ++i)
        out << u"  "_s << difference(starts[i], i == 1 ? starts[0] : starts[1]) << Qt::endl;
    out << "goals: SQLite within the floor + 0.150 s; PostgreSQL within SQLite + 0.150 s" << Qt::endl;
    return 0;
}
