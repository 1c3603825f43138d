// selvage-bench-itemnav: times the item navigator's search and its stock grid
// for one item on a generated business, each against its floor: the same
// statement with the same values run bare through the database (prepared,
// executed, every value of every row read) in the same session.
//
//   selvage-bench-itemnav [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = 5,000 items, 200,000
//                rolls, 100,000 orders)
//     --runs N   timed rounds (default 15); medians are compared
//     --fresh    empty the database and generate again
//     --sql      print the statements (for EXPLAIN) and stop
//
// The goal: each search within twice its floor on both engines. The grid
// fill (summary lines, fold, column fit on an offscreen grid) is timed
// apart, as it costs the same whatever the database.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "WindowBench.h"
#include "items/InquiryGrids.h"
#include "items/ItemStock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "15", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        out << QStringLiteral("items %1, rolls %2, orders %3")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Item"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
            << Qt::endl;

        QList<grid::Cells> lines; // the last search's, for the grid
        auto search = [&](const QString& name, const items::StockSearch& s) -> bench::FloorCase {
            return {name, items::stockStatement(s, items::StockGrid::Navigator), [&c, &lines, s] {
                        lines = items::stockLines(c, s, items::StockGrid::Navigator);
                        return lines.size();
                    }};
        };
        // The item with the most rolls: the stock grid of one item at its largest.
        const QString busiest = db::scalar(c, u"SELECT Item.Name FROM Item JOIN RollSN ON RollSN.ItemID = Item.ID "
                                              "GROUP BY Item.Name ORDER BY COUNT(*) DESC, Item.Name LIMIT 1"_s)
                                    .toString();
        const std::vector<bench::FloorCase> cases = {
            search(u"search by name part \"-01\""_s, {.partText = u"-01"_s}),
            search(u"search by name part at one location"_s, {.location = u"MAIN"_s, .partText = u"UPH"_s}),
            search(u"stock grid of one item (%1)"_s.arg(busiest), {.partNumber = busiest}),
            search(u"every item"_s, {}),
        };
        if (bench::printedStatements(generated, cases))
            return 0;

        grid::Grid g;
        g.resize(1000, 600);
        g.show();
        const int n = generated.runs();
        for (const bench::FloorCase& k : cases) {
            const bench::FloorTimes t = bench::timeAgainstFloor(c, k, n);
            const double fill = bench::waited(n, [&] { items::fillStockGrid(&g, lines, items::StockGrid::Navigator, {}); });
            const double b = bench::median(t.bare), o = bench::median(t.ours);
            out << k.name << QStringLiteral(" (%1 lines)").arg(t.rows) << Qt::endl;
            out << QStringLiteral("  bare SQL %1 s   search %2 s   ratio %3 (goal: at most 2)   grid fill %4 s")
                       .arg(b, 0, 'f', 4)
                       .arg(o, 0, 'f', 4)
                       .arg(o / b, 0, 'f', 2)
                       .arg(fill, 0, 'f', 4)
                << Qt::endl;
        }
        return 0;
    });
}
