// selvage-bench-itemnav: times the item navigator's searches on a generated
// business as the user waits for them: Find, to its first screen shown on an
// offscreen window (the count that follows on a timer is timed apart),
// against its floor: the first screen's query written by hand, the least
// work (a screen of items by name through the index, their stock rows, the
// roll yards of each through the rolls' index), run bare through the
// database (prepared, executed, every value of every row read) in the same
// session; and the first screen read and made into lines alone, without
// the window (the search's own work, against the same floor). Beside it,
// the whole list as the grid reads it when everything is
// needed (Select All, the clipboard), against the whole search's one
// statement written by hand (one grouped pass over the rolls for every
// item). A first screen is the page of items the grid reads first
// (grid::OutlinePages::groupsFor), in the program and in its floors alike;
// the window's Find is also set against the window's own floor: a plain
// window of the same controls showing the same lines, its query bare.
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
// The goals: each first screen at most 0.3 s and within twice its floor,
// the same at scale 0.1 and 1; each search within 1.2 times its floor.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "WindowBench.h"
#include "items/InquiryGrids.h"
#include "items/ItemStock.h"
#include "items/frmItemNavigator.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

namespace {

const QString OnHandRoll = u"COALESCE(RollSN.Received, 0) = 1 AND COALESCE(RollSN.Shipped, 0) = 0"
                           " AND COALESCE(RollSN.Deleted, 0) = 0"_s;
const QString LineColumns = u"Item.ID, Item.Name, Item.Description, Item.FactoryCost, Item.LandedCost, Item.FOBPrice, "
                            "Item.WarehousePrice, ItemLocation.Location, ROUND(ItemLocation.Quantity, 2) AS Quantity, "
                            "ItemLocation.SpokenFor, ItemLocation.OnOrder, Item.Weight"_s;
const QString RollYardsOfTheRow = u"COALESCE((SELECT SUM(RollSN.Yards) FROM RollSN WHERE RollSN.ItemID = Item.ID"
                                  " AND RollSN.Location = ItemLocation.Location AND "_s
                                  + OnHandRoll + u"), 0) AS TotalYards"_s;

// The criteria on the item, by hand.
db::BoundStatement itemCriteria(const items::StockSearch& s)
{
    db::BoundStatement w{u"Item.NonInventory = 0"_s, {}};
    if (!s.location.isEmpty())
        w += db::BoundStatement{u" AND EXISTS (SELECT 1 FROM ItemLocation WHERE ItemLocation.Item = Item.ID"
                                " AND ItemLocation.Location = ?)"_s,
                                {s.location}};
    if (!s.partNumber.isEmpty())
        w += db::BoundStatement{u" AND LOWER(RTRIM(Item.Name)) = LOWER(?)"_s, {s.partNumber}};
    if (!s.partText.isEmpty())
        w += db::BoundStatement{u" AND Item.Name LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
                                {db::likeContains(s.partText)}};
    return w;
}

// The first screen by hand: a screen of items, their stock rows.
db::BoundStatement firstScreenFloor(const items::StockSearch& s)
{
    db::BoundStatement q{u"SELECT "_s + LineColumns + u", "_s + RollYardsOfTheRow
                             + u" FROM (SELECT Item.ID FROM Item WHERE "_s,
                         {}};
    q += itemCriteria(s);
    q += db::BoundStatement{u" ORDER BY Item.Name, Item.ID LIMIT ?) p JOIN Item ON Item.ID = p.ID"
                            " LEFT JOIN ItemLocation ON ItemLocation.Item = Item.ID"_s,
                            {grid::OutlinePages::groupsFor(grid::GridModel::PageRows)}};
    if (!s.location.isEmpty())
        q += db::BoundStatement{u" WHERE ItemLocation.Location = ?"_s, {s.location}};
    q += u" ORDER BY Item.Name, Item.ID, ItemLocation.Location"_s;
    return q;
}

// The whole search in one statement by hand: every item's rolls summed in
// one grouped pass, a search by criteria's per stock row.
db::BoundStatement wholeFloor(const items::StockSearch& s)
{
    const bool everyItem = s.location.isEmpty() && s.partNumber.isEmpty() && s.partText.isEmpty();
    db::BoundStatement q{u"SELECT "_s + LineColumns + u", "_s
                             + (everyItem ? u"COALESCE(Roll.TotalYards, 0) AS TotalYards"_s : RollYardsOfTheRow)
                             + u" FROM Item LEFT JOIN ItemLocation ON Item.ID = ItemLocation.Item"_s,
                         {}};
    if (everyItem)
        q += u" LEFT JOIN (SELECT RollSN.ItemID, RollSN.Location, SUM(RollSN.Yards) AS TotalYards FROM RollSN WHERE "_s
             + OnHandRoll
             + u" GROUP BY RollSN.ItemID, RollSN.Location) Roll"
               " ON Roll.ItemID = Item.ID AND Roll.Location = ItemLocation.Location"_s;
    q += u" WHERE "_s + itemCriteria(s);
    if (!s.location.isEmpty())
        q += db::BoundStatement{u" AND ItemLocation.Location = ?"_s, {s.location}};
    q += u" ORDER BY Item.Name, ItemLocation.Location NULLS FIRST"_s;
    return q;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "15", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        out << QStringLiteral("items %1, stock rows %2, rolls %3, orders %4")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Item"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM ItemLocation"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
            << Qt::endl;

        // The item with the most rolls: the stock grid of one item at its largest.
        const QString busiest = db::scalar(c, u"SELECT Item.Name FROM Item JOIN RollSN ON RollSN.ItemID = Item.ID "
                                              "GROUP BY Item.Name ORDER BY COUNT(*) DESC, Item.Name LIMIT 1"_s)
                                    .toString();
        struct Case {
            QString name;
            items::StockSearch search;
        };
        const std::vector<Case> cases = {
            {u"every item"_s, {}},
            {u"by name part \"-01\""_s, {.partText = u"-01"_s}},
            {u"by name part at one location"_s, {.location = u"MAIN"_s, .partText = u"UPH"_s}},
            {u"one item (%1)"_s.arg(busiest), {.partNumber = busiest}},
        };
        auto screen = [&c](const items::StockSearch& s, int limit) {
            const db::KeysetList list = items::stockItemList(s);
            return list.query.groupPage(list.order, {}, grid::OutlinePages::groupsFor(limit), false,
                                        items::stockRows(s, items::StockGrid::Navigator, c.dialect()));
        };
        if (generated.isSet(bench::PrintStatements)) {
            for (const Case& k : cases)
                out << "-- " << k.name << ", first screen by hand\n" << firstScreenFloor(k.search).sql << ";\n"
                    << "-- " << k.name << ", first screen\n" << screen(k.search, grid::GridModel::PageRows).sql << ";\n"
                    << "-- " << k.name << ", whole list by hand\n" << wholeFloor(k.search).sql << ";\n";
            return 0;
        }

        const int runs = generated.runs();
        const bench::MainWindow window(QSize(1600, 1000));
        auto* n = ui::Workspace::open<items::frmItemNavigator>().first;
        QApplication::processEvents();
        for (const Case& k : cases) {
            const items::StockSearch& s = k.search;
            n->cmbLocation->chooseIndex(-1);
            n->cmbPartNumber->chooseIndex(-1);
            if (!s.location.isEmpty())
                n->cmbLocation->choose(s.location);
            if (!s.partNumber.isEmpty())
                n->cmbPartNumber->choose(s.partNumber);
            n->txtPartNumber->setText(s.partText);
            n->btnFind_Click();
            QApplication::processEvents();
            out << k.name
                << QStringLiteral(" (first screen %1 lines, whole list %2 lines)")
                       .arg(n->vsfgItems->rows() - 1)
                       .arg(n->vsfgItems->listCount())
                << Qt::endl;
            const db::BoundStatement floor = firstScreenFloor(s);
            bench::PlainWindow plain(*n);
            plain.open(ui::Workspace::area());
            bench::timeAgainst(u"  Find, first screen shown"_s, runs, c, {floor}, [&] { n->btnFind_Click(); }, {},
                               {{}, [&] { plain.refill(); }, {}});
            plain.close();
            bench::timeAgainst(u"  first screen read, lines made, no window"_s, runs, c, {floor},
                               [&] { items::stockPages(c, s, items::StockGrid::Navigator)->next(grid::GridModel::PageRows); });
            bench::timeAgainst(u"  its first screen's statement bare"_s, runs, c, {floor},
                               [&] { bench::runBare(c, screen(s, grid::GridModel::PageRows)); });
            bench::timeAgainst(u"  whole list read"_s, runs, c, {wholeFloor(s)},
                               [&] { items::stockLines(c, s, items::StockGrid::Navigator); });
        }
        n->unload();
        return 0;
    });
}
