// selvage-bench-shipnav: times the shipment navigator on a generated
// business: the first screen of its search with no filter (every shipment
// from the user's access date on), and the line list of the shipment with
// the most roll entries, each against its floor run bare through the
// database (prepared, executed, every value of every row read) in the same
// session: the first screen written here (the shipments without an order,
// which come first, through their own index, then those of orders in the
// orders' list order, as keys; then their rows by key), the line list the
// program's own statement. The window's whole "Find" (the first screen
// shown, its columns fitted, on an offscreen window) is timed against the
// first screen's floor.
//
//   selvage-bench-shipnav [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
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
#include "shell/AppState.h"
#include "shipping/frmShipmentNavigator.h"
#include "shipping/rules/ShipmentLists.h"

using namespace Qt::StringLiterals;
using bench::out;

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "15", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        out << QStringLiteral("shipments %1, lines %2, roll entries %3")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Shipment"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM ShipmentItems"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM ShipmentItemsDetail"_s).toInt())
            << Qt::endl;

        shipping::ShipmentFilter everything;
        everything.accessDate = shell::AppState.CurrentUserAccessDate;
        const int busiest = db::scalar(c, u"SELECT ShipmentID FROM ShipmentItemsDetail GROUP BY ShipmentID "
                                          "ORDER BY COUNT(*) DESC, ShipmentID LIMIT 1"_s)
                                .toInt();
        const db::KeysetList list = shipping::shipmentSearchList(everything);
        const int screen = grid::GridModel::PageRows;
        const QDate from = everything.accessDate;
        const std::vector<db::BoundStatement> firstScreen = bench::keyedScreen(
            c,
            {{u"SELECT ID FROM Shipment WHERE OrderID IS NULL AND ShipDate >= ? ORDER BY ID LIMIT ?"_s, {from, screen}},
             // The orders read first, in their index's order (SQLite reads a
             // CROSS JOIN in the order written), each order's shipments after.
             {u"SELECT Shipment.ID FROM Orders CROSS JOIN Shipment "
              "WHERE Shipment.OrderID = Orders.ID AND Shipment.ShipDate >= ? "
              "ORDER BY Orders.Customer NULLS FIRST, Orders.OrderNumber NULLS FIRST, Shipment.ID LIMIT ?"_s,
              {from, screen}}},
            screen,
            u"SELECT Orders.Customer, Orders.OrderNumber, Shipment.ID, Shipment.ShipDate, Orders.ID, "
            "Orders.FreightTerms, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, "
            "Shipment.ShipToCity, Shipment.ShipToState, Shipment.ShipToZip, Shipment.TrackNumber, Invoice.ID, "
            "Shipment.Invoiced FROM Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
            "LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment WHERE Shipment.ID IN (%1)"_s);
        return bench::timeNavigator<shipping::frmShipmentNavigator>(
            generated, c,
            {{u"first screen with no filter"_s, firstScreen,
              [&] { return bench::readFirstScreen<shipping::ShipmentListLine>(c, list, shipping::readShipmentListLine); }},
             {u"line list of shipment %1"_s.arg(busiest), {shipping::shipmentLineListStatement(busiest)},
              [&] { return shipping::loadShipmentLineList(c, busiest).size(); }}},
            firstScreen, {{u"SELECT Name FROM Customer ORDER BY Name"_s, {}}});
    });
}
