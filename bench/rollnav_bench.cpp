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
#include <QElapsedTimer>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

namespace {

struct Case {
    QString name;
    rolls::RollFilter filter;
};

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption sql(u"sql"_s, u"Print the statements and stop."_s);
    return bench::runOnWindows(argc, argv, "9", {sql}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        const QString busiest = db::scalar(c, u"SELECT Location FROM RollSN GROUP BY Location "
                                               "ORDER BY COUNT(*) DESC, Location LIMIT 1"_s)
                                    .toString();
        out << QStringLiteral("rolls %1, at %2: %3")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt())
                   .arg(busiest)
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN WHERE Location = ?"_s, {busiest}).toInt())
            << Qt::endl;

        std::vector<Case> cases(2);
        cases[0].name = u"rolls with yards at %1"_s.arg(busiest);
        cases[0].filter.location = busiest;
        cases[1].name = u"rolls with yards everywhere"_s;
        if (generated.isSet(sql)) {
            for (const Case& k : cases)
                out << "-- " << k.name << "\n" << rolls::rollSearchStatement(k.filter).sql << ";\n";
            return 0;
        }

        const int n = generated.runs();
        for (const Case& k : cases) {
            const db::BoundStatement statement = rolls::rollSearchStatement(k.filter);
            std::vector<double> bare, ours;
            qsizetype rows = 0;
            bench::runBare(c, statement); // warm the caches for both
            for (int r = 0; r < n; ++r) {
                bare.push_back(bench::timed([&] { bench::runBare(c, statement); }));
                ours.push_back(bench::timed([&] { rows = rolls::loadRollList(c, k.filter).size(); }));
            }
            out << k.name << QStringLiteral(" (%1 rows)").arg(rows) << Qt::endl;
            out << "  " << bench::ratioLine("search", ours, bare) << "   (goal: at most 2)" << Qt::endl;
        }

        // The window's "Search", as the user waits for it, the fill included.
        rolls::frmRollNavigator navigator;
        navigator.resize(1400, 700);
        navigator.show();
        navigator.LoadRollLists();
        navigator.chkHasQty->setChecked(true);
        for (const Case& k : cases) {
            if (k.filter.location.isEmpty())
                navigator.cmbLocation->chooseIndex(-1);
            else
                navigator.cmbLocation->choose(k.filter.location);
            out << QStringLiteral("the window's Search, %1: %2 s").arg(k.name).arg(bench::waited(n, [&] { navigator.SearchRolls(); }), 0, 'f', 4)
                << Qt::endl;
        }
        return 0;
    });
}
