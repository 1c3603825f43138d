// selvage-bench-exit: times the program's end, from the click that quits it
// to the process gone, a new process each time, against a floor: a bare
// QApplication quitting from a button of its one dialog.
//
//   tools/window-manager-session.sh selvage-bench-exit [--scale F] [--runs N] [--fresh] [--program PATH] [TARGET]
//     TARGET           a connection text or the path of a SQLite file (default:
//                      selvage-bench.db in the temporary folder)
//     --program PATH   the program to time (default: the one built beside
//                      this bench), such as an installed /usr/bin/selvage
//     --scale, --fresh the generated business (GeneratedBench.h), made in a
//                      target that holds no documents
//     --runs N         timed ends of each (default 7) after one that is not
//                      timed; medians are printed
//     --sign-in U:P    log in as U (as the generator's --sign-in made it);
//                      default: the bench's own administrator (SignIn.h)
//
// It clicks as a clerk does, through the X server (xdotool), so it runs on
// a display with a window manager, as tools/window-manager-session.sh
// gives one. The program is started on the target with nothing to ask at
// its end. Two ends are timed: "Close" of the
// login window right after the start, and File > Exit (Ctrl+Q) once logged
// in. The floor's dialog has the login window's controls in the same
// order, so the same keys reach its Close button. A run's clock starts as
// the key that clicks is sent (the Tab keys before it are sent and
// settled first) and stops when the process has ended.
//
// The goal: each end within 0.3 s of the click.

#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ProgramProcess.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

// --floor: a bare application showing a dialog of the login window's
// controls, which quits when its Close button is clicked.
int floorProcess(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(u"Login"_s);
    auto* grid = new QGridLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    grid->addWidget(name, 0, 0, 1, 2);
    grid->addWidget(new QLineEdit(&dialog), 1, 0, 1, 2);
    auto* login = new QPushButton(u"Login"_s, &dialog);
    login->setDefault(true);
    auto* close = new QPushButton(u"Close"_s, &dialog);
    close->setAutoDefault(false);
    grid->addWidget(login, 2, 0);
    grid->addWidget(close, 2, 1);
    QObject::connect(close, &QPushButton::clicked, &app, &QCoreApplication::quit);
    dialog.show();
    name->setFocus();
    QTimer::singleShot(0, [] {
        std::fprintf(stderr, "%s 0 ms: floor\n", bench::ShownLine);
        std::fflush(stderr);
    });
    return QApplication::exec();
}

// Keys sent through the X server to the window that has the focus, `settle`
// milliseconds given to the process to take them in.
bool keys(const QStringList& sequence, int settle = 300)
{
    const int rc = QProcess::execute(u"xdotool"_s, QStringList{u"key"_s, u"--delay"_s, u"40"_s} + sequence);
    QThread::msleep(settle);
    return rc == 0;
}

bool typed(const QString& text)
{
    return QProcess::execute(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, text}) == 0;
}

struct End {
    QString name;
    QString program;
    QStringList arguments;
    QString expected;          // the windows the start shows
    bool logIn = false;        // logs in first, then quits by File > Exit
    bench::BenchUser user;     // who logs in
    std::vector<double> wall;
};

// One start and the end timed, from the key that clicks to the process gone.
// False, saying why, when the start or the end did not come.
bool timeEnd(End& e)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(e.program, e.arguments);
    QString said;
    const QString shown = bench::waitUntilShown(p, &said);
    bool ok = shown == e.expected;
    // The window activated, the focus in its first field.
    QThread::msleep(300);
    QProcess::execute(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s,
                                     QString::number(p.processId()), u""_s, u"windowactivate"_s, u"--sync"_s});
    QStringList click;
    if (ok && e.logIn) {
        ok = typed(e.user.name) && keys({u"Tab"_s}, 0) && typed(e.user.password) && keys({u"Return"_s}, 1500);
        click = {u"ctrl+q"_s};
    } else if (ok) {
        ok = keys({u"Tab"_s, u"Tab"_s, u"Tab"_s});
        click = {u"space"_s};
    }
    QElapsedTimer clicked;
    clicked.start();
    ok = ok && QProcess::execute(u"xdotool"_s, QStringList{u"key"_s} + click) == 0;
    const bool ended = ok && p.waitForFinished(30000);
    const double wall = bench::seconds(clicked);
    if (!ended) {
        p.kill();
        p.waitForFinished();
        out << e.name << ": the " << (shown == e.expected ? u"end"_s : u"start"_s) << " did not come; it said:" << Qt::endl
            << said << QString::fromUtf8(p.readAll()) << Qt::endl;
        return false;
    }
    e.wall.push_back(wall);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--floor") == 0)
            return floorProcess(argc, argv);

    QCoreApplication app(argc, argv);
    const QCommandLineOption programOption(u"program"_s, u"The program to time."_s, u"PATH"_s,
                                           QString::fromUtf8(SELVAGE_PROGRAM));
    const bench::GeneratedBench generated(app, "7", {programOption, bench::SignInOption});
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
        out << "It clicks through an X server: run it under tools/window-manager-session.sh (xdotool, Xvfb, openbox)."
            << Qt::endl;
        return 2;
    }
    QTemporaryDir home;
    bench::keepProgramFilesIn(home);

    const QString program = generated.value(programOption);
    QStringList arguments;
    bench::BenchUser user;
    try {
        bool sqlite = true;
        arguments = bench::programArguments(generated, generated.target(), home.path(), &sqlite, &user);
    } catch (const db::Error& e) {
        out << "Database error: " << e.message() << Qt::endl;
        return 1;
    } catch (const bench::SetUpError& e) {
        out << "Cannot set up: " << e.why << Qt::endl;
        return 2;
    }
    std::vector<End> ends{
        {u"floor: Close"_s, QCoreApplication::applicationFilePath(), {u"--floor"_s}, u"floor"_s, false, {}, {}},
        {u"login window: Close"_s, program, arguments, u"frmLogin"_s, false, {}, {}},
        {u"logged in: File > Exit"_s, program, arguments, u"frmLogin"_s, true, user, {}},
    };

    out << "load average before: " << bench::loadAverage() << Qt::endl;
    // The first round warms the caches and is not counted; then each in
    // turn, so that a change in the machine's load falls on all alike.
    for (int round = 0; round <= generated.runs(); ++round)
        for (End& e : ends) {
            if (!timeEnd(e))
                return 1;
            if (round == 0)
                e.wall.clear();
        }
    out << "load average after:  " << bench::loadAverage() << Qt::endl;

    out << "click to the process ended, median of " << generated.runs()
        << " (floor: a bare QApplication quitting from its dialog's button)" << Qt::endl;
    for (const End& e : ends)
        out << u"  %1 %2 s   above the floor %3 s"_s.arg(e.name, -24).arg(median(e.wall), 6, 'f', 3)
                   .arg(median(e.wall) - median(ends.front().wall), 6, 'f', 3)
            << Qt::endl;
    out << "goal: each end within 0.300 s of the click" << Qt::endl;
    return 0;
}
