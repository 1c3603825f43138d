#pragma once

// What the timing programs that open windows share: their main function's
// frame (offscreen, on a generated business, an administrator signed in),
// the program's main window, and a window's work timed as the user waits
// for it.

#include "Answered.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "PlainWindow.h"
#include "SignIn.h"
#include "platform/db/Connection.h"
#include "platform/db/Keyset.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace bench {

// Signed in on `c` as the bench's administrator (SignIn.h), who sees every
// column.
inline void signIn(const GeneratedBench& generated, db::Connection& c)
{
    shell::AppState.DatabaseConnection = &c;
    shell::Login::signIn(benchUser(generated, c).user);
}

// The main function of such a program: `work` on the generated business
// with the user signed in (see GeneratedBench::run for the exit code).
inline int runOnWindows(int& argc, char** argv, const char* defaultRuns, const QList<QCommandLineOption>& own,
                        const std::function<int(const GeneratedBench&, db::Connection&)>& work,
                        const char* failure = "Database error")
{
    showOffscreen();
    QApplication app(argc, argv);
    const GeneratedBench generated(app, defaultRuns, QList<QCommandLineOption>(own) << SignInOption);
    return generated.run(
        [&](db::Connection& c) {
            signIn(generated, c);
            return work(generated, c);
        },
        failure);
}

// The program's main window, shown: the windows open as child windows of
// its workspace, as the user has them.
class MainWindow {
public:
    explicit MainWindow(QSize size)
    {
        auto* area = new QMdiArea(&m_window);
        m_window.setCentralWidget(area);
        m_window.resize(size);
        m_window.show();
        ui::Workspace::setArea(area);
    }
    ~MainWindow() { ui::Workspace::setArea(nullptr); }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

private:
    QMainWindow m_window;
};

// The median seconds of a window's work, `runs` times, as the user waits for
// it: the events the work posts are handled within the time.
inline double waited(int runs, const std::function<void()>& work)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r)
        t.push_back(timed([&] {
            work();
            QApplication::processEvents();
        }));
    return median(t);
}

// Elapsed and processor seconds of the rounds of a piece of work on `c`
// (the processor time of a PostgreSQL server on this machine included).
struct Rounds {
    std::vector<double> wall, cpu;

    void add(db::Connection& c, const std::function<void()>& work)
    {
        const double before = workCpuSeconds(c);
        wall.push_back(timed(work));
        cpu.push_back(workCpuSeconds(c) - before);
    }
    // A window's work as the user waits for it (untilAnswered): from its
    // start to the loop free, a window painted since (unless `needsPaint`
    // is false), after what earlier rounds left has run out.
    void addAnswered(db::Connection& c, const std::function<void()>& work, bool needsPaint = true)
    {
        settleWindows();
        const double before = workCpuSeconds(c);
        wall.push_back(untilAnswered(nullptr, work, nullptr, needsPaint));
        cpu.push_back(workCpuSeconds(c) - before);
    }
    QString text() const
    {
        return QStringLiteral("%1 ms (cpu %2 ms)").arg(median(wall) * 1000, 8, 'f', 2).arg(median(cpu) * 1000, 0, 'f', 2);
    }
};

// The window's own floor for a piece of its work: the least that shows a
// window of the same controls (PlainWindow) doing the same, with the
// work's queries run bare. `ready` readies each round and `done` ends it,
// untimed; `work` is timed after the queries.
struct WindowFloor {
    std::function<void()> ready, work, done;
};

// A window's work as the user waits for it, `runs` rounds after one that
// warms the caches, against its floor: `floor` run bare in the same rounds.
// The work and the window's own floor are timed alike, from their start to
// the window painted and the event loop free (Rounds::addAnswered): what
// the work leaves on a timer of the window's thread (a list's count) is in
// its time. `before` readies each round untimed. Prints "<what> 12.34 ms
// (cpu …)   floor 10.00 ms (cpu …)   ratio 1.23 (goal: at most 2)", and
// with `window` the window's own floor and the ratio to it on the next line.
inline void timeAgainst(const QString& what, int runs, db::Connection& c, const std::vector<db::BoundStatement>& floor,
                        const std::function<void()>& work, const std::function<void()>& before = {},
                        const WindowFloor& window = {})
{
    const auto bare = [&] {
        for (const db::BoundStatement& s : floor)
            runBare(c, s);
    };
    // Without a window of its own to compare, the work may paint nothing.
    const bool paints = bool(window.work);
    const auto plain = [&] {
        bare();
        window.work();
    };
    const auto plainRound = [&](Rounds* into) {
        if (!window.work)
            return;
        if (window.ready)
            window.ready();
        if (into)
            into->addAnswered(c, plain);
        else
            untilAnswered(nullptr, plain);
        if (window.done)
            window.done();
    };
    bare();
    if (before)
        before();
    untilAnswered(nullptr, work, nullptr, paints);
    plainRound(nullptr);
    Rounds o, b, p;
    for (int r = 0; r < runs; ++r) {
        b.add(c, bare);
        if (before)
            before();
        o.addAnswered(c, work, paints);
        plainRound(&p);
    }
    out << QStringLiteral("%1 %2   floor %3   ratio %4 (goal: at most 2)")
               .arg(what, -48)
               .arg(o.text(), b.text())
               .arg(median(o.wall) / median(b.wall), 0, 'f', 2)
        << Qt::endl;
    if (window.work)
        out << QStringLiteral("  the window's own floor (its controls plain, shown and painted, its queries bare): %1"
                              "   ratio %2 (goal: at most 2)%3")
                   .arg(p.text())
                   .arg(median(o.wall) / median(p.wall), 0, 'f', 2)
                   .arg(slowerFloorNote(o.wall, p.wall))
            << Qt::endl;
    out << QStringLiteral("  load %1").arg(loadAverage()) << Qt::endl;
}

// What a window costs on screen whatever it reads: a repaint of it as it
// stands, every control and the list's rows shown drawn again, beside the
// same of its controls made plain (PlainWindow). Beside a floor of a
// millisecond this, not the query, is what the window's time is made of.
inline void timeRepaint(int runs, db::Connection& c, QWidget& window)
{
    const auto repaint = [&](QWidget& w) {
        Rounds r;
        w.repaint();
        for (int i = 0; i < runs; ++i)
            r.add(c, [&] { w.repaint(); });
        return r;
    };
    const Rounds ours = repaint(window);
    PlainWindow plain(window);
    plain.open(ui::Workspace::area());
    QApplication::processEvents();
    const Rounds bare = repaint(*plain.shown());
    plain.close();
    out << QStringLiteral("  a repaint of the window alone: %1   of its controls plain: %2")
               .arg(ours.text(), bare.text())
        << Qt::endl;
}

// Opening a window as the user does, a child window of the program's main
// window (MainWindow) with its lists filled, against its lists' queries bare.
template <typename Window>
void timeOpening(int runs, db::Connection& c, const std::vector<db::BoundStatement>& lists)
{
    const auto close = [] {
        if (Window* w = ui::Workspace::find<Window>())
            w->unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    Window* opened = ui::Workspace::open<Window>().first;
    QApplication::processEvents();
    PlainWindow plain(*opened);
    close();
    out << QStringLiteral("the window shows %1 controls").arg(plain.controls()) << Qt::endl;
    timeAgainst(QStringLiteral("opening the window"), runs, c, lists, [] { ui::Workspace::open<Window>(); }, close,
                {close, [&] { plain.open(ui::Workspace::area()); }, [&] { plain.close(); }});
    opened = ui::Workspace::open<Window>().first;
    QApplication::processEvents();
    timeRepaint(runs, c, *opened);
    close();
}

// The navigator's "Find" with no filter: the search, the first screen shown
// and its columns fitted, on an offscreen window, against its floor: the
// first screen read bare (keyedScreen).
template <typename Navigator>
void timeFind(int runs, db::Connection& c, const std::vector<db::BoundStatement>& firstScreen)
{
    Navigator navigator;
    navigator.resize(1000, 800);
    navigator.show();
    navigator.btnFind_Click();
    QApplication::processEvents();
    PlainWindow plain(navigator);
    plain.open(nullptr);
    timeAgainst(QStringLiteral("the window's Find with no filter"), runs, c, firstScreen,
                [&] { navigator.btnFind_Click(); }, {}, {{}, [&] { plain.refill(); }, {}});
    plain.close();
    timeRepaint(runs, c, navigator);
}

// A navigator's searches against their floors, opening it against its
// lists' queries, then its Find against the first screen's floor (or, with
// --sql, the searches' floors): the program's exit code.
template <typename Navigator>
int timeNavigator(const GeneratedBench& generated, db::Connection& c, const std::vector<FloorCase>& searches,
                  const std::vector<db::BoundStatement>& firstScreen, const std::vector<db::BoundStatement>& lists)
{
    if (printedStatements(generated, searches))
        return 0;
    compareWithFloors(c, searches, generated.runs());
    {
        const MainWindow window(QSize(1600, 1000));
        timeOpening<Navigator>(generated.runs(), c, lists);
    }
    timeFind<Navigator>(generated.runs(), c, firstScreen);
    return 0;
}

// The rows of a list's first screen read by the rules alone (no window).
template <typename Record>
qsizetype readFirstScreen(db::Connection& c, const db::KeysetList& list,
                          std::function<Record(const db::Query&)> read)
{
    grid::RecordPages<Record> pages(c, list, std::move(read), [](const Record&) { return grid::SourceRow{}; });
    return pages.next(grid::GridModel::PageRows).size();
}

} // namespace bench
