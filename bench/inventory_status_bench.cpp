// selvage-bench-inventory-status: times the inventory and order status
// report (the flagged descriptions written, the four statements, the layout
// laid out on pages in the report viewer) for one location with the default
// week counts on a generated business, against its floor: one grouped pass
// over the location's order lines summing the report's windows per item, run
// bare in the same session.
//
//   selvage-bench-inventory-status [--scale F] [--runs N] [--fresh]
//                                  [--location NAME] [--all] [TARGET]
//     TARGET      a connection text or the path of a SQLite file (default:
//                 selvage-bench.db in the temporary folder); a database
//                 without documents is filled by the generator first
//     --scale F   the generated business's size (1 = 5,000 items, 100,000 orders)
//     --runs N    timed rounds (default 5); medians are compared
//     --fresh     empty the database and generate again
//     --location  the stock location (default: the one with the most orders)
//     --all       "Show All Items" as well as the reorder rules
//
// The goal: the report, less the time its pages take to lay out (printed
// apart), within four times its floor on both engines: it makes the pass
// three times (flagged items, main report, sales windows).

#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ReportProgram.h"
#include "WindowBench.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "reports/InventoryReports.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

namespace {

// The floor: the least the report must do, one grouped pass over the
// location's order lines that sums, per item, the yards of eleven windows
// (ordered by order date, open by requested ship date), as the report's
// figures do.
int floorPass(db::Connection& c, const QString& location, const QDate& today)
{
    QStringList sums;
    QVariantList values;
    for (int weeks : {8, 4, 8, 12}) {
        sums << u"SUM(CASE WHEN Orders.OrderDate >= ? AND Orders.OrderDate < ? THEN OrderItems.Quantity END)"_s;
        values << today.addDays(-7 * weeks) << today;
    }
    sums << u"SUM(CASE WHEN Orders.OrderDate >= ? THEN OrderItems.Quantity END)"_s;
    values << today.addDays(-84);
    for (const auto& [from, to] : {std::pair{-3650, 0}, {0, 28}, {28, 84}, {84, 3650}}) {
        sums << u"SUM(CASE WHEN Orders.RequestedShipDate >= ? AND Orders.RequestedShipDate < ? "
                "THEN OrderItems.Quantity - OrderItems.Shipped END)"_s;
        values << today.addDays(from) << today.addDays(to);
    }
    sums << u"SUM(CASE WHEN Orders.OrderDate >= ? AND Orders.OrderDate <= ? THEN OrderItems.Quantity END)"_s;
    values << today.addDays(-30) << today;
    db::Query q(c, u"SELECT OrderItems.Item, %1 FROM Orders JOIN OrderItems ON Orders.ID = OrderItems.OrderID "
                   "WHERE Orders.Location = ? AND Orders.Status <> 'Void' GROUP BY OrderItems.Item"_s.arg(sums.join(u", "_s)));
    for (const QVariant& v : values)
        q.bind(v);
    q.bind(location).exec();
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption locationOption(u"location"_s, u"The stock location."_s, u"NAME"_s);
    const QCommandLineOption all(u"all"_s, u"Also time \"Show All Items\"."_s);
    return bench::runOnWindows(argc, argv, "5", {locationOption, all}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        const bench::ReportProgram program;
        // The generated business trades up to its last day.
        const QDate lastDay = db::scalar(c, u"SELECT MAX(OrderDate) FROM Orders"_s).toDate();
        core::Clock::setFixed(QDateTime(lastDay, QTime(17, 0)));

        const QString location =
            generated.isSet(locationOption)
                ? generated.value(locationOption)
                : db::scalar(c, u"SELECT Location FROM Orders GROUP BY Location ORDER BY COUNT(*) DESC, Location LIMIT 1"_s).toString();
        out << QStringLiteral("items %1, orders %2 (%3 at %4), order lines %5, today %6")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Item"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders WHERE Location = ?"_s, {location}).toInt())
                   .arg(location)
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM OrderItems"_s).toInt())
                   .arg(lastDay.toString(Qt::ISODate))
            << Qt::endl;

        struct Case {
            QString name;
            bool showAll;
        };
        std::vector<Case> cases{{u"reorder rules"_s, false}};
        if (generated.isSet(all))
            cases.push_back({u"show all items"_s, true});
        const int n = generated.runs();
        for (const Case& k : cases) {
            reports::InventoryAndOrderStatusOptions o;
            o.location = location;
            o.showAll = k.showAll;
            o.fromDate = lastDay.addDays(-30);
            o.toDate = lastDay;
            std::vector<double> bare, ours;
            floorPass(c, location, lastDay); // warm the caches for both
            reports::ShowInventoryAndOrderStatusReport(o);
            for (int r = 0; r < n; ++r) {
                bare.push_back(bench::timed([&] { floorPass(c, location, lastDay); }));
                ours.push_back(bench::timed([&] {
                    reports::ShowInventoryAndOrderStatusReport(o);
                    QApplication::processEvents();
                }));
            }
            const auto* viewer = ui::Workspace::find<shell::Viewer>();
            const int pageCount = viewer ? viewer->CRViewer->pageCount() : 0;
            const auto shown = viewer ? viewer->CRViewer->reportSource() : nullptr;
            // Of the report's time, what laying the rows out on pages takes.
            std::vector<double> pages;
            for (int r = 0; shown && r < n; ++r)
                pages.push_back(bench::timed([&] { (void)shown->render(); }));
            const double b = bench::median(bare), o2 = bench::median(ours), l = pages.empty() ? 0 : bench::median(pages);
            out << k.name
                << QStringLiteral(" (%1 items listed, %2 pages)")
                       .arg(shown ? int(shown->data().size()) : 0)
                       .arg(pageCount)
                << Qt::endl;
            out << QStringLiteral("  floor %1 s   report %2 s (pages %3 s)   ratio %4, without the pages %5 (goal: at most 4)")
                       .arg(b, 0, 'f', 4)
                       .arg(o2, 0, 'f', 4)
                       .arg(l, 0, 'f', 4)
                       .arg(o2 / b, 0, 'f', 2)
                       .arg((o2 - l) / b, 0, 'f', 2)
                << Qt::endl;
        }
        bench::ReportProgram::close();
        return 0;
    });
}
