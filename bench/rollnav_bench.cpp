// selvage-bench-rollnav: times the roll navigator's search on a generated
// business (200,000 rolls at scale 1): the rolls with yards of one location
// (the one holding the most rolls) and of every location, each against its
// floor, the same statement with the same values run bare through the
// database (prepared, executed, every value of every row read) in the same
// session. The window's grid fill (the list shown, its columns fitted, on an
// offscreen window) is timed apart, as it costs the same whatever the
// database.
//
//   selvage-bench-rollnav [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 9); medians are compared
//     --fresh    empty the database and generate again
//     --sql      print the statements (for EXPLAIN) and stop
//
// The goal: each search within twice its floor on both engines.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/rules/RollSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "9", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        const QString busiest = db::scalar(c, u"SELECT Location FROM RollSN GROUP BY Location "
                                               "ORDER BY COUNT(*) DESC, Location LIMIT 1"_s)
                                    .toString();
        out << QStringLiteral("rolls %1, at %2: %3")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt())
                   .arg(busiest)
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN WHERE Location = ?"_s, {busiest}).toInt())
            << Qt::endl;

        struct Search {
            QString name;
            rolls::RollFilter filter;
        };
        std::vector<Search> searches(2);
        searches[0].name = u"rolls with yards at %1"_s.arg(busiest);
        searches[0].filter.location = busiest;
        searches[1].name = u"rolls with yards everywhere"_s;
        std::vector<bench::FloorCase> cases;
        for (const Search& s : searches)
            cases.push_back({s.name, rolls::rollSearchStatement(s.filter),
                             [&c, f = s.filter] { return rolls::loadRollList(c, f).size(); }});
        if (bench::printedStatements(generated, cases))
            return 0;

        const int n = generated.runs();
        for (const bench::FloorCase& k : cases) {
            const bench::FloorTimes t = bench::timeAgainstFloor(c, k, n);
            out << k.name << QStringLiteral(" (%1 rows)").arg(t.rows) << Qt::endl;
            out << "  " << bench::ratioLine("search", t.ours, t.bare) << "   (goal: at most 2)" << Qt::endl;
        }

        // The window's "Search", as the user waits for it, the fill included.
        rolls::frmRollNavigator navigator;
        navigator.resize(1400, 700);
        navigator.show();
        navigator.LoadRollLists();
        navigator.chkHasQty->setChecked(true);
        for (const Search& s : searches) {
            if (s.filter.location.isEmpty())
                navigator.cmbLocation->chooseIndex(-1);
            else
                navigator.cmbLocation->choose(s.filter.location);
            out << QStringLiteral("the window's Search, %1: %2 s").arg(s.name).arg(bench::waited(n, [&] { navigator.SearchRolls(); }), 0, 'f', 4)
                << Qt::endl;
        }
        return 0;
    });
}
