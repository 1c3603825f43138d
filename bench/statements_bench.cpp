// selvage-bench-statements: times the customer statements of every customer
// over the last year of a generated business.
//
//   selvage-bench-statements [--scale F] [--runs N] [--days N] [--fresh] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = 2,000 customers, 100,000 orders)
//     --runs N   timed rounds (default 3); medians are compared
//     --days N   the period, up to the last invoice (default 365)
//     --fresh    empty the database and generate again
//     --pdf FILE keep the last round's PDF there (to compare a change's pages by their text)
//
// (a) the floor: the rows the statements are made of, read bare: the
// openings per customer before the period and the period's invoices,
// payments and adjustments with their customers' bill-to blocks;
// (b) the fill: this run's rows of the three work tables written from them
// in one transaction (fillCustomerStatements);
// (c) PrintCustomerStatements for every customer, zero balances left out:
// the fill, the read-back, the pages found and the report shown;
// (d) every page of it written to a PDF file.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "GeneratedBench.h"
#include "ReportProgram.h"
#include "WindowBench.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "reports/ReceivablesReports.h"
#include "reports/WorkSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::seconds;

namespace {

// The source rows of the statements, as the fill selects them, without writing.
std::vector<db::BoundStatement> floorStatements(const QDate& from, const QDate& to)
{
    const QString bill = u"Invoice.Customer, Customer.BillTo, Customer.BillAddress1, Customer.BillAddress2, Customer.BillCity, "
                         "Customer.BillState, Customer.BillZip, Customer.BillPhone, Customer.BillContact, "_s;
    const QString customer = u" LEFT JOIN Customer ON Invoice.Customer = Customer.Name"_s;
    return {
        {u"SELECT Customer, SUM(Total) FROM Invoice WHERE InvoiceDate < ? GROUP BY Customer"_s, {from}},
        {u"SELECT Customer, SUM(Amount) + SUM(Adjustment) FROM Payments WHERE EntryDate < ? GROUP BY Customer"_s, {from}},
        {u"SELECT "_s + bill
             + u"Invoice.ID, Orders.OrderNumber, Invoice.InvoiceDate, Invoice.DueDate, Invoice.TermName, Invoice.Total, "
               "Invoice.MemoField FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"_s
             + customer + u" WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ?"_s,
         {from, to}},
        {u"SELECT "_s + bill
             + u"Payments.EntryDate, Payments.Method, Payments.CheckNum, Payments.Amount, Payments.Adjustment, Payments.Invoice "
               "FROM Payments JOIN Invoice ON Invoice.ID = Payments.Invoice"_s
             + customer + u" WHERE Payments.EntryDate >= ? AND Payments.EntryDate <= ?"_s,
         {from, to}},
    };
}

// The processor seconds the PostgreSQL server process of this connection has
// used, where the server runs on this machine; 0 where it cannot be read
// (SQLite's work is this process's own).
double serverCpuSeconds(db::Connection& c, qint64 backend)
{
    if (!c.dialect().isPostgres() || backend <= 0)
        return 0;
    QFile f(u"/proc/%1/stat"_s.arg(backend));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th of them.
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

int rowsOf(db::Connection& c, const char* table)
{
    return db::scalar(c, u"SELECT COUNT(*) FROM %1 WHERE SessionID = ?"_s.arg(QLatin1String(table)), {reports::workSession()}).toInt();
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption daysOption(u"days"_s, u"The period, up to the last invoice."_s, u"N"_s, u"365"_s);
    const QCommandLineOption pdfOption(u"pdf"_s, u"Keep the last round's PDF in this file."_s, u"FILE"_s);
    // A failure is an "Error", not a database error: the report may also
    // fail to show or to be written.
    return bench::runOnWindows(argc, argv, "3", {daysOption, pdfOption}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        bench::ReportProgram program;
        const QDate to = db::toDate(db::scalar(c, u"SELECT MAX(InvoiceDate) FROM Invoice"_s));
        const QDate from = to.addDays(1 - std::max(1, generated.value(daysOption).toInt()));
        out << QStringLiteral("Statements from %1 to %2: %3 customers, %4 invoices, %5 payment rows in the period")
                   .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Customer"_s).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Invoice WHERE InvoiceDate >= ? AND InvoiceDate <= ?"_s, {from, to}).toInt())
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM Payments WHERE EntryDate >= ? AND EntryDate <= ?"_s, {from, to}).toInt())
            << Qt::endl;

        // Rows an earlier run of any program left in the shared work table
        // lengthen every scan of it (a run's rows stay until its session fills again).
        out << QStringLiteral("work rows left by other sessions: %1")
                   .arg(db::scalar(c, u"SELECT COUNT(*) FROM tmpCustomerStatement WHERE SessionID <> ?"_s, {reports::workSession()}).toInt())
            << Qt::endl;

        const std::vector<db::BoundStatement> floor = floorStatements(from, to);
        QTemporaryDir dir;
        const QString pdf = generated.isSet(pdfOption) ? generated.value(pdfOption) : dir.filePath(u"statements.pdf"_s);
        for (const auto& s : floor) // warm the caches for all
            runBare(c, s);
        reports::fillCustomerStatements(c, from, to);

        std::vector<double> bare, fill, shown, pdfTimes, bareCpu, fillCpu, shownCpu, bareServer, fillServer, shownServer;
        const qint64 backend = c.dialect().isPostgres() ? db::scalar(c, u"SELECT pg_backend_pid()"_s).toLongLong() : 0;
        int floorRows = 0, pages = 0, statementRows = 0;
        for (int r = 0, n = generated.runs(); r < n; ++r) {
            QElapsedTimer t;
            t.start();
            double cpu = bench::cpuSeconds();
            double server = serverCpuSeconds(c, backend);
            floorRows = 0;
            for (const auto& s : floor)
                floorRows += runBare(c, s);
            bare.push_back(seconds(t));
            bareCpu.push_back(bench::cpuSeconds() - cpu);
            bareServer.push_back(serverCpuSeconds(c, backend) - server);

            t.restart();
            cpu = bench::cpuSeconds();
            server = serverCpuSeconds(c, backend);
            reports::fillCustomerStatements(c, from, to);
            fill.push_back(seconds(t));
            fillCpu.push_back(bench::cpuSeconds() - cpu);
            fillServer.push_back(serverCpuSeconds(c, backend) - server);

            t.restart();
            cpu = bench::cpuSeconds();
            server = serverCpuSeconds(c, backend);
            reports::CustomerStatementOptions o;
            o.fromDate = from;
            o.toDate = to;
            reports::PrintCustomerStatements(o);
            const report::ViewerControl& viewer = bench::ReportProgram::shown();
            pages = viewer.pageCount();
            statementRows = int(viewer.reportSource()->data().size());
            shown.push_back(seconds(t));
            shownCpu.push_back(bench::cpuSeconds() - cpu);
            shownServer.push_back(serverCpuSeconds(c, backend) - server);

            t.restart();
            bench::ReportProgram::exportPdf(pdf);
            pdfTimes.push_back(seconds(t));
            bench::ReportProgram::close();
            out << QStringLiteral("round %1: (a) %2 s  (b) %3 s  (c) %4 s  (d) %5 s")
                       .arg(r + 1)
                       .arg(bare.back(), 0, 'f', 3)
                       .arg(fill.back(), 0, 'f', 3)
                       .arg(shown.back(), 0, 'f', 3)
                       .arg(pdfTimes.back(), 0, 'f', 3)
                << Qt::endl;
        }
        out << QStringLiteral("work rows: %1 opening invoiced, %2 opening paid, %3 statement rows; the report read %4 rows, %5 pages "
                              "(the floor read %6 rows)")
                   .arg(rowsOf(c, "tmpCustomerInvoices"))
                   .arg(rowsOf(c, "tmpCustomerPayments"))
                   .arg(rowsOf(c, "tmpCustomerStatement"))
                   .arg(statementRows)
                   .arg(pages)
                   .arg(floorRows)
            << Qt::endl;
        const double a = median(bare), b = median(fill), s = median(shown), d = median(pdfTimes);
        out << QStringLiteral("(a) source rows read bare      %1 s").arg(a, 8, 'f', 3) << Qt::endl;
        out << QStringLiteral("(b) fill of the work rows      %1 s   (b) / (a) %2").arg(b, 8, 'f', 3).arg(b / a, 0, 'f', 2) << Qt::endl;
        out << QStringLiteral("(c) statements shown           %1 s   (c) / (a) %2").arg(s, 8, 'f', 3).arg(s / a, 0, 'f', 2) << Qt::endl;
        out << QStringLiteral("(d) every page to PDF          %1 s   (%2 KiB)").arg(d, 8, 'f', 3).arg(QFileInfo(pdf).size() / 1024)
            << Qt::endl;
        out << QStringLiteral("goals: (b) at most 1 s, (c) at most 2 s") << Qt::endl;
        out << QStringLiteral("this process's processor time: (a) %1 s, (b) %2 s, (c) %3 s (the database server's is not in it)")
                   .arg(median(bareCpu), 0, 'f', 3)
                   .arg(median(fillCpu), 0, 'f', 3)
                   .arg(median(shownCpu), 0, 'f', 3)
            << Qt::endl;
        if (backend > 0)
            out << QStringLiteral("the server process's processor time (its parallel workers not in it): (a) %1 s, (b) %2 s, (c) %3 s; "
                                  "with this process's: (a) %4 s, (b) %5 s, (c) %6 s")
                       .arg(median(bareServer), 0, 'f', 3)
                       .arg(median(fillServer), 0, 'f', 3)
                       .arg(median(shownServer), 0, 'f', 3)
                       .arg(median(bareServer) + median(bareCpu), 0, 'f', 3)
                       .arg(median(fillServer) + median(fillCpu), 0, 'f', 3)
                       .arg(median(shownServer) + median(shownCpu), 0, 'f', 3)
                << Qt::endl;
        // This run's rows go with it, so that the next run finds the table as this one did.
        db::Transaction tx(c);
        for (const char* table : {"tmpCustomerInvoices", "tmpCustomerPayments", "tmpCustomerStatement"})
            reports::clearWorkTable(c, QString::fromLatin1(table));
        tx.commit();
        return 0;
    }, "Error");
}
