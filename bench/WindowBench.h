#pragma once

// What the timing programs that open windows share: their main function's
// frame (offscreen, on a generated business, an administrator signed in),
// the program's main window, and a window's work timed as the user waits
// for it.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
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

// An administrator, who sees every column, with the default access date.
inline void signIn(db::Connection& c)
{
    shell::AppState.DatabaseConnection = &c;
    shell::AppState.CurrentUserType = QStringLiteral("Admin");
    shell::AppState.CurrentUserAccessDate = shell::defaultAccessDate();
}

// The main function of such a program: `work` on the generated business
// with the user signed in (see GeneratedBench::run for the exit code).
inline int runOnWindows(int& argc, char** argv, const char* defaultRuns, const QList<QCommandLineOption>& own,
                        const std::function<int(const GeneratedBench&, db::Connection&)>& work,
                        const char* failure = "Database error")
{
    showOffscreen();
    QApplication app(argc, argv);
    const GeneratedBench generated(app, defaultRuns, own);
    return generated.run(
        [&](db::Connection& c) {
            signIn(c);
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

// The navigator's "Find" with no filter: the search, the first screen shown
// and its columns fitted, on an offscreen window, against its floor: the
// first screen's query run bare.
template <typename Navigator>
void timeFind(int runs, db::Connection& c, const db::BoundStatement& firstScreen)
{
    Navigator navigator;
    navigator.resize(1000, 800);
    navigator.show();
    const double find = waited(runs, [&] { navigator.btnFind_Click(); });
    std::vector<double> bare;
    runBare(c, firstScreen);
    for (int r = 0; r < runs; ++r)
        bare.push_back(timed([&] { runBare(c, firstScreen); }));
    const double floor = median(bare);
    out << QStringLiteral("the window's Find with no filter: %1 s   first screen bare %2 s   ratio %3")
               .arg(find, 0, 'f', 4)
               .arg(floor, 0, 'f', 4)
               .arg(find / floor, 0, 'f', 2)
        << Qt::endl;
}

// A navigator's searches against their floors, then its Find against the
// first screen's query (or, with --sql, the searches' statements): the
// program's exit code.
template <typename Navigator>
int timeNavigator(const GeneratedBench& generated, db::Connection& c, const std::vector<FloorCase>& searches,
                  const db::BoundStatement& firstScreen)
{
    if (printedStatements(generated, searches))
        return 0;
    compareWithFloors(c, searches, generated.runs());
    timeFind<Navigator>(generated.runs(), c, firstScreen);
    return 0;
}

// The first screen of a list read a screen at a time, as its query.
inline db::BoundStatement firstScreen(const db::KeysetList& list)
{
    return list.query.page(list.order, {}, grid::GridModel::PageRows);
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
