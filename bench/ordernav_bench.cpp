// selvage-bench-ordernav: times the sales order navigator on a generated
// business (100,000 orders at scale 1), each step as the user waits for it
// on an offscreen window. The floor is the first screen of the search with
// no filter and the balance query of that screen's customers run bare
// through the database (prepared, executed, every value of every row read)
// in the same session; each step is also set against its own floor, the
// least statements that give what it shows, written here apart from the
// program's (bench::keyedScreen), run bare:
//
//   opening the window ............ its lists' queries
//   Find, no filter, first screen . the screen's orders through the list's
//                                   index, their rows by key, and the
//                                   balance query of their customers
//   Find, no filter, every row .... every order in the list's order and the
//                                   balance query of every customer in it
//   Find for one customer ......... the same for the customer with the most
//                                   orders
//   one order's lines ............. the line query of the order with the most lines
//   opening the pick ticket dialog  its first screen of orders, newest first,
//                                   through the primary key
//
// Each step is timed as the user waits for it, from its start to the window
// painted and the event loop free (what it leaves on a timer of the
// window's thread, a list's count, included), and so is the window's own
// floor. A repaint of the window as it stands is timed last: what any step
// costs on screen whatever it reads.
//
//   selvage-bench-ordernav [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 7); medians are compared
//     --fresh    empty the database and generate again
//     --sql      print the statements (for EXPLAIN) and stop
//     --only T   time only the steps whose name contains T
//
// The goal: each within twice its floor on both engines, and the first
// screen the same at scale 0.1 and 1.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "PlainWindow.h"
#include "WindowBench.h"
#include "ledger/CustomerBalance.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/rules/OrderLines.h"
#include "ordernav/rules/OrderSearch.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"

#include <QApplication>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::timed;

namespace {

// The window's own floor of a step (bench::PlainWindow): none, the plain
// window opened, or its tables (one of them: `table`) filled again.
enum class Plain { None, Opening, Refill };

struct Case {
    QString name;
    std::vector<db::BoundStatement> floor;
    std::function<void()> prepare; // before each round, not timed
    std::function<void()> ours;
    Plain plain = Plain::None;
    int table = -1;
};

// What the order list shows of each order, by hand.
const QString OrderRows =
    u"SELECT Orders.ID, Orders.OrderNumber, Orders.Customer, Orders.OrderDate, Orders.ShipDate, "
    "Orders.RequestedShipDate, Orders.ShipMethod, Orders.Status, Orders.Total, Orders.Memo, Orders.ShipTo, "
    "Orders.ShipToAddress1, Orders.ShipToAddress2, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip, "
    "Orders.ShipToPhone, Orders.ShipToFax, Orders.DateAdded, Orders.PickTicketPrinted, Orders.Flagged, "
    "Customer.CreditLimit FROM Orders LEFT JOIN Customer ON Orders.Customer = Customer.Name"_s;

// A screen of the search (limit 0: every row) by hand, for every customer or
// one: the screen's orders in the list's order (by customer, number and ID,
// NULL first, the order of the list's index) read as keys through that
// index, then their rows by key (every row: read in the order at once), and
// the balance query of its customers, as Find runs it.
std::vector<db::BoundStatement> searchFloor(db::Connection& c, const ordernav::OrderSearch& s, int limit)
{
    db::BoundStatement where{u" WHERE Orders.OrderDate >= ?"_s, {s.accessDate}};
    if (!s.customer.isEmpty())
        where += db::BoundStatement{u" AND Orders.Customer = ?"_s, {s.customer}};
    const QString order = u" ORDER BY Orders.Customer NULLS FIRST, Orders.OrderNumber NULLS FIRST, Orders.ID"_s;
    std::vector<db::BoundStatement> floor;
    if (limit > 0)
        floor = bench::keyedScreen(c,
                                   {db::BoundStatement{u"SELECT Orders.ID FROM Orders"_s, {}} + where
                                    + db::BoundStatement{order + u" LIMIT ?"_s, {limit}}},
                                   limit, OrderRows + u" WHERE Orders.ID IN (%1)"_s);
    else
        floor = {db::BoundStatement{OrderRows, {}} + where + order};
    QList<ordernav::OrderListLine> orders;
    db::Query q(c, floor.back());
    q.exec();
    while (q.next())
        orders.append(ordernav::readOrderListLine(q, false));
    floor.push_back(ledger::customerBalancesStatement(ordernav::orderCustomers(orders), core::Clock::today(),
                                                      shell::AppState.PastDueDays));
    return floor;
}

void settle() { QApplication::processEvents(); }

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption only(u"only"_s, u"Time only the steps whose name contains T."_s, u"T"_s);
    return bench::runOnWindows(argc, argv, "7", {bench::PrintStatements, only}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        shell::AppState.PastDueDays = 10;
        ui::ReportDialog::setServices(shell::reportDialogServices());
        out << QStringLiteral("orders %1, lines %2, invoices %3")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM OrderItems"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Invoice"_s).toInt())
            << Qt::endl;

        const bench::MainWindow window(QSize(1600, 1000));

        ordernav::OrderSearch everything;
        everything.accessDate = shell::AppState.CurrentUserAccessDate;
        ordernav::OrderSearch oneCustomer = everything;
        oneCustomer.customer = db::scalar(c, u"SELECT Customer FROM Orders GROUP BY Customer "
                                             "ORDER BY COUNT(*) DESC, Customer LIMIT 1"_s)
                                   .toString();
        const int busiest = db::scalar(c, u"SELECT OrderID FROM OrderItems GROUP BY OrderID "
                                          "ORDER BY COUNT(*) DESC, OrderID LIMIT 1"_s)
                                .toInt();

        ordernav::frmOrderNavigator* n = nullptr;
        auto open = [&] {
            n = ui::Workspace::open<ordernav::frmOrderNavigator>().first;
            settle();
        };
        auto close = [&] {
            if (n)
                n->unload();
            n = nullptr;
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        auto find = [&](const QString& customer) {
            if (customer.isEmpty())
                n->cmbCustomer->chooseIndex(-1);
            else
                n->cmbCustomer->choose(customer);
            n->btnFind_Click();
        };

        const std::vector<Case> cases = {
            {u"opening the window"_s,
             {{u"SELECT Name FROM OrderType ORDER BY Name"_s, {}},
              {u"SELECT Name, Inactive FROM Customer WHERE Inactive <> 1 ORDER BY Name, ID"_s, {}},
              {u"SELECT State FROM State ORDER BY State"_s, {}},
              {u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' AND Inactive <> 1 ORDER BY Name, ID"_s, {}},
              {u"SELECT Name FROM Location WHERE InActive = 0 ORDER BY Name"_s, {}}},
             close, open, Plain::Opening},
            {u"Find, no filter, first screen"_s, searchFloor(c, everything, grid::GridModel::PageRows), {},
             [&] { find({}); }, Plain::Refill},
            {u"Find, no filter, every row"_s, searchFloor(c, everything, 0), {},
             [&] {
                 find({});
                 n->vsfgOrders->takeAllRows();
                 settle();
             }},
            {u"Find for one customer"_s, searchFloor(c, oneCustomer, grid::GridModel::PageRows), {},
             [&] { find(oneCustomer.customer); }, Plain::Refill},
            {u"one order's lines"_s, {ordernav::orderLinesStatement(busiest)},
             [&] {
                 n->txtID->setText(QString::number(busiest));
                 find({});
                 n->txtID->clear();
             },
             [&] {
                 n->ShowOrderLineItems(1);
                 settle();
             },
             Plain::Refill, 1},
            // The dialog shows the orders' numbers alone: its keys are its screen.
            {u"opening the pick ticket dialog"_s,
             {{u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s,
               {shell::AppState.CurrentUserAccessDate, grid::GridModel::PageRows}}},
             [&] {
                 if (auto* d = ui::Workspace::find<ordernav::frmPickTicketRpt>())
                     d->unload();
                 QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             },
             [&] {
                 ui::Workspace::open<ordernav::frmPickTicketRpt>();
                 settle();
             }},
        };
        if (generated.isSet(bench::PrintStatements)) {
            for (const Case& k : cases)
                for (const db::BoundStatement& s : k.floor)
                    out << "-- " << k.name << "\n" << s.sql << ";\n";
            return 0;
        }
        out << QStringLiteral("one customer: %1; one order: %2").arg(oneCustomer.customer).arg(busiest) << Qt::endl;

        open();
        const int runs = generated.runs();
        std::vector<double> searchBare;
        const std::vector<db::BoundStatement> firstScreen = searchFloor(c, everything, grid::GridModel::PageRows);
        for (int r = 0; r < runs; ++r)
            searchBare.push_back(timed([&] {
                for (const db::BoundStatement& s : firstScreen)
                    runBare(c, s);
            }));
        const double floorMs = median(searchBare) * 1000;
        out << QStringLiteral("floor: the first screen of the search with no filter and its balances, bare: %1 ms")
                   .arg(floorMs, 0, 'f', 2)
            << Qt::endl;
        for (const Case& k : cases) {
            if (generated.isSet(only) && !k.name.contains(generated.value(only)))
                continue;
            bench::Rounds bare, ours, plainTimes;
            auto floor = [&] {
                for (const db::BoundStatement& s : k.floor)
                    runBare(c, s);
            };
            // A round of each first, to warm the caches for both.
            floor();
            if (k.prepare)
                k.prepare();
            bench::untilAnswered(nullptr, k.ours);
            // The window as the step leaves it, its controls made plain.
            std::optional<bench::PlainWindow> plain;
            if (k.plain != Plain::None && n)
                plain.emplace(*n);
            const auto plainRound = [&] {
                if (!plain)
                    return;
                if (k.plain == Plain::Opening) {
                    close();
                    plainTimes.addAnswered(c, [&] {
                        floor();
                        plain->open(ui::Workspace::area());
                    });
                    plain->close();
                    open();
                    return;
                }
                plainTimes.addAnswered(c, [&] {
                    floor();
                    plain->refill(k.table);
                });
            };
            if (plain && k.plain == Plain::Refill)
                plain->open(ui::Workspace::area());
            for (int r = 0; r < runs; ++r) {
                bare.add(c, floor);
                if (k.prepare)
                    k.prepare();
                ours.addAnswered(c, k.ours);
                plainRound();
            }
            if (plain)
                plain->close();
            const double oursMs = median(ours.wall) * 1000, bareMs = median(bare.wall) * 1000;
            const QString load = bench::loadAverage();
            out << QStringLiteral("%1 %2 ms   ratio to the floor %3   (its own statements bare %4 ms, ratio %5)")
                       .arg(k.name, -30)
                       .arg(oursMs, 9, 'f', 2)
                       .arg(oursMs / floorMs, 5, 'f', 2)
                       .arg(bareMs, 0, 'f', 2)
                       .arg(oursMs / bareMs, 0, 'f', 2)
                << Qt::endl;
            out << QStringLiteral("  ours %1, its statements bare %2   load %3").arg(ours.text(), bare.text(), load)
                << Qt::endl;
            if (!plainTimes.wall.empty()) {
                const double plainMs = median(plainTimes.wall) * 1000;
                out << QStringLiteral("  the window's own floor (its controls plain, shown and painted, its "
                                      "statements bare): %1   ratio %2 (goal: at most 2)%3")
                           .arg(plainTimes.text())
                           .arg(oursMs / plainMs, 0, 'f', 2)
                           .arg(bench::slowerFloorNote(ours.wall, plainTimes.wall))
                    << Qt::endl;
            }
        }
        if (!n)
            open();
        find({});
        bench::timeRepaint(runs, c, *n);
        close();
        return 0;
    });
}
