// selvage-bench-docdialogs: each dialog of the Reports menu opened as the
// clerk meets it, and a document found in a document dialog, on a generated
// business: a new process each time, the program's main window shown, the
// dialog opened as its menu item opens it, timed from the click to the
// dialog painted and the event loop free. A document found: in the dialog
// already open, from the key typed (a number's first digit, a name's first
// letter) to the entry chosen, the list showing it; from the order
// navigator, with the business's first order found, from its "Print PT"
// to the pick ticket dialog open on that order, its lines read. Printed
// beside it: the process's memory growth over the step (its peak resident
// size from the click on, less its resident size before), and the
// processor time of the window's thread.
//
// The floor, in a new process of its own too: the dialog's first screen
// read through the index that gives the list's order (from the start of the
// range the access date opens; the items by name for the dialogs of names),
// written here apart from the program, run bare, every value read.
//
//   selvage-bench-docdialogs [--scale F] [--runs N] [--fresh] [--only NAME] [TARGET]
//     TARGET     a connection text or a SQLite file (GeneratedBench.h),
//                generated at --scale when it holds no documents
//     --runs N   new processes per step, the program's and the floor's
//                in turns (default 5); medians are compared
//     --only     only the steps whose name contains NAME
//
// The goals: every dialog open, and any document found, within 0.3 s and a
// memory growth under 20 MB (10 MB for a document found), at ten times the
// full business, on both engines.

#include "Answered.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "FreshProcess.h"
#include "GeneratedBench.h"
#include "ProcessMemory.h"
#include "WindowBench.h"
#include "app/Wiring.h"
#include "ordernav/frmOrderNavigator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

// The first screen of a document dialog's list, by hand: a screen's keys
// from the access date on through the index in the list's order.
QString documentFloor(const QString& window)
{
    static const QHash<QString, QString> floors{
        {u"frmPickTicketRpt"_s, u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmSalesOrderRpt"_s, u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmSalesOrderBORpt"_s, u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmPackingSlipRpt"_s, u"SELECT ID FROM Shipment WHERE ShipDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmBOLRpt"_s, u"SELECT ID FROM Shipment WHERE ShipDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmInvoiceReport"_s, u"SELECT ID FROM Invoice WHERE InvoiceDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"frmPurchaseOrderReport"_s, u"SELECT PO FROM PurchaseOrder WHERE PODate >= ? ORDER BY PO LIMIT ?"_s},
        {u"frmPurchaseOrderReceiptPrint"_s,
         u"SELECT DISTINCT PO, ReceiptDate, PODateCount FROM PurchaseOrderReceiptHistory WHERE ReceiptDate >= ? "
         "ORDER BY PO, ReceiptDate, PODateCount LIMIT ?"_s},
    };
    return floors.value(window);
}

// One step the clerk waits for.
struct Step {
    QString name;
    QString menu;   // the menu item that opens the dialog
    QString window; // the dialog's name
    // Done in the dialog once it is open, the timed step; none: the opening
    // is the step.
    std::function<bool(QWidget* dialog)> act = {};
    // Readies the step before the menu item is chosen, untimed.
    std::function<bool(db::Connection& c)> ready = {};
};

// The key typed into the dialog's list `list`, as the clerk types it.
std::function<bool(QWidget*)> typing(const QString& list, QChar key)
{
    return [list, key](QWidget* dialog) {
        auto* box = dialog->findChild<ui::ComboBox*>(list);
        if (!box)
            return false;
        QKeyEvent press(QEvent::KeyPress, Qt::Key(key.toUpper().unicode()), Qt::NoModifier, QString(key));
        QApplication::sendEvent(box, &press);
        return box->currentIndex() >= 0;
    };
}

// Every window of the Reports menu, in the menu's order.
std::vector<Step> reportsMenu()
{
    std::vector<Step> steps;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        if (e.kind != shell::MenuKind::Window)
            continue;
        const shell::MenuEntry* top = &e;
        while (top && *top->parent)
            top = shell::findMenuEntry(QString::fromLatin1(top->parent));
        if (top && QString::fromLatin1(top->name) == u"Reports"_s)
            steps.push_back({QString::fromLatin1(e.name), QString::fromLatin1(e.name), QString::fromLatin1(e.target)});
    }
    return steps;
}

std::vector<Step> steps()
{
    std::vector<Step> all = reportsMenu();
    const auto typed = [](const QString& menu, const QString& window, const QString& list, QChar key) {
        return Step{u"%1 typed %2"_s.arg(menu, key), menu, window, typing(list, key)};
    };
    all.push_back(typed(u"PackingSlip"_s, u"frmPackingSlipRpt"_s, u"cmbShipment"_s, u'5'));
    all.push_back(typed(u"SalesOrder"_s, u"frmSalesOrderRpt"_s, u"cmbOrdersID"_s, u'5'));
    all.push_back(typed(u"Invoice"_s, u"frmInvoiceReport"_s, u"cmbInvoice"_s, u'5'));
    // The last large group of the generated names: far down the list.
    all.push_back(typed(u"SalesByItem"_s, u"frmSalesByItem"_s, u"cmbItem"_s, u'v'));
    all.push_back(typed(u"SalesByItem"_s, u"frmSalesByItem"_s, u"cmbCustomer"_s, u'w'));
    // The navigator's first order from the access date on: the last entry of
    // the pick ticket dialog's list, the highest number first. Found in the
    // navigator, then its "Print PT" timed.
    all.push_back({u"order navigator Print PT, first order"_s, {}, u"frmPickTicketRpt"_s,
                   [](QWidget*) {
                       ui::Workspace::find<ordernav::frmOrderNavigator>()->btnPrintPT_Click();
                       return true;
                   },
                   [](db::Connection& c) {
                       auto* n = ui::Workspace::open<ordernav::frmOrderNavigator>().first;
                       const int first = db::scalar(c, u"SELECT MIN(ID) FROM Orders WHERE OrderDate >= ?"_s,
                                                    {shell::AppState.CurrentUserAccessDate})
                                             .toInt();
                       n->txtID->setText(QString::number(first));
                       n->btnFind_Click();
                       QApplication::processEvents();
                       n->vsfgOrders->setCurrentCell(1, 1);
                       return n->vsfgOrders->selectionEndRow() == 1;
                   }});
    return all;
}

db::BoundStatement floorOf(const Step& s)
{
    const int screen = grid::GridModel::PageRows;
    const QString document = documentFloor(s.window);
    if (!document.isEmpty())
        return {document, {shell::AppState.CurrentUserAccessDate, screen}};
    return {u"SELECT ID, Name FROM Item ORDER BY Name NULLS FIRST, ID LIMIT ?"_s, {screen}};
}

QWidget* openDialog(const QString& window)
{
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == window)
            return sub->widget();
    return nullptr;
}

// In this process, fresh: the step, "OPENED ms cpu-ms growth-MiB".
int stepChild(db::Connection& c, const Step& s)
{
    app::wireProgram();
    const bench::MainWindow window(QSize(1600, 1000));
    if (s.ready && !s.ready(c)) {
        out << "the step could not be readied" << Qt::endl;
        return 1;
    }
    // A step in a dialog opens it first, untimed.
    QWidget* dialog = nullptr;
    if (s.act && !s.menu.isEmpty()) {
        shell::chooseMenuItem(s.menu);
        QApplication::processEvents();
        if (!(dialog = openDialog(s.window))) {
            out << "the dialog " << s.window << " did not open" << Qt::endl;
            return 1;
        }
    }
    bench::settleWindows();
    const double before = bench::statusMiB("VmRSS");
    bench::resetPeak();
    double cpu = 0;
    bool done = true;
    const double opened = bench::untilAnswered(
        nullptr, [&] { s.act ? void(done = s.act(dialog)) : shell::chooseMenuItem(s.menu); }, &cpu);
    const double peak = std::max(bench::statusMiB("VmHWM"), bench::statusMiB("VmRSS"));
    if (!done || !openDialog(s.window)) {
        out << "the step " << s.name << " did not end where it should" << Qt::endl;
        return 1;
    }
    out << "OPENED " << opened * 1000 << ' ' << cpu * 1000 << ' ' << peak - before << Qt::endl;
    return opened < 0 ? 1 : 0;
}

// In this process, fresh: the floor run bare, "FLOOR ms rows".
int floorChild(db::Connection& c, const Step& s)
{
    int rows = 0;
    const double t = bench::timed([&] { rows = bench::runBare(c, floorOf(s)); });
    out << "FLOOR " << t * 1000 << ' ' << rows << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption child(u"child"_s, u"(internal) One run of the step NAME."_s, u"NAME"_s);
    const QCommandLineOption floor(u"floor"_s, u"(internal) With --child: the floor's process."_s);
    const QCommandLineOption only(u"only"_s, u"Only the steps whose name contains NAME."_s, u"NAME"_s);
    return bench::runOnWindows(argc, argv, "5", {child, floor, only}, [&](const bench::GeneratedBench& generated,
                                                                         db::Connection& c) {
        if (generated.isSet(child)) {
            for (const Step& s : steps())
                if (s.name == generated.value(child))
                    return generated.isSet(floor) ? floorChild(c, s) : stepChild(c, s);
            return 2;
        }
        out << "the business's orders: " << db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt() << Qt::endl;
        for (const Step& s : steps()) {
            if (generated.isSet(only) && !s.name.contains(generated.value(only)))
                continue;
            const QStringList ours{u"--child"_s, s.name, generated.target()};
            const QStringList bare{u"--child"_s, s.name, u"--floor"_s, generated.target()};
            std::vector<double> opened, cpu, growth, floorTimes;
            QStringList loads;
            for (int r = 0; r < generated.runs(); ++r) {
                loads << bench::loadAverage().section(u' ', 0, 0);
                bench::alternating(
                    r,
                    [&] {
                        const std::vector<double> f = bench::freshProcessFigures(ours, u"OPENED"_s);
                        opened.push_back(f.at(0));
                        cpu.push_back(f.at(1));
                        growth.push_back(f.at(2));
                    },
                    [&] { floorTimes.push_back(bench::freshProcessFigures(bare, u"FLOOR"_s).at(0)); });
            }
            const double o = median(opened), b = median(floorTimes);
            out << QStringLiteral("%1 %2 ms (cpu %3 ms)   floor %4 ms   ratio %5   memory growth %6 MiB "
                                  "(goal: within 300 ms, under 20 MB)")
                       .arg(s.name, -40)
                       .arg(o, 8, 'f', 1)
                       .arg(median(cpu), 0, 'f', 1)
                       .arg(b, 0, 'f', 2)
                       .arg(o / b, 0, 'f', 1)
                       .arg(median(growth), 0, 'f', 1)
                << Qt::endl;
            out << QStringLiteral("  load before each run: %1").arg(loads.join(u", "_s)) << Qt::endl;
        }
        return 0;
    });
}
