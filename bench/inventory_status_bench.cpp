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
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "reports/InventoryReports.h"
#include "shell/AppState.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

namespace {

using bench::median;
using bench::seconds;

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser p;
    const bench::GeneratedBench generated(p, "5");
    const QCommandLineOption locationOption(u"location"_s, u"The stock location."_s, u"NAME"_s);
    const QCommandLineOption all(u"all"_s, u"Also time \"Show All Items\"."_s);
    p.addOptions({locationOption, all});
    p.process(app);

    const auto settings = generated.settings(p);
    if (!settings)
        return 2;

    try {
        db::Connection c;
        generated.open(p, c, *settings);
        shell::AppState.DatabaseConnection = &c;
        shell::AppState.CurrentUserType = u"Admin"_s;
        // The generated business trades up to its last day.
        const QDate lastDay = db::scalar(c, u"SELECT MAX(OrderDate) FROM Orders"_s).toDate();
        core::Clock::setFixed(QDateTime(lastDay, QTime(17, 0)));

        const QString location =
            p.isSet(locationOption)
                ? p.value(locationOption)
                : db::scalar(c, u"SELECT Location FROM Orders GROUP BY Location ORDER BY COUNT(*) DESC, Location LIMIT 1"_s).toString();
        out << QStringLiteral("items %1, orders %2 (%3 at %4), order lines %5, today %6")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Item"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders WHERE Location = ?"_s, {location}).toInt())
                   .arg(location)
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM OrderItems"_s).toInt())
                   .arg(lastDay.toString(Qt::ISODate))
            << Qt::endl;

        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        window.resize(1400, 1000);
        window.show();
        ui::Workspace::setArea(area);

        struct Case {
            QString name;
            bool showAll;
        };
        std::vector<Case> cases{{u"reorder rules"_s, false}};
        if (p.isSet(all))
            cases.push_back({u"show all items"_s, true});
        const int n = generated.runs(p);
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
                QElapsedTimer t;
                t.start();
                floorPass(c, location, lastDay);
                bare.push_back(seconds(t));
                t.restart();
                reports::ShowInventoryAndOrderStatusReport(o);
                QApplication::processEvents();
                ours.push_back(seconds(t));
            }
            const auto* viewer = ui::Workspace::find<shell::Viewer>();
            const int pageCount = viewer ? viewer->CRViewer->pageCount() : 0;
            const auto shown = viewer ? viewer->CRViewer->reportSource() : nullptr;
            // Of the report's time, what laying the rows out on pages takes.
            std::vector<double> pages;
            for (int r = 0; shown && r < n; ++r) {
                QElapsedTimer t;
                t.start();
                (void)shown->render();
                pages.push_back(seconds(t));
            }
            const double b = median(bare), o2 = median(ours), l = pages.empty() ? 0 : median(pages);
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
        ui::Workspace::closeAll();
    } catch (const db::Error& e) {
        out << "Database error: " << e.message() << Qt::endl << e.statement().left(300) << Qt::endl;
        return 1;
    }
    return 0;
}
