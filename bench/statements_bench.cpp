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
// (a) the floor, written here apart from the program: the rows the
// statements are made of, read bare and kept: the period's invoices and
// payments with their customers' bill-to blocks, by customer, and the
// openings per customer before the period; the invoices then shown as
// plainly as rows are (PlainPreview.h): a plain table the size of the
// viewer's page area, painted;
// (b) the fill: this run's rows of the three work tables written from them
// in one transaction (fillCustomerStatements);
// (c) PrintCustomerStatements for every customer, zero balances left out,
// as the clerk waits for it: from the call its dialog's OK makes to the
// viewer's first page painted and the event loop free (the fill, the
// read-back, the pages found, the first laid out and painted);
// (d) then, timed apart, every page of it written to a PDF file;
// (e) the statements of (a) run bare by the engine's own client, sqlite3 or
// psql, every row printed to nowhere: the least the rows cost, which (c)
// is held to (at most twice it);
// (f) the program's own statements of (c), its fill and its read-back, run
// bare by the same client as the program runs them: what the statements'
// database work costs before a row is bound, laid out or painted.
// Each round runs (a), (b) and (c) with (d) each in a fresh process of this
// program, as the clerk asks for the statements: nothing of them read,
// laid out or drawn before (the main window opened, as the program's is);
// and (e) and (f) each in a fresh process of the client, in turn with them.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "FreshProcess.h"
#include "GeneratedBench.h"
#include "PlainPreview.h"
#include "ReportProgram.h"
#include "WindowBench.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "reports/ReceivablesReports.h"
#include "reports/ReportFrame.h"
#include "reports/WorkSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::seconds;

namespace {

// The source rows of the statements, as the fill selects them, without
// writing; the period's rows by customer (its name folded to lower case, as
// the statements list them) and date, the invoices first: they are shown.
std::vector<db::BoundStatement> floorStatements(const db::Dialect& d, const QDate& from, const QDate& to)
{
    const QString bill = u"Invoice.Customer, Customer.BillTo, Customer.BillAddress1, Customer.BillAddress2, Customer.BillCity, "
                         "Customer.BillState, Customer.BillZip, Customer.BillPhone, Customer.BillContact, "_s;
    const QString customer = u" LEFT JOIN Customer ON Invoice.Customer = Customer.Name"_s;
    const QString byCustomer =
        u" ORDER BY "_s + (d.isPostgres() ? u"LOWER(Invoice.Customer) COLLATE \"C\""_s : u"LOWER(Invoice.Customer)"_s);
    return {
        {u"SELECT "_s + bill
             + u"Invoice.ID, Orders.OrderNumber, Invoice.InvoiceDate, Invoice.DueDate, Invoice.TermName, Invoice.Total, "
               "Invoice.MemoField FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"_s
             + customer + u" WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ?"_s + byCustomer
             + u", Invoice.InvoiceDate"_s,
         {from, to}},
        {u"SELECT "_s + bill
             + u"Payments.EntryDate, Payments.Method, Payments.CheckNum, Payments.Amount, Payments.Adjustment, Payments.Invoice "
               "FROM Payments JOIN Invoice ON Invoice.ID = Payments.Invoice"_s
             + customer + u" WHERE Payments.EntryDate >= ? AND Payments.EntryDate <= ?"_s + byCustomer
             + u", Payments.EntryDate"_s,
         {from, to}},
        {u"SELECT Customer, SUM(Total) FROM Invoice WHERE InvoiceDate < ? GROUP BY Customer"_s, {from}},
        {u"SELECT Customer, SUM(Amount) + SUM(Adjustment) FROM Payments WHERE EntryDate < ? GROUP BY Customer"_s, {from}},
    };
}

// The program's statements of a run for every customer, as a script for the
// client: the fill in one transaction, then the rows read back, each with the
// settings the program gives it. The program copies SQLite's log into the
// file apart from the fill's commit, after the rows are read back; the
// client leaves it alone as well (this process keeps the file open, so the
// client's closing does not copy it either).
std::vector<db::BoundStatement> programStatements(db::Connection& c, const QDate& from, const QDate& to)
{
    const reports::CustomerStatementQueries q = reports::customerStatementQueries(c, from, to);
    const bool sqlite = !c.dialect().isPostgres();
    std::vector<db::BoundStatement> script;
    if (sqlite) {
        script.push_back({u"PRAGMA wal_autocheckpoint = 0"_s, {}});
        script.push_back({u"PRAGMA cache_size = -%1"_s.arg(q.fillCacheKiB), {}});
    }
    script.push_back({u"BEGIN"_s, {}});
    script.insert(script.end(), q.fill.begin(), q.fill.end());
    script.push_back({u"COMMIT"_s, {}});
    if (sqlite)
        script.push_back({u"PRAGMA cache_size = -%1"_s.arg(q.readCacheKiB), {}});
    const QStringList settings = reports::reportReadSettings(c.dialect(), reports::ReportSort::InRuns);
    if (!settings.isEmpty())
        script.push_back({u"BEGIN"_s, {}});
    for (const QString& setting : settings)
        script.push_back({u"SET LOCAL "_s + setting, {}});
    script.push_back(q.rows);
    if (!settings.isEmpty())
        script.push_back({u"COMMIT"_s, {}});
    return script;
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

const char* const WorkTables[] = {"tmpCustomerInvoices", "tmpCustomerPayments", "tmpCustomerStatement"};

// This process's work rows go with it, untimed, so that the next process
// finds the tables as this one did (a session's rows stay until it fills
// again, and a new process is a new session).
void clearWorkRows(db::Connection& c)
{
    db::Transaction tx(c);
    for (const char* table : WorkTables)
        reports::clearWorkTable(c, QString::fromLatin1(table));
    tx.commit();
}

// One timed round in this process, fresh, of `kind`: "floor" (a), its
// table `area` large, "fill" (b), or "shown" (c) and then (d). Prints
// "ROUND seconds processor server-processor" and, for (a), the rows read;
// for (c), the pages, the report's rows, the seconds of (d), the PDF's
// bytes, the three work tables' rows and the viewer's page area.
int timedRound(db::Connection& c, const QString& kind, const QDate& from, const QDate& to, const QString& pdf, QSize area)
{
    const qint64 backend = c.dialect().isPostgres() ? db::scalar(c, u"SELECT pg_backend_pid()"_s).toLongLong() : 0;
    std::optional<bench::ReportProgram> program;
    std::optional<bench::PlainPreview> preview;
    if (kind == u"shown"_s)
        program.emplace();
    else if (kind == u"floor"_s)
        preview.emplace();
    const double server = serverCpuSeconds(c, backend);
    double elapsed = 0, used = 0;
    QStringList more;
    if (preview) {
        int rows = 0;
        elapsed = preview->answered(c, floorStatements(c.dialect(), from, to), {}, area, &rows, &used);
        more << QString::number(rows);
    } else if (program) {
        reports::CustomerStatementOptions o;
        o.fromDate = from;
        o.toDate = to;
        elapsed = bench::ReportProgram::answered([&] { reports::PrintCustomerStatements(o); }, &used);
        const report::ViewerControl& viewer = bench::ReportProgram::shown();
        more << QString::number(viewer.pageCount()) << QString::number(viewer.reportSource()->data().size());
    } else {
        const double cpu = bench::cpuSeconds();
        elapsed = bench::timed([&] { reports::fillCustomerStatements(c, from, to); });
        used = bench::cpuSeconds() - cpu;
    }
    const double serverUsed = serverCpuSeconds(c, backend) - server;
    if (program) {
        const QSize shownArea = bench::ReportProgram::pageArea();
        QElapsedTimer w;
        w.start();
        bench::ReportProgram::exportPdf(pdf);
        more << QString::number(seconds(w)) << QString::number(QFileInfo(pdf).size());
        for (const char* table : WorkTables)
            more << QString::number(rowsOf(c, table));
        more << QString::number(shownArea.width()) << QString::number(shownArea.height());
        bench::ReportProgram::close();
    }
    out << "ROUND " << elapsed << ' ' << used << ' ' << serverUsed << ' ' << more.join(u' ') << Qt::endl;
    clearWorkRows(c);
    return elapsed < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption daysOption(u"days"_s, u"The period, up to the last invoice."_s, u"N"_s, u"365"_s);
    const QCommandLineOption pdfOption(u"pdf"_s, u"Keep the last round's PDF in this file."_s, u"FILE"_s);
    const QCommandLineOption round(u"round"_s, u"(internal) One timed round of KIND (floor, fill, shown)."_s, u"KIND"_s);
    const QCommandLineOption areaOption(u"area"_s, u"(internal) The floor's table, W,H as the viewer's page area."_s, u"SIZE"_s);
    // A failure is an "Error", not a database error: the report may also
    // fail to show or to be written.
    return bench::runOnWindows(argc, argv, "3", {daysOption, pdfOption, round, areaOption}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        const QDate to = db::toDate(db::scalar(c, u"SELECT MAX(InvoiceDate) FROM Invoice"_s));
        const QDate from = to.addDays(1 - std::max(1, generated.value(daysOption).toInt()));
        if (generated.isSet(round)) {
            QTemporaryDir dir;
            const QStringList area = generated.value(areaOption).split(u',');
            return timedRound(c, generated.value(round), from, to,
                              generated.isSet(pdfOption) ? generated.value(pdfOption) : dir.filePath(u"statements.pdf"_s),
                              QSize(area.value(0).toInt(), area.value(1).toInt()));
        }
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

        // The viewer's page area, where the floor shows its rows: the
        // statements shown once in this process, untimed.
        QSize area;
        {
            bench::ReportProgram program;
            reports::CustomerStatementOptions o;
            o.fromDate = from;
            o.toDate = to;
            reports::PrintCustomerStatements(o);
            area = bench::ReportProgram::pageArea();
            bench::ReportProgram::close();
            clearWorkRows(c);
        }

        // Each round's three in fresh processes of their own, each round
        // starting with another: none always runs on what another left in
        // the system's caches.
        const QStringList common = {u"--days"_s, generated.value(daysOption), u"--area"_s,
                                    u"%1,%2"_s.arg(area.width()).arg(area.height()), generated.target()};
        std::vector<double> bare, fill, shown, pdfTimes, bareCpu, fillCpu, shownCpu, bareServer, fillServer, shownServer, client,
            clientCpu, programBare, programBareCpu;
        const db::ConnectionSettings settings = *db::targetSettings(generated.target());
        const std::vector<db::BoundStatement> sourceRows = floorStatements(c.dialect(), from, to);
        const std::vector<db::BoundStatement> programRows = programStatements(c, from, to);
        std::vector<double> shownFigures, floorFigures;
        const bool pg = c.dialect().isPostgres();
        for (int r = 0, n = generated.runs(); r < n; ++r) {
            const QString load = bench::loadAverage();
            for (int i = 0; i < 5; ++i) {
                const int kind = (r + i) % 5;
                if (kind >= 3) {
                    // The client's processor time, and on PostgreSQL its server session's, which has
                    // ended with it (counted in the server's children) when the client has.
                    const double cpu = bench::childrenCpuSeconds() + bench::workCpuSeconds(c);
                    (kind == 3 ? client : programBare).push_back(bench::clientSeconds(settings, kind == 3 ? sourceRows : programRows));
                    (kind == 3 ? clientCpu : programBareCpu).push_back(bench::childrenCpuSeconds() + bench::workCpuSeconds(c) - cpu);
                    if (kind == 4) {
                        clearWorkRows(c);
                        bench::settle(c);
                    }
                    continue;
                }
                QStringList arguments = QStringList{u"--round"_s, QString::fromLatin1(kind == 0 ? "floor" : kind == 1 ? "fill" : "shown")} + common;
                if (kind == 2 && generated.isSet(pdfOption))
                    arguments = QStringList{u"--pdf"_s, generated.value(pdfOption)} + arguments;
                const std::vector<double> f = bench::freshProcessFigures(arguments, u"ROUND"_s);
                std::vector<double>* into[3][3] = {{&bare, &bareCpu, &bareServer},
                                                   {&fill, &fillCpu, &fillServer},
                                                   {&shown, &shownCpu, &shownServer}};
                for (int k = 0; k < 3; ++k)
                    into[kind][k]->push_back(f.at(std::size_t(k)));
                if (kind == 0)
                    floorFigures = f;
                if (kind == 2) {
                    shownFigures = f;
                    pdfTimes.push_back(f.at(5));
                }
            }
            out << QStringLiteral("round %1: (a) %2 s  (b) %3 s  (c) %4 s  (d) %5 s  (e) %6 s  (f) %7 s   (load %8)")
                       .arg(r + 1)
                       .arg(bare.back(), 0, 'f', 3)
                       .arg(fill.back(), 0, 'f', 3)
                       .arg(shown.back(), 0, 'f', 3)
                       .arg(pdfTimes.back(), 0, 'f', 3)
                       .arg(client.back(), 0, 'f', 3)
                       .arg(programBare.back(), 0, 'f', 3)
                       .arg(load)
                << Qt::endl;
        }
        out << QStringLiteral("work rows: %1 opening invoiced, %2 opening paid, %3 statement rows; the report read %4 rows, %5 pages "
                              "(the floor read %6 rows)")
                   .arg(qint64(shownFigures.at(7)))
                   .arg(qint64(shownFigures.at(8)))
                   .arg(qint64(shownFigures.at(9)))
                   .arg(qint64(shownFigures.at(4)))
                   .arg(qint64(shownFigures.at(3)))
                   .arg(qint64(floorFigures.at(3)))
            << Qt::endl;
        const double a = median(bare), b = median(fill), s = median(shown), d = median(pdfTimes);
        out << QStringLiteral("(a) floor: source rows, plain table  %1 s").arg(a, 8, 'f', 3) << Qt::endl;
        out << QStringLiteral("(b) fill of the work rows            %1 s   (b) / (a) %2").arg(b, 8, 'f', 3).arg(b / a, 0, 'f', 2) << Qt::endl;
        out << QStringLiteral("(c) statements shown, page painted   %1 s   (c) / (a) %2%3")
                   .arg(s, 8, 'f', 3)
                   .arg(s / a, 0, 'f', 2)
                   .arg(bench::slowerFloorNote(shown, bare))
            << Qt::endl;
        out << QStringLiteral("(d) then every page to PDF           %1 s   (%2 KiB)").arg(d, 8, 'f', 3).arg(qint64(shownFigures.at(6)) / 1024)
            << Qt::endl;
        const double e = median(client);
        out << QStringLiteral("(e) the rows of (a) bare in %1%2 s   (c) / (e) %3")
                   .arg(pg ? u"psql"_s : u"sqlite3"_s, -9)
                   .arg(e, 8, 'f', 3)
                   .arg(s / e, 0, 'f', 2)
            << Qt::endl;
        const double f = median(programBare);
        out << QStringLiteral("(f) the program's statements bare    %1 s   (f) / (e) %2   (c) / (f) %3")
                   .arg(f, 8, 'f', 3)
                   .arg(f / e, 0, 'f', 2)
                   .arg(s / f, 0, 'f', 2)
            << Qt::endl;
        out << QStringLiteral("goals: (b) at most 1 s, (c) at most 2 s and at most twice (e)") << Qt::endl;
        // (c)'s processor time: its window thread's and its server session's.
        const double shownWork = median(shownCpu) + median(shownServer), clientWork = median(clientCpu);
        out << QStringLiteral("in processor time: (c) %1 s%2, (e) %3 s, (f) %4 s (the client%5)   (c) / (e) %6   (f) / (e) %7")
                   .arg(shownWork, 0, 'f', 3)
                   .arg(pg ? u" with its server session's"_s : QString())
                   .arg(clientWork, 0, 'f', 3)
                   .arg(median(programBareCpu), 0, 'f', 3)
                   .arg(pg ? u" and every server process"_s : QString())
                   .arg(shownWork / clientWork, 0, 'f', 2)
                   .arg(median(programBareCpu) / clientWork, 0, 'f', 2)
            << Qt::endl;
        out << QStringLiteral("this process's processor time (of its window thread for (a) and (c)): (a) %1 s, (b) %2 s, (c) %3 s "
                              "(the database server's is not in it)")
                   .arg(median(bareCpu), 0, 'f', 3)
                   .arg(median(fillCpu), 0, 'f', 3)
                   .arg(median(shownCpu), 0, 'f', 3)
            << Qt::endl;
        if (pg)
            out << QStringLiteral("the server process's processor time (its parallel workers not in it): (a) %1 s, (b) %2 s, (c) %3 s; "
                                  "with this process's: (a) %4 s, (b) %5 s, (c) %6 s")
                       .arg(median(bareServer), 0, 'f', 3)
                       .arg(median(fillServer), 0, 'f', 3)
                       .arg(median(shownServer), 0, 'f', 3)
                       .arg(median(bareServer) + median(bareCpu), 0, 'f', 3)
                       .arg(median(fillServer) + median(fillCpu), 0, 'f', 3)
                       .arg(median(shownServer) + median(shownCpu), 0, 'f', 3)
                << Qt::endl;
        return 0;
    }, "Error");
}
