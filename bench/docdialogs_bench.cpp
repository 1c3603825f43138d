// selvage-bench-docdialogs: each document dialog opened as the clerk meets
// it, on a generated business: a new process each time, the program's main
// window shown, the dialog opened as its menu item opens it, timed from the
// click to the dialog painted and the event loop free. Printed beside it:
// the process's memory growth over the opening (its peak resident size
// from the click on, less its resident size before), and the processor
// time of the window's thread.
//
// The floor, in a new process of its own too: the dialog's first screen
// read through the index that gives the list's order from the start of the
// range the access date opens (an index range read of a screen's rows,
// written here apart from the program), run bare, every value read.
//
//   selvage-bench-docdialogs [--scale F] [--runs N] [--fresh] [--only NAME] [TARGET]
//     TARGET     a connection text or a SQLite file (GeneratedBench.h),
//                generated at --scale when it holds no documents
//     --runs N   new processes per dialog, the program's and the floor's
//                in turns (default 5); medians are compared
//     --only     only the dialogs whose name contains NAME
//
// The goal: every dialog open within 0.3 s and a memory growth under 20 MB,
// at ten times the full business, on both engines.

#include "Answered.h"
#include "BareStatement.h"
#include "BenchTiming.h"
#include "FreshProcess.h"
#include "GeneratedBench.h"
#include "ProcessMemory.h"
#include "WindowBench.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "purchasing/PurchasingReportDialogs.h"
#include "receivables/ReceivablesReportDialogs.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"
#include "shipping/ShippingReportDialogs.h"

#include <QApplication>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;

namespace {

struct Dialog {
    QString name;
    std::function<void()> open;
    // The first screen by hand: a screen's keys from the access date on
    // through the index in the list's order.
    QString floor;
};

template <typename Window>
std::function<void()> opening()
{
    return [] { ui::Workspace::open<Window>(); };
}

std::vector<Dialog> dialogs()
{
    return {
        {u"pick ticket"_s, opening<ordernav::frmPickTicketRpt>(),
         u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"sales order"_s, opening<ordernav::frmSalesOrderRpt>(),
         u"SELECT ID FROM Orders WHERE OrderDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"packing slip"_s, opening<shipping::frmPackingSlipRpt>(),
         u"SELECT ID FROM Shipment WHERE ShipDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"bill of lading"_s, opening<shipping::frmBOLRpt>(),
         u"SELECT ID FROM Shipment WHERE ShipDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"invoice"_s, opening<receivables::frmInvoiceReport>(),
         u"SELECT ID FROM Invoice WHERE InvoiceDate >= ? ORDER BY ID DESC LIMIT ?"_s},
        {u"purchase order"_s, opening<purchasing::frmPurchaseOrderReport>(),
         u"SELECT PO FROM PurchaseOrder WHERE PODate >= ? ORDER BY PO LIMIT ?"_s},
        {u"purchase order receipt"_s, opening<purchasing::frmPurchaseOrderReceiptPrint>(),
         u"SELECT DISTINCT PO, ReceiptDate, PODateCount FROM PurchaseOrderReceiptHistory WHERE ReceiptDate >= ? "
         "ORDER BY PO, ReceiptDate, PODateCount LIMIT ?"_s},
    };
}

db::BoundStatement floorOf(const Dialog& d)
{
    return {d.floor, {shell::AppState.CurrentUserAccessDate, grid::GridModel::PageRows}};
}

// In this process, fresh: the dialog opened in the program's main window,
// "OPENED ms cpu-ms growth-MiB".
int openingChild(const Dialog& d)
{
    ui::ReportDialog::setServices(shell::reportDialogServices());
    const bench::MainWindow window(QSize(1600, 1000));
    bench::settleWindows();
    const double before = bench::statusMiB("VmRSS");
    bench::resetPeak();
    double cpu = 0;
    const double opened = bench::untilAnswered(nullptr, d.open, &cpu);
    const double peak = std::max(bench::statusMiB("VmHWM"), bench::statusMiB("VmRSS"));
    out << "OPENED " << opened * 1000 << ' ' << cpu * 1000 << ' ' << peak - before << Qt::endl;
    return opened < 0 ? 1 : 0;
}

// In this process, fresh: the floor run bare, "FLOOR ms rows".
int floorChild(db::Connection& c, const Dialog& d)
{
    int rows = 0;
    const double t = bench::timed([&] { rows = bench::runBare(c, floorOf(d)); });
    out << "FLOOR " << t * 1000 << ' ' << rows << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption child(u"child"_s, u"(internal) One opening of the dialog NAME."_s, u"NAME"_s);
    const QCommandLineOption floor(u"floor"_s, u"(internal) With --child: the floor's process."_s);
    const QCommandLineOption only(u"only"_s, u"Only the dialogs whose name contains NAME."_s, u"NAME"_s);
    return bench::runOnWindows(argc, argv, "5", {child, floor, only}, [&](const bench::GeneratedBench& generated,
                                                                         db::Connection& c) {
        if (generated.isSet(child)) {
            for (const Dialog& d : dialogs())
                if (d.name == generated.value(child))
                    return generated.isSet(floor) ? floorChild(c, d) : openingChild(d);
            return 2;
        }
        out << "the business's orders: " << db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toInt() << Qt::endl;
        for (const Dialog& d : dialogs()) {
            if (generated.isSet(only) && !d.name.contains(generated.value(only)))
                continue;
            const QStringList ours{u"--child"_s, d.name, generated.target()};
            const QStringList bare{u"--child"_s, d.name, u"--floor"_s, generated.target()};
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
            out << QStringLiteral("%1 opened %2 ms (cpu %3 ms)   floor %4 ms   ratio %5   memory growth %6 MiB "
                                  "(goal: within 300 ms, under 20 MB)")
                       .arg(d.name, -24)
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
