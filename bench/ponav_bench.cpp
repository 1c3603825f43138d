// selvage-bench-ponav: times the purchase order navigator on a generated
// business (20,000 purchase orders at scale 1): the first screen of its
// search with no filter, and the line list of the order with the most
// lines, each against its floor run bare through the database (prepared,
// executed, every value of every row read) in the same session: the first
// screen written here (the screen's orders through the list's index, by
// vendor and number, as keys; then their rows by key), the line list the
// program's own statement. The window's whole "Find" (the first screen
// shown, its columns fitted, on an offscreen window) is timed against the
// first screen's floor.
//
//   selvage-bench-ponav [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 15); medians are compared
//     --fresh    empty the database and generate again
//     --sql      print the statements (for EXPLAIN) and stop
//
// The goal: each within twice its floor on both engines.

#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using bench::out;

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "15", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        out << QStringLiteral("purchase orders %1, lines %2")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM PurchaseOrder"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM PurchaseOrderItems"_s).toInt())
            << Qt::endl;

        purchasing::PurchaseOrderFilter everything;
        everything.accessDate = shell::AppState.CurrentUserAccessDate;
        const int busiest = db::scalar(c, u"SELECT PO FROM PurchaseOrderItems GROUP BY PO "
                                          "ORDER BY COUNT(*) DESC, PO LIMIT 1"_s)
                                .toInt();
        const db::KeysetList list = purchasing::purchaseOrderSearchList(everything);
        const int screen = grid::GridModel::PageRows;
        const std::vector<db::BoundStatement> firstScreen = bench::keyedScreen(
            c,
            {{u"SELECT PO FROM PurchaseOrder WHERE PODate >= ? ORDER BY Vendor NULLS FIRST, PO LIMIT ?"_s,
              {everything.accessDate, screen}}},
            screen,
            u"SELECT PO, Vendor, PODate, ShipDate, ETA, TrackNumber, Status, Total, ShipToLocation, TotalCubes, "
            "TotalWeight FROM PurchaseOrder WHERE PO IN (%1)"_s);
        return bench::timeNavigator<purchasing::frmPurchaseOrderNavigator>(
            generated, c,
            {{u"first screen with no filter"_s, firstScreen,
              [&] {
                  return bench::readFirstScreen<purchasing::PurchaseOrderListLine>(
                      c, list, purchasing::readPurchaseOrderListLine);
              }},
             {u"line list of order %1"_s.arg(busiest), {purchasing::purchaseOrderItemListStatement(busiest)},
              [&] { return purchasing::loadPurchaseOrderItemList(c, busiest).size(); }}},
            firstScreen, {{u"SELECT Name FROM Vendor ORDER BY Name"_s, {}}});
    });
}
