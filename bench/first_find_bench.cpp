// selvage-bench-firstfind: a clerk's first Find in each navigator, as the
// clerk feels it: a new process each time, the program's own main window
// (its menus, its workspace) on the generated business, the navigator
// opened from its menu item, then "Find" (or "Search") pressed with the
// window's own filters. Timed from the press to the window answering
// again: its list painted since and the event loop free (about to wait for
// input); whatever the Find leaves on a timer of the window's thread (a
// count) is in that time. Printed beside it: when the list's count arrived
// (it is read apart and the window does not wait for it) and the process's
// peak resident memory after it (VmHWM: the pages of a SQLite file mapped
// into memory and read count in it).
//
// The floor, also in a new process each time: the first screen's
// statements run bare (prepared, run, every value read) and the values of
// the columns the program's list shows put into the plainest table model,
// told once, in a plain table the size of the program's list (its process
// prints that size), painted, the loop free again. Before the press both
// processes have settled, their connections know the schema and the
// characters a list shows have been drawn: the time is the press's own.
// The floor of a Find is that least work; the goals are absolute (at most
// 0.3 s, and at most 10 ms more for each tenfold of the business), the
// floor shows how much of it the database and a plain paint take.
//
// Warm, the database's files are in the system's cache as the earlier
// processes left them. With --cold each process (the program's and the
// floor's alike) starts as the first clerk of the morning does: the
// database dropped from the cache before it (ColdCache.h; a PostgreSQL
// server of tools/pg-test-server.sh stopped and started again around it).
//
//   selvage-bench-firstfind [--scale F] [--runs N] [--fresh] [--small TARGET]
//                           [--only NAME] [--cold] [TARGET]
//     TARGET          a connection text or a SQLite file (GeneratedBench.h),
//                     generated at --scale when it holds no documents
//     --small TARGET  a smaller business (generated at scale 0.1 when it
//                     holds no documents): each run on TARGET is followed by
//                     one on it, and the goal "at most 10 ms more for each
//                     tenfold of orders" is judged on the medians, elapsed
//                     and of the window's thread
//     --runs N        new processes per navigator and target (default 7)
//     --only NAME     only the navigators whose name contains NAME
//     --cold          each process with the database out of the cache
//
// Each run's time is printed with the load average before it.
//
// With --child NAME the program is one such process (--floor: the floor's,
// --screen W,H,COLUMNS: the program's list; --cold: the floor's statements
// made, the database dropped from the cache again) and prints one line: "answered
// MS counted MS ROWS peak KB screen W,H,COLUMNS window MS", the last the
// processor time of the window's thread from the press to the answer: a
// figure other work on a shared machine disturbs less than the time
// elapsed, which holds the time the thread waited for a processor (the
// count's thread, in the same process, among those it waits for).

#include "Answered.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "ColdCache.h"
#include "GeneratedBench.h"
#include "SignIn.h"
#include "app/Wiring.h"
#include "gendata/Target.h"
#include "ledger/CustomerBalance.h"
#include "ordernav/rules/OrderSearch.h"
#include "platform/core/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "receivables/rules/InvoiceLists.h"
#include "rolls/rules/RollSearch.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"
#include "shell/MDI.h"
#include "shell/MenuCommands.h"
#include "shipping/rules/ShipmentLists.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

struct Navigator {
    QString name;   // as printed and matched by --only
    QString menu;   // its menu item
    QString window; // the window's objectName
    QString button; // the button that searches
    QString grid;   // the list it fills
    // The first screen's statements as the window's own filters make them.
    std::function<std::vector<db::BoundStatement>(db::Connection&)> firstScreen;
};

db::BoundStatement firstPage(const db::KeysetList& list)
{
    return list.query.page(list.order, {}, grid::GridModel::FirstScreenRows);
}

std::vector<Navigator> navigators()
{
    const QDate access = shell::defaultAccessDate();
    return {
        {u"orders"_s, u"OrderNavigator"_s, u"frmOrderNavigator"_s, u"btnFind"_s, u"vsfgOrders"_s,
         [access](db::Connection& c) {
             ordernav::OrderSearch s;
             s.accessDate = access;
             const db::BoundStatement page = firstPage(ordernav::orderSearchList(s));
             // The balances of the screen's customers, as the window reads them.
             QList<ordernav::OrderListLine> orders;
             db::Query q(c, page);
             q.exec();
             while (q.next())
                 orders.append(ordernav::readOrderListLine(q, false));
             return std::vector<db::BoundStatement>{
                 page, ledger::customerBalancesStatement(ordernav::orderCustomers(orders), core::Clock::today(), 10)};
         }},
        {u"shipments"_s, u"ShipmentNavigator"_s, u"frmShipmentNavigator"_s, u"btnFind"_s, u"vsfgShipments"_s,
         [access](db::Connection&) {
             shipping::ShipmentFilter f;
             f.accessDate = access;
             return std::vector<db::BoundStatement>{firstPage(shipping::shipmentSearchList(f))};
         }},
        {u"invoices"_s, u"InvoiceNavigator"_s, u"frmInvoiceNavigator"_s, u"btnFind"_s, u"vsfgInvoices"_s,
         [access](db::Connection&) {
             receivables::InvoiceFilter f;
             f.accessDate = access;
             return std::vector<db::BoundStatement>{firstPage(receivables::invoiceSearchList(f))};
         }},
        {u"purchase orders"_s, u"PurhcaseOrderNavigator"_s, u"frmPurchaseOrderNavigator"_s, u"btnFind"_s,
         u"vsfgOrders"_s,
         [access](db::Connection&) {
             purchasing::PurchaseOrderFilter f;
             f.accessDate = access;
             return std::vector<db::BoundStatement>{firstPage(purchasing::purchaseOrderSearchList(f))};
         }},
        {u"rolls"_s, u"mnuRollNavigator"_s, u"frmRollNavigator"_s, u"btnSearch"_s, u"vsfgItems"_s,
         [](db::Connection&) {
             rolls::RollFilter f;
             f.withYards = true; // the window opens with "Only Show Rolls with Qty" ticked
             return std::vector<db::BoundStatement>{firstPage(rolls::rollSearchList(f))};
         }},
    };
}

// The process's peak resident memory so far, in kB (VmHWM).
qint64 peakKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

// The program's main window, the bench's administrator signed in (SignIn.h).
struct Program {
    Program(const bench::GeneratedBench& generated, db::Connection& c)
    {
        shell::AppState.DatabaseConnection = &c;
        shell::Login::signIn(bench::benchUser(generated, c).user);
        shell::AppState.PastDueDays = 10;
        app::wireProgram();
        main.resize(1600, 1000);
        main.show();
        ui::Workspace::setArea(main.workspace());
        main.unlockMenu();
        QApplication::processEvents();
    }
    ~Program() { ui::Workspace::setArea(nullptr); }

    shell::MDI main;
};

// One Find in this process: "answered MS counted MS ROWS peak KB".
int findProcess(const bench::GeneratedBench& generated, db::Connection& c, const Navigator& n)
{
    Program program(generated, c);
    shell::chooseMenuItem(n.menu);
    QApplication::processEvents();
    QWidget* window = program.main.workspace()->findChild<QWidget*>(n.window);
    auto* button = window ? window->findChild<QAbstractButton*>(n.button) : nullptr;
    auto* list = window ? window->findChild<grid::Grid*>(n.grid) : nullptr;
    if (!button || !list) {
        out << "the window " << n.window << " or its controls were not found" << Qt::endl;
        return 1;
    }
    bench::settleWindows();
    QElapsedTimer sincePress;
    std::optional<double> countedAt;
    QObject::connect(list, &grid::Grid::listCounted, list, [&] { countedAt = bench::seconds(sincePress); });
    double cpu = 0;
    const double answered = bench::untilAnswered(
        list->view()->viewport(),
        [&] {
            sincePress.start();
            button->click();
        },
        &cpu);
    QElapsedTimer waiting;
    waiting.start();
    while (!countedAt && list->listCount() < 0 && waiting.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    int columns = 0;
    for (int col = 0; col < list->view()->model()->columnCount(); ++col)
        columns += list->view()->isColumnHidden(col) || list->view()->columnWidth(col) == 0 ? 0 : 1;
    const QSize screen = list->view()->viewport()->size();
    std::printf("answered %.2f counted %.2f %d peak %lld screen %d,%d,%d window %.2f\n", answered * 1000,
                countedAt.value_or(-0.001) * 1000, list->listCount(), static_cast<long long>(peakKb()),
                screen.width(), screen.height(), columns, cpu * 1000);
    return answered < 0 ? 1 : 0;
}

// The floor in this process: the first screen's statements bare, their rows
// in a plain table painted in the workspace, a table the size of the
// program's list showing as many columns (`screen`: "W,H,COLUMNS" of its
// view, as its process printed them; none: a large table, every column).
int floorProcess(db::Connection& c, const Navigator& n, const QString& screen, bool cold)
{
    const QStringList shown = screen.split(u',');
    const int columns = shown.size() == 3 ? shown[2].toInt() : 0;
    const std::vector<db::BoundStatement> statements = n.firstScreen(c);
    if (cold) {
        // The orders' statements are made by reading their first screen (its
        // customers): the pages it read go out of the cache again, the
        // connection's own with it, or the floor would find them there.
        QString why;
        const std::optional<bench::ColdCache> again =
            bench::ColdCache::of(c, QStringLiteral(SELVAGE_PG_SERVER_SCRIPT), &why);
        const db::ConnectionSettings settings = c.settings();
        c.close();
        if (!again || !again->drop(&why)) {
            out << "the database could not be dropped from the cache: " << why << Qt::endl;
            return 1;
        }
        c.open(settings);
    }
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1600, 1000);
    main.show();
    auto* form = new QDialog;
    auto* table = new QTableView(form);
    auto* model = new bench::PlainRows(table);
    table->setModel(model);
    table->verticalHeader()->hide();
    (new QVBoxLayout(form))->addWidget(table);
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->resize(1400, 800);
    if (shown.size() == 3)
        table->setFixedSize(shown[0].toInt() + 2 * table->frameWidth(),
                            shown[1].toInt() + 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height());
    // What the program's process has done before its press as well: the
    // database's schema read (the window's own lists were read through the
    // connection; planning a statement reads the tables' statistics too,
    // which PostgreSQL's session keeps after its first plan of them) and the
    // characters a list shows drawn once (its menus, captions and lists
    // painted), so neither is in the time. Run under a limit of no rows, a
    // statement is planned and reads none of its rows.
    for (const db::BoundStatement& s : statements) {
        QSqlQuery q(c.database());
        bench::execBare(c, q, db::BoundStatement{u"SELECT * FROM (%1) planned LIMIT 0"_s.arg(s.sql), s.values});
        while (q.next()) {
        }
    }
    QString characters;
    for (char ch = ' '; ch <= '~'; ++ch)
        characters += QLatin1Char(ch);
    model->fill(1, {characters});
    sub->show();
    bench::settleWindows();
    double cpu = 0;
    const double answered = bench::untilAnswered(
        table->viewport(),
        [&] {
            // Read into the plain model apart from the view, which is told
            // once: no view told of each row as it comes. Each shown value
            // is made its text once, as the program's list keeps it: a view
            // given dates and numbers would format them at every paint.
            QVariantList values;
            int shownColumns = 0;
            bool first = true;
            for (const db::BoundStatement& s : statements) {
                QSqlQuery q(c.database());
                bench::readAtOnce(c, q);
                q.setNumericalPrecisionPolicy(QSql::HighPrecision);
                bench::execBare(c, q, s);
                const int cols = q.record().count();
                if (first)
                    shownColumns = columns > 0 ? std::min(columns, cols) : cols;
                while (q.next()) {
                    for (int i = 0; i < cols; ++i) {
                        const QVariant v = q.value(i);
                        if (first && i < shownColumns)
                            values.append(v.toString());
                    }
                }
                first = false;
            }
            model->fill(shownColumns, std::move(values));
        },
        &cpu);
    std::printf("answered %.2f counted -1 -1 peak %lld screen %s window %.2f\n", answered * 1000,
                static_cast<long long>(peakKb()), qPrintable(screen), cpu * 1000);
    return answered < 0 ? 1 : 0;
}

struct Figures {
    std::vector<double> answered, counted, peakMb, windowCpu;
    QStringList runs; // each run's time, with the load before it
    QString screen; // the program's list as its last process printed it: "W,H,COLUMNS"
};

// One process of this program on `target`; its line read into `into`.
bool runChild(const QString& target, const Navigator& n, bool floor, Figures& into, const QString& screen,
              const std::optional<bench::ColdCache>& cold)
{
    QString why;
    if (cold && !cold->drop(&why)) {
        out << "  the database could not be dropped from the cache: " << why << Qt::endl;
        return false;
    }
    const QString load = bench::loadAverage().section(u' ', 0, 0);
    QProcess p;
    QStringList args{u"--child"_s, n.name};
    if (floor)
        args << u"--floor"_s << u"--screen"_s << screen;
    if (floor && cold)
        args << u"--cold"_s;
    args << bench::signInArguments() << target;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        out << "  a process failed: " << QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())
            << Qt::endl;
        return false;
    }
    const QStringList f = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().split(u' ');
    if (f.size() < 7 || f[0] != u"answered"_s) {
        out << "  unreadable: " << f.join(u' ') << Qt::endl;
        return false;
    }
    into.answered.push_back(f[1].toDouble() / 1000);
    into.counted.push_back(f[3].toDouble() / 1000);
    into.peakMb.push_back(f[6].toDouble() / 1024);
    into.screen = f.value(8);
    into.windowCpu.push_back(f.value(10).toDouble() / 1000);
    into.runs << u"%1 (load %2)"_s.arg(f[1].toDouble(), 0, 'f', 1).arg(load);
    return true;
}

QString ms(const std::vector<double>& v) { return v.empty() ? u"-"_s : u"%1 ms"_s.arg(median(v) * 1000, 0, 'f', 1); }

} // namespace

int main(int argc, char** argv)
{
    bench::showOffscreen();
    QApplication app(argc, argv);
    const QCommandLineOption child(u"child"_s, u"One process: the navigator NAME."_s, u"NAME"_s);
    const QCommandLineOption floor(u"floor"_s, u"With --child: the floor's process."_s);
    const QCommandLineOption screen(u"screen"_s, u"With --floor: the program's list, W,H,COLUMNS."_s, u"SCREEN"_s);
    const QCommandLineOption small(u"small"_s, u"A smaller business to compare with."_s, u"TARGET"_s);
    const QCommandLineOption only(u"only"_s, u"Only the navigators whose name contains NAME."_s, u"NAME"_s);
    const QCommandLineOption coldOption(u"cold"_s, u"Each process with the database out of the system's cache."_s);
    const bench::GeneratedBench generated(app, "7", {child, floor, screen, small, only, coldOption, bench::SignInOption});
    ui::ReportDialog::setServices(shell::reportDialogServices());

    if (generated.isSet(child)) {
        // No generation, no lines but the figures: the parent reads them.
        const auto settings = db::targetSettings(generated.target());
        if (!settings)
            return 2;
        for (const Navigator& n : navigators()) {
            if (n.name != generated.value(child))
                continue;
            try {
                db::Connection c;
                c.open(*settings);
                return generated.isSet(floor)
                           ? floorProcess(c, n, generated.value(screen), generated.isSet(coldOption))
                           : findProcess(generated, c, n);
            } catch (const db::Error& e) {
                out << "Database error: " << e.message() << Qt::endl;
                return 1;
            } catch (const bench::SetUpError& e) {
                out << "Cannot set up: " << e.why << Qt::endl;
                return 2;
            }
        }
        return 2;
    }

    return generated.run([&](db::Connection& c) {
        const QString target = generated.target();
        QString smallTarget;
        double tenfolds = 0;
        std::optional<bench::ColdCache> cold, smallCold;
        const auto coldOf = [&](db::Connection& on) {
            QString why;
            std::optional<bench::ColdCache> made = bench::ColdCache::of(on, QStringLiteral(SELVAGE_PG_SERVER_SCRIPT), &why);
            if (!made)
                out << "--cold: " << on.settings().describe() << ": " << why << Qt::endl;
            return made;
        };
        if (generated.isSet(small)) {
            smallTarget = generated.value(small);
            const auto settings = db::targetSettings(smallTarget);
            if (!settings)
                return 2;
            db::Connection s;
            gendata::openGenerated(s, *settings, gendata::Scale().scaled(0.1), false,
                                   [](const QString& line) { out << line << Qt::endl; });
            bench::benchUser(generated, s);
            if (generated.isSet(coldOption) && !(smallCold = coldOf(s)))
                return 2;
            const double smallOrders = db::scalar(s, u"SELECT COUNT(*) FROM Orders"_s).toDouble();
            tenfolds = std::log10(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toDouble() / smallOrders);
            out << QStringLiteral("the smaller business: %1 orders, %2 tenfolds fewer").arg(smallOrders).arg(tenfolds, 0, 'f', 2)
                << Qt::endl;
        }
        // Each process signs in as this user: one that cannot stops the bench here.
        bench::benchUser(generated, c);
        if (generated.isSet(coldOption) && !(cold = coldOf(c)))
            return 2;
        out << QStringLiteral("orders %1, shipments %2, invoices %3, purchase orders %4, rolls %5")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Shipment"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Invoice"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM PurchaseOrder"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM RollSN"_s).toInt())
            << Qt::endl;
        // A page this process mapped stays in the cache whatever is asked:
        // with --cold it holds nothing open while the processes run.
        if (cold)
            c.close();
        out << (cold ? (cold->restartsServer() ? "Cold: before each process the server is stopped, its files dropped "
                                                 "from the system's cache and the server started again. "
                                               : "Cold: before each process the database's files are dropped from the "
                                                 "system's cache. ")
                     : "Warm: the database's files in the system's cache as earlier processes left them. ")
            << "A Find as the clerk feels it, each in a new process: the press to the list painted and the "
               "window free; the floor: the first screen's statements bare and the values shown put into a plain "
               "model, one screen painted in a plain table the size of the list, in a new process too. Goals: at most 300 ms"
            << (smallTarget.isEmpty() ? "" : ", and at most 10 ms more for each tenfold of orders") << "." << Qt::endl;
        int failures = 0;
        for (const Navigator& n : navigators()) {
            if (generated.isSet(only) && !n.name.contains(generated.value(only)))
                continue;
            Figures ours, floors, smaller;
            const QString loadBefore = bench::loadAverage();
            for (int r = 0; r < generated.runs(); ++r) {
                if (!runChild(target, n, false, ours, {}, cold) || !runChild(target, n, true, floors, ours.screen, cold)
                    || (!smallTarget.isEmpty() && !runChild(smallTarget, n, false, smaller, {}, smallCold))) {
                    ++failures;
                    break;
                }
            }
            if (ours.answered.empty() || floors.answered.empty())
                continue;
            const double a = median(ours.answered), f = median(floors.answered);
            out << QStringLiteral("%1 Find %2 (%3 to %4)   floor %5   ratio %6   goal 300 ms: %7")
                       .arg(n.name, -16)
                       .arg(ms(ours.answered))
                       .arg(*std::min_element(ours.answered.begin(), ours.answered.end()) * 1000, 0, 'f', 1)
                       .arg(*std::max_element(ours.answered.begin(), ours.answered.end()) * 1000, 0, 'f', 1)
                       .arg(ms(floors.answered))
                       .arg(a / f, 0, 'f', 2)
                       .arg(a <= 0.3 ? u"met"_s : u"NOT met"_s)
                << (f > a ? "   (the floor is slower than the program: a fault of the floor)" : "") << Qt::endl;
            if (!smaller.answered.empty()) {
                const double goal = 0.010 * tenfolds;
                const double s = median(smaller.answered);
                const double w = median(ours.windowCpu) - median(smaller.windowCpu);
                out << QStringLiteral("  smaller business: %1   growth %2 ms (window's thread %3 ms)   goal %4 ms: %5")
                           .arg(ms(smaller.answered))
                           .arg((a - s) * 1000, 0, 'f', 1)
                           .arg(w * 1000, 0, 'f', 1)
                           .arg(goal * 1000, 0, 'f', 1)
                           .arg(a - s <= goal ? u"met"_s : w <= goal ? u"met by the window's thread"_s : u"NOT met"_s)
                    << Qt::endl;
            }
            out << QStringLiteral("  the window's thread's processor time: %1 (floor %2%3)")
                       .arg(ms(ours.windowCpu), ms(floors.windowCpu),
                            smaller.windowCpu.empty() ? QString() : u"; smaller business: "_s + ms(smaller.windowCpu))
                << Qt::endl;
            out << QStringLiteral("  the count arrived after %1 (apart; the window did not wait); peak memory "
                                  "%2 MB (largest %3 MB; the floor's process %4 MB)")
                       .arg(ms(ours.counted))
                       .arg(median(ours.peakMb), 0, 'f', 1)
                       .arg(*std::max_element(ours.peakMb.begin(), ours.peakMb.end()), 0, 'f', 1)
                       .arg(median(floors.peakMb), 0, 'f', 1)
                << Qt::endl;
            out << QStringLiteral("  runs (ms): %1").arg(ours.runs.join(u", "_s)) << Qt::endl;
            out << QStringLiteral("  floor runs (ms): %1").arg(floors.runs.join(u", "_s)) << Qt::endl;
            if (!smaller.runs.isEmpty())
                out << QStringLiteral("  runs on the smaller business (ms): %1").arg(smaller.runs.join(u", "_s)) << Qt::endl;
            out << QStringLiteral("  load %1 before, %2 after").arg(loadBefore, bench::loadAverage()) << Qt::endl;
        }
        return failures ? 1 : 0;
    });
}
