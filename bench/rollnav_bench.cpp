// selvage-bench-rollnav: times the roll navigator's search on a generated
// business (200,000 rolls at scale 1): the rolls with yards of one location
// (the one holding the most rolls) and of every location, each against its
// floor: the least statements that give the first screen, written here
// apart from the program's (the screen's rolls through the list's index as
// keys, then their rows by key), run bare through the database (prepared,
// executed, every value of every row read) in the same session. The
// window's Search (the first screen shown, its columns
// fitted, on an offscreen window) is timed against the same floor and
// against the window's own floor (bench::PlainWindow: its controls plain,
// its grid refilled with the rows on screen, and the query bare), and
// opening the window against its lists' queries bare.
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
// The goal: each within twice its floor on both engines, the first screen
// at most 0.3 s and the same at scale 0.1 and 1.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "PlainWindow.h"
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
        // Each first screen by hand: the screen's rolls through the list's
        // index (by item, warehouse location and serial number, of one
        // location or of all), as keys, then their rows by key.
        std::vector<bench::FloorCase> cases;
        const int screen = grid::GridModel::PageRows;
        for (const Search& s : searches) {
            const db::KeysetList list = rolls::rollSearchList(s.filter);
            db::BoundStatement keys{u"SELECT ID FROM RollSN WHERE Deleted = 0 AND Yards > 0 "
                                    "AND (Shipped = 0 OR Shipped IS NULL)"_s,
                                    {}};
            if (!s.filter.location.isEmpty())
                keys += db::BoundStatement{u" AND Location = ?"_s, {s.filter.location}};
            keys += db::BoundStatement{u" ORDER BY ItemName NULLS FIRST, WarehouseLocation NULLS FIRST, ID LIMIT ?"_s,
                                       {screen}};
            cases.push_back({u"first screen of the "_s + s.name,
                             bench::keyedScreen(c, {keys}, screen,
                                                u"SELECT ID, ItemName, Description, CategoryName, Yards, Received, "
                                                "Shipped, WarehouseLocation, ReceiverNumber, POID, PORow, PrintedBy, "
                                                "PrintedDate FROM RollSN WHERE ID IN (%1)"_s),
                             [&c, list] {
                                 return bench::readFirstScreen<rolls::RollListLine>(c, list, rolls::readRollListLine);
                             }});
        }
        if (bench::printedStatements(generated, cases))
            return 0;

        const int n = generated.runs();
        bench::compareWithFloors(c, cases, n);

        // The window's "Search", as the user waits for it, the first screen
        // shown and its columns fitted, against the first screen's query bare.
        const bench::MainWindow window(QSize(1600, 1000));
        bench::timeOpening<rolls::frmRollNavigator>(n, c, {{u"SELECT ID, Name FROM Item WHERE Inactive = 0 ORDER BY Name, ID"_s, {}},
                                                           {u"SELECT Name FROM Category ORDER BY Name"_s, {}},
                                                           {u"SELECT Name FROM Location ORDER BY Name"_s, {}}});
        rolls::frmRollNavigator navigator;
        navigator.resize(1400, 700);
        navigator.show();
        navigator.LoadRollLists();
        navigator.chkHasQty->setChecked(true);
        for (size_t i = 0; i < searches.size(); ++i) {
            const Search& s = searches[i];
            if (s.filter.location.isEmpty())
                navigator.cmbLocation->chooseIndex(-1);
            else
                navigator.cmbLocation->choose(s.filter.location);
            // Its own floor: its controls made plain, as the search leaves them.
            navigator.SearchRolls();
            QApplication::processEvents();
            bench::PlainWindow plain(navigator);
            plain.open(nullptr);
            bench::timeAgainst(u"the window's Search, "_s + s.name, n, c, cases[i].floor,
                               [&] { navigator.SearchRolls(); }, {}, {{}, [&] { plain.refill(); }, {}});
            plain.close();
            bench::timeRepaint(n, c, navigator);
        }
        return 0;
    });
}
