// selvage-bench-receivables: times the invoice navigator and the Receive
// Payment window on a generated business: the first screen of the
// navigator's search with no filter (every invoice since the access date),
// and the Receive Payment grid of the customer with the most open invoices,
// each against its floor run bare through the database (prepared, executed,
// every value of every row read) in the same session: the first screen
// written here (the screen's invoices through the list's index, by customer
// and number, as keys; then their rows by key), the grid the program's own
// statement. The navigator's whole Find (the first screen shown, its
// columns fitted, on an offscreen window) is timed against the first
// screen's floor, the Receive Payment grid's fill apart.
//
//   selvage-bench-receivables [--scale F] [--runs N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = the full default)
//     --runs N   timed rounds (default 15); medians are compared
//     --fresh    empty the database and generate again
//     --sql      print the statements (for EXPLAIN) and stop
//
// The goal: each within twice its floor on both engines.

#include "BareStatement.h"
#include "GeneratedBench.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "receivables/frmInvoiceNavigator.h"
#include "receivables/frmReceivePayment2.h"
#include "receivables/rules/InvoiceLists.h"
#include "receivables/rules/ReceiptInvoices.h"
#include "shell/AppState.h"

#include <QApplication>
#include <vector>

using namespace Qt::StringLiterals;
using bench::out;

int main(int argc, char** argv)
{
    return bench::runOnWindows(argc, argv, "15", {bench::PrintStatements}, [](const bench::GeneratedBench& generated, db::Connection& c) {
        out << QStringLiteral("invoices %1, payments %2")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Invoice"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Payments"_s).toInt())
            << Qt::endl;

        receivables::InvoiceFilter everything;
        everything.accessDate = shell::AppState.CurrentUserAccessDate;
        const QString busiest =
            db::scalar(c, u"SELECT Customer FROM Invoice WHERE ABS(Total - COALESCE(Paid, 0)) >= 0.0005 "
                          "GROUP BY Customer ORDER BY COUNT(*) DESC, Customer LIMIT 1"_s)
                .toString();
        const db::KeysetList list = receivables::invoiceSearchList(everything);
        const int screen = grid::GridModel::PageRows;
        const std::vector<db::BoundStatement> firstScreen = bench::keyedScreen(
            c,
            {{u"SELECT ID FROM Invoice WHERE InvoiceDate >= ? ORDER BY Customer NULLS FIRST, ID LIMIT ?"_s,
              {everything.accessDate, screen}}},
            screen,
            u"SELECT ID, Customer, InvoiceDate, DueDate, Subtotal, Freight, Miscellaneous, Discount, Tax, Total, "
            "TermName, Shipment, OrderID, MemoField, Printed, Paid FROM Invoice WHERE ID IN (%1)"_s);
        const std::vector<bench::FloorCase> cases = {
            {u"navigator first screen with no filter"_s, firstScreen,
             [&] {
                 return bench::readFirstScreen<receivables::InvoiceListLine>(c, list, receivables::readInvoiceListLine);
             }},
            {u"receipt grid of %1"_s.arg(busiest),
             {receivables::customerInvoicesStatement(busiest)},
             [&] { return receivables::loadReceiptInvoices(c, busiest, std::nullopt).size(); }},
        };
        if (bench::printedStatements(generated, cases))
            return 0;

        const int n = generated.runs();
        bench::compareWithFloors(c, cases, n);

        {
            const bench::MainWindow window(QSize(1600, 1000));
            // The invoice numbers offered are the 15,000 newest.
            bench::timeOpening<receivables::frmInvoiceNavigator>(
                n, c,
                {{u"SELECT Name FROM Customer ORDER BY Name"_s, {}},
                 {u"SELECT ID FROM Invoice WHERE InvoiceDate >= ? ORDER BY ID DESC LIMIT 15000"_s,
                  {shell::AppState.CurrentUserAccessDate}}});
        }
        bench::timeFind<receivables::frmInvoiceNavigator>(n, c, firstScreen);
        receivables::frmReceivePayment2 receiving;
        receiving.Form_Load();
        receiving.show();
        out << QStringLiteral("the Receive Payment grid of %1: %2 s")
                   .arg(busiest)
                   .arg(bench::waited(n, [&] { receiving.cmbCustomer->choose(busiest); }), 0, 'f', 4)
            << Qt::endl;
        return 0;
    });
}
