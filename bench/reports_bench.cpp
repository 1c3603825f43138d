// selvage-bench-reports: times the sales by item report over a period of at
// least a thousand pages on a generated business, against its floor, and
// measures how much memory a long report holds.
//
//   selvage-bench-reports [--scale F] [--runs N] [--pages N] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = 100,000 orders)
//     --runs N   timed rounds (default 3); medians are compared
//     --pages N  the pages the timed report reaches at least (default 1000)
//     --fresh    empty the database and generate again
//     --sql      print the report's statement (for EXPLAIN) and stop
//     --pdf FILE keep the last timed PDF as FILE (to compare its text)
//
// (a) the floor: the report's own statement with the same values, prepared,
// run (under the planner settings the report reads under) and every value
// of every row read, nothing converted or kept; before it, that statement
// over 7, 28, 84 and 365 days, whose time must grow with the period;
// (b) ShowSalesByItemReport itself (its query, the rows bound to the layout,
// the pages found and shown in the viewer) and the viewer's export of every
// page to a PDF file, a page at a time. The goal: (b) within twice (a).
// Each round runs (a) and (b) each in a fresh process of this program, as
// the clerk asks for the report: nothing of the report read, laid out or
// drawn before (the main window opened, as the program's is).
//
// Memory: the report at about 250 and about 1,000 pages, each in a fresh
// process of this program, gives its peak resident size and what the rows
// the viewer holds take; what the run holds above those rows must not grow
// with the pages (within 10 %), and the process's whole peak (VmHWM, the
// pages of a SQLite file mapped into memory and read included) at most
// 150 MiB.

#include "BareStatement.h"
#include "BenchTiming.h"
#include "FreshProcess.h"
#include "GeneratedBench.h"
#include "ReportProgram.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/PagedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::seconds;

namespace {

// A figure of the process from /proc/self/status, in MiB ("VmRSS", "VmHWM").
double statusMiB(const char* key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the peak resident size afresh from the current one.
void resetPeak()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The report over a period of the generated business, shown in the viewer.
class Program : public bench::ReportProgram {
public:
    using ReportProgram::ReportProgram;

    // The report's options for the `days` days up to `last`.
    static reports::SalesByItemOptions period(const QDate& last, int days)
    {
        reports::SalesByItemOptions o;
        o.fromDate = last.addDays(1 - days);
        o.toDate = last;
        return o;
    }

    // (b): the procedure into the viewer (then exportPdf() for the PDF).
    struct Shown {
        int pages = 0;
        int rows = 0;
    };
    Shown show(reports::SalesByItemOptions o)
    {
        reports::ShowSalesByItemReport(o);
        const report::ViewerControl& viewer = shown();
        return {viewer.pageCount(), int(viewer.reportSource()->data().size())};
    }
};

// The floor's statement read bare under the planner settings the report
// reads under, so both get the same plan.
int runBareAsReport(db::Connection& c, const db::BoundStatement& statement)
{
    const QStringList settings = reports::reportReadSettings(c.dialect());
    if (settings.isEmpty())
        return runBare(c, statement);
    db::Transaction tx(c);
    for (const QString& setting : settings)
        c.execDirect(u"SET LOCAL "_s + setting);
    const int rows = runBare(c, statement);
    tx.commit();
    return rows;
}

// The bare statement over periods of growing length up to `last`: its time
// grows with the period's rows, not with the years of history before it.
void byPeriod(db::Connection& c, const QDate& last, int runs)
{
    for (int days : {7, 28, 84, 365}) {
        const db::BoundStatement statement = reports::salesByItemStatement(c.dialect(), Program::period(last, days), false);
        runBareAsReport(c, statement);
        std::vector<double> times;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            rows = runBareAsReport(c, statement);
            times.push_back(seconds(t));
        }
        out << QStringLiteral("%1 days: bare statement %2 s, %3 rows (%4 microseconds a row)")
                   .arg(days, 3)
                   .arg(median(times), 7, 'f', 3)
                   .arg(rows)
                   .arg(median(times) * 1e6 / std::max(1, rows), 0, 'f', 1)
            << Qt::endl;
    }
}

QDate lastInvoiceDate(db::Connection& c)
{
    return db::toDate(db::scalar(c, u"SELECT MAX(InvoiceDate) FROM Invoice"_s));
}

// The days up to the last invoice that give at least `pages` pages, found
// from a short period's pages per day and checked on the report itself.
int daysFor(Program& program, const QDate& last, int pages)
{
    const int sample = 14;
    const Program::Shown s = program.show(Program::period(last, sample));
    program.close();
    const double perDay = std::max(0.01, double(s.pages) / sample);
    int days = std::max(1, int(std::ceil(pages / perDay * 1.03)));
    for (;;) {
        const Program::Shown check = program.show(Program::period(last, days));
        program.close();
        if (check.pages >= pages)
            return days;
        days = int(std::ceil(days * 1.1 * pages / std::max(1, check.pages)));
    }
}

// In a fresh process: the report over `days` days, shown and written to PDF
// once, after a short one has warmed the fonts. Prints
// "MEMORY pages rows before shown peak whole" (MiB; the peak since the
// report started, and the process's whole peak).
int memoryChild(db::Connection& c, int days)
{
    Program program;
    const QDate last = lastInvoiceDate(c);
    QTemporaryDir dir;
    program.show(Program::period(last, 2));
    program.exportPdf(dir.filePath(u"warm.pdf"_s));
    program.close();

    const double before = statusMiB("VmRSS");
    const double peakBefore = statusMiB("VmHWM");
    resetPeak();
    const Program::Shown s = program.show(Program::period(last, days));
    const double shown = statusMiB("VmRSS");
    program.exportPdf(dir.filePath(u"report.pdf"_s));
    const double peak = std::max(statusMiB("VmHWM"), statusMiB("VmRSS"));
    out << "MEMORY " << s.pages << ' ' << s.rows << ' ' << before << ' ' << shown << ' ' << peak << ' '
        << std::max(peak, peakBefore) << Qt::endl;
    return 0;
}

struct Memory {
    int pages = 0, rows = 0;
    double before = 0, shown = 0, peak = 0, whole = 0;
    double rowsHeld() const { return shown - before; }
    double aboveRows() const { return peak - rowsHeld(); }
};

Memory measureInChild(const QString& target, int days)
{
    const std::vector<double> f = bench::freshProcessFigures({u"--memory-child"_s, QString::number(days), target}, u"MEMORY"_s);
    if (f.size() != 6)
        throw db::Error(u"The memory measurement printed %1 figures."_s.arg(f.size()));
    return {int(f[0]), int(f[1]), f[2], f[3], f[4], f[5]};
}

// One timed round in this process, fresh: (a) the bare statement over
// `days` days, "ROUND seconds processor rows".
int floorRound(db::Connection& c, int days)
{
    const db::BoundStatement statement = reports::salesByItemStatement(c.dialect(), Program::period(lastInvoiceDate(c), days), false);
    const double cpu = bench::cpuSeconds();
    QElapsedTimer t;
    t.start();
    const int rows = runBareAsReport(c, statement);
    const double elapsed = seconds(t);
    out << "ROUND " << elapsed << ' ' << bench::cpuSeconds() - cpu << ' ' << rows << Qt::endl;
    return 0;
}

// One timed round in this process, fresh: (b) the report over `days` days
// shown in the program's main window, then every page to `pdf`: "ROUND
// shown-seconds pdf-seconds pdf-processor all-seconds all-processor pages
// rows pdf-bytes".
int reportRound(db::Connection& c, int days, const QString& pdf)
{
    Program program;
    QApplication::processEvents();
    const reports::SalesByItemOptions options = Program::period(lastInvoiceDate(c), days);
    QElapsedTimer t;
    t.start();
    const double cpu = bench::cpuSeconds();
    const Program::Shown shown = program.show(options);
    const double query = seconds(t);
    QElapsedTimer w;
    w.start();
    const double pdfStart = bench::cpuSeconds();
    program.exportPdf(pdf);
    const double pdfTime = seconds(w), pdfCpu = bench::cpuSeconds() - pdfStart;
    const double total = seconds(t), totalCpu = bench::cpuSeconds() - cpu;
    out << "ROUND " << query << ' ' << pdfTime << ' ' << pdfCpu << ' ' << total << ' ' << totalCpu << ' ' << shown.pages
        << ' ' << shown.rows << ' ' << QFileInfo(pdf).size() << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption pages(u"pages"_s, u"Pages the timed report reaches at least."_s, u"N"_s, u"1000"_s);
    const QCommandLineOption sql(u"sql"_s, u"Print the report's statement and stop."_s);
    const QCommandLineOption keepPdf(u"pdf"_s, u"Keep the last timed PDF as FILE."_s, u"FILE"_s);
    const QCommandLineOption child(u"memory-child"_s, u"(internal) One memory measurement over DAYS days."_s, u"DAYS"_s);
    const QCommandLineOption round(u"round"_s, u"(internal) One timed round of KIND (floor, report)."_s, u"KIND"_s);
    const QCommandLineOption roundDays(u"round-days"_s, u"(internal) The timed round's period in days."_s, u"DAYS"_s);
    // A failure is an "Error", not a database error: the report may also
    // fail to show or to be written.
    return bench::runOnWindows(argc, argv, "3", {pages, sql, child, keepPdf, round, roundDays}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        if (generated.isSet(child))
            return memoryChild(c, generated.value(child).toInt());
        if (generated.isSet(round)) {
            const int days = generated.value(roundDays).toInt();
            if (generated.value(round) == u"floor"_s)
                return floorRound(c, days);
            QTemporaryDir dir;
            return reportRound(c, days, generated.isSet(keepPdf) ? generated.value(keepPdf) : dir.filePath(u"report.pdf"_s));
        }
        const QDate last = lastInvoiceDate(c);
        if (generated.isSet(sql)) {
            const db::BoundStatement s = reports::salesByItemStatement(c.dialect(), Program::period(last, 30), false);
            out << s.sql << ";\n";
            return 0;
        }

        byPeriod(c, last, generated.runs());
        Program program;
        const int wanted = std::max(1, generated.value(pages).toInt());
        const int days = daysFor(program, last, wanted);
        const reports::SalesByItemOptions options = Program::period(last, days);
        out << QStringLiteral("ShowSalesByItemReport from %1 to %2 (%3 days)")
                   .arg(options.fromDate.toString(Qt::ISODate), options.toDate.toString(Qt::ISODate))
                   .arg(days)
            << Qt::endl;

        // Each round's floor and report in fresh processes of their own,
        // in turns: neither always runs on what the other left in the
        // system's caches.
        const QStringList common = {u"--round-days"_s, QString::number(days), generated.target()};
        QStringList reportArguments = QStringList{u"--round"_s, u"report"_s} + common;
        if (generated.isSet(keepPdf))
            reportArguments = QStringList{u"--pdf"_s, generated.value(keepPdf)} + reportArguments;
        Program::Shown shown;
        std::vector<double> bare, query, pdfTimes, total, bareCpu, totalCpu, pdfCpu;
        int rows = 0;
        qint64 pdfBytes = 0;
        for (int r = 0, n = generated.runs(); r < n; ++r)
            bench::alternating(
                r,
                [&] {
                    const std::vector<double> f = bench::freshProcessFigures(reportArguments, u"ROUND"_s);
                    query.push_back(f.at(0));
                    pdfTimes.push_back(f.at(1));
                    pdfCpu.push_back(f.at(2));
                    total.push_back(f.at(3));
                    totalCpu.push_back(f.at(4));
                    shown = {int(f.at(5)), int(f.at(6))};
                    pdfBytes = qint64(f.at(7));
                },
                [&] {
                    const std::vector<double> f =
                        bench::freshProcessFigures(QStringList{u"--round"_s, u"floor"_s} + common, u"ROUND"_s);
                    bare.push_back(f.at(0));
                    bareCpu.push_back(f.at(1));
                    rows = int(f.at(2));
                });
        const double a = median(bare), b = median(total);
        out << QStringLiteral("pages %1, rows %2 (the bare statement read %3)").arg(shown.pages).arg(shown.rows).arg(rows) << Qt::endl;
        out << QStringLiteral("(a) bare statement            %1 s").arg(a, 8, 'f', 3) << Qt::endl;
        out << QStringLiteral("(b) report shown              %1 s").arg(median(query), 8, 'f', 3) << Qt::endl;
        out << QStringLiteral("    every page to PDF         %1 s  (%2 KiB, %3 bytes a page)")
                   .arg(median(pdfTimes), 8, 'f', 3)
                   .arg(pdfBytes / 1024)
                   .arg(pdfBytes / std::max(1, shown.pages))
            << Qt::endl;
        out << QStringLiteral("(b) in all                    %1 s").arg(b, 8, 'f', 3) << Qt::endl;
        out << QStringLiteral("(b) / (a)   %1  (goal: at most 2); the report shown alone / (a)   %2")
                   .arg(b / a, 0, 'f', 2)
                   .arg(median(query) / a, 0, 'f', 2)
            << Qt::endl;
        out << QStringLiteral("this process's processor time: (a) %1 s, (b) %2 s of which the PDF %3 s; (b) / (a) %4 "
                              "(the database server's is not in it)")
                   .arg(median(bareCpu), 0, 'f', 3)
                   .arg(median(totalCpu), 0, 'f', 3)
                   .arg(median(pdfCpu), 0, 'f', 3)
                   .arg(median(totalCpu) / median(bareCpu), 0, 'f', 2)
            << Qt::endl;

        // Memory, each size in a process of its own.
        const double perPage = double(days) / std::max(1, shown.pages);
        std::vector<Memory> measured;
        for (int size : {wanted / 4, wanted}) {
            const Memory m = measureInChild(generated.target(), std::max(1, int(std::lround(size * perPage))));
            measured.push_back(m);
            out << QStringLiteral("%1 pages (%2 rows): peak %3 MiB; before the report %4 MiB, its rows held %5 MiB, "
                                  "the peak above those rows %6 MiB (the PDF's pages added %7 MiB)")
                       .arg(m.pages)
                       .arg(m.rows)
                       .arg(m.peak, 0, 'f', 1)
                       .arg(m.before, 0, 'f', 1)
                       .arg(m.rowsHeld(), 0, 'f', 1)
                       .arg(m.aboveRows(), 0, 'f', 1)
                       .arg(m.peak - m.shown, 0, 'f', 1)
                << Qt::endl;
            out << QStringLiteral("  the process's whole peak resident memory %1 MiB (goal: at most 150 MiB)")
                       .arg(m.whole, 0, 'f', 1)
                << Qt::endl;
        }
        const double growth = measured[1].aboveRows() / measured[0].aboveRows() - 1;
        out << QStringLiteral("held above the rows grows %1 % from %2 to %3 pages (goal: within 10 %)")
                   .arg(growth * 100, 0, 'f', 1)
                   .arg(measured[0].pages)
                   .arg(measured[1].pages)
            << Qt::endl;
        return 0;
    }, "Error");
}
