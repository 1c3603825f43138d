// selvage-bench-ordernav: times the sales order navigator on a generated
// business (100,000 orders at scale 1), each step as the user waits for it
// on an offscreen window. The floor is the search with no filter and its
// balance query run bare through the database (prepared, executed, every
// value of every row read) in the same session; each step is also set
// against the statements it runs itself, run bare:
//
//   opening the window ............ its lists' queries
//   the search read ............... the search's rows and balances read by
//                                   the rules alone, no window
//   Find, no filter, first screen . the search and the balance query
//   Find, no filter, every row .... the same (every row put into the list)
//   Find for one customer ......... the search and the balance query of the
//                                   customer with the most orders
//   one order's lines ............. the line query of the order with the most lines
//   opening the pick ticket dialog  its list of every order (its floor: that
//                                   list's query)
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
// The goal: each within twice its floor on both engines.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "WindowBench.h"
#include "ledger/CustomerBalance.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/rules/OrderDocumentLists.h"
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
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::timed;

namespace {

struct Case {
    QString name;
    std::vector<db::BoundStatement> floor;
    std::function<void()> prepare; // before each round, not timed
    std::function<void()> ours;
};

// The search's statement and its balance query, as Find runs them.
std::vector<db::BoundStatement> searchFloor(const ordernav::OrderSearch& s)
{
    return {ordernav::orderSearchStatement(s),
            ledger::customerBalancesStatement(ordernav::orderSearchCustomers(s), core::Clock::today(),
                                              shell::AppState.PastDueDays)};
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
            settle();
        };

        const std::vector<Case> cases = {
            {u"opening the window"_s,
             {{u"SELECT Name FROM OrderType ORDER BY Name"_s, {}},
              {u"SELECT Name, Inactive FROM Customer WHERE Inactive <> 1 ORDER BY Name, ID"_s, {}},
              {u"SELECT State FROM State ORDER BY State"_s, {}},
              {u"SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep' AND Inactive <> 1 ORDER BY Name, ID"_s, {}},
              {u"SELECT Name FROM Location WHERE InActive = 0 ORDER BY Name"_s, {}}},
             close, open},
            {u"the search read, no filter"_s, searchFloor(everything), {},
             [&] { (void)ordernav::loadOrderList(c, everything, core::Clock::today(), shell::AppState.PastDueDays); }},
            {u"Find, no filter, first screen"_s, searchFloor(everything), {}, [&] { find({}); }},
            {u"Find, no filter, every row"_s, searchFloor(everything), {},
             [&] {
                 find({});
                 n->vsfgOrders->takeAllRows();
                 settle();
             }},
            {u"Find for one customer"_s, searchFloor(oneCustomer), {}, [&] { find(oneCustomer.customer); }},
            {u"one order's lines"_s, {ordernav::orderLinesStatement(busiest)},
             [&] {
                 n->txtID->setText(QString::number(busiest));
                 find({});
                 n->txtID->clear();
             },
             [&] {
                 n->ShowOrderLineItems(1);
                 settle();
             }},
            {u"opening the pick ticket dialog"_s,
             {ordernav::documentOrdersStatement(shell::AppState.CurrentUserAccessDate)},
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
        for (int r = 0; r < runs; ++r)
            searchBare.push_back(timed([&] {
                for (const db::BoundStatement& s : searchFloor(everything))
                    runBare(c, s);
            }));
        const double floorMs = median(searchBare) * 1000;
        out << QStringLiteral("floor: the search with no filter and its balance query, bare: %1 ms")
                   .arg(floorMs, 0, 'f', 2)
            << Qt::endl;
        for (const Case& k : cases) {
            if (generated.isSet(only) && !k.name.contains(generated.value(only)))
                continue;
            std::vector<double> bare, ours;
            auto floor = [&] {
                for (const db::BoundStatement& s : k.floor)
                    runBare(c, s);
            };
            // A round of each first, to warm the caches for both.
            floor();
            if (k.prepare)
                k.prepare();
            k.ours();
            for (int r = 0; r < runs; ++r) {
                bare.push_back(timed(floor));
                if (k.prepare)
                    k.prepare();
                ours.push_back(timed(k.ours));
            }
            const double oursMs = median(ours) * 1000, bareMs = median(bare) * 1000;
            out << QStringLiteral("%1 %2 ms   ratio to the floor %3   (its own statements bare %4 ms, ratio %5)")
                       .arg(k.name, -30)
                       .arg(oursMs, 9, 'f', 2)
                       .arg(oursMs / floorMs, 5, 'f', 2)
                       .arg(bareMs, 0, 'f', 2)
                       .arg(oursMs / bareMs, 0, 'f', 2)
                << Qt::endl;
        }
        close();
        return 0;
    });
}
