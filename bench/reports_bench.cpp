// selvage-bench-reports: times the sales by item report over a period of at
// least a thousand pages on a generated business, against its floor, and
// measures how much memory a long report holds; or times another long
// report of customers' names over as many pages, shown and written to PDF.
//
//   selvage-bench-reports [--scale F] [--runs N] [--pages N] [--report R] [--fresh] [--sql] [TARGET]
//     TARGET     a connection text or the path of a SQLite file (default:
//                selvage-bench.db in the temporary folder); a database
//                without documents is filled by the generator first
//     --scale F  the generated business's size (1 = 100,000 orders)
//     --runs N   timed rounds (default 3); medians are compared
//     --pages N  the pages the timed report reaches at least (default 1000)
//     --report R the report timed: sales-by-item (default), or
//                sales-by-customer-detail (each invoice's lines under its
//                customer's name), timed shown and written to PDF only: the
//                floor, the bare statement and the memory are sales by
//                item's
//     --fresh    empty the database and generate again
//     --sql      print the report's statement (for EXPLAIN) and stop
//     --pdf FILE keep the last timed PDF as FILE (to compare its text)
//     --scripts  with sales-by-customer-detail: time it in turn on the
//                business as generated and on a copy of it (a SQLite
//                target's, made once beside it) whose invoices name each
//                customer after a word of one of sixteen scripts, and give
//                each one's largest resident memory too: what a report
//                that meets script fonts costs beside one that does not;
//                and on each, (c) the floor of what its scripts add to the
//                PDF (below)
//
// (a) the floor, written here apart from the program: the least statement
// that gives the report's rows (the period's invoiced lines with the
// columns the layout prints, in its order), run bare and its rows kept,
// then shown as plainly as rows are (PlainPreview.h): a plain table the
// size of the viewer's page area, painted;
// (b) ShowSalesByItemReport itself, as the clerk waits for it: from the
// call its dialog's OK makes to the viewer's first page painted and the
// event loop free (its query, the rows bound to the layout, the pages found,
// the first laid out and painted). The goal: (b) within twice (a). Then,
// timed apart, the viewer's export of every page to a PDF file, a page at a
// time. Each round runs (a) and (b) each in a fresh process of this
// program, as the clerk asks for the report: nothing of the report read,
// laid out or drawn before (the main window opened, as the program's is).
// Before them, the program's own statement run bare over 7, 28, 84 and 365
// days, whose time must grow with the period, not with the years before it.
//
// (c), with --scripts: what the text layout alone costs for the lines the
// program sets by it (the rest of a line is the font's glyphs side by side,
// as in plain names), written here apart from the program: each such line
// of the report's pages, once in each font and size it is printed in, laid
// out by Qt's text layout bare and its glyph runs taken (what a writer
// draws), on a thread of its own as the PDF writer's, which loads the fonts
// for itself. Its time on the copy in sixteen scripts less its time on the
// business as generated is the least the scripts can add to the PDF.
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
#include "PlainPreview.h"
#include "ProcessMemory.h"
#include "ReportProgram.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/report/PagedReport.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/ViewerControl.h"
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using bench::median;
using bench::out;
using bench::runBare;
using bench::resetPeak;
using bench::seconds;
using bench::statusMiB;

namespace {

// The reports the bench times, by the name --report gives.
enum class Timed { SalesByItem, SalesByCustomerDetail };
struct TimedReport {
    QString name;
    Timed report;
    const char* procedure;
};
const QList<TimedReport> TimedReports = {{u"sales-by-item"_s, Timed::SalesByItem, "ShowSalesByItemReport"},
                                         {u"sales-by-customer-detail"_s, Timed::SalesByCustomerDetail,
                                          "ShowSalesByCustomerDetailReport"}};

// The report over a period of the generated business, shown in the viewer.
class Program : public bench::ReportProgram {
public:
    explicit Program(Timed report) : m_report(report) {}

    // The report's options for the `days` days up to `last`.
    static reports::SalesByItemOptions period(const QDate& last, int days)
    {
        reports::SalesByItemOptions o;
        o.fromDate = last.addDays(1 - days);
        o.toDate = last;
        return o;
    }

    // (b): the procedure into the viewer (then exportPdf() for the PDF),
    // over the period of `o`.
    struct Shown {
        int pages = 0;
        int rows = 0;
    };
    Shown show(reports::SalesByItemOptions o)
    {
        if (m_report == Timed::SalesByCustomerDetail) {
            reports::SalesByCustomerDetailOptions detail;
            detail.fromDate = o.fromDate;
            detail.toDate = o.toDate;
            reports::ShowSalesByCustomerDetailReport(detail);
        } else {
            reports::ShowSalesByItemReport(o);
        }
        const report::ViewerControl& viewer = shown();
        return {viewer.pageCount(), int(viewer.reportSource()->data().size())};
    }

private:
    Timed m_report;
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
    Program program(Timed::SalesByItem);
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

// The floor's statement: the invoiced lines of the period, each with its
// invoice, order, item and the figures the layout prints, ordered as the
// report lists them (by the item's name folded to lower case, then date,
// invoice and line). Written apart from the program's, so that a statement
// of the program that does more than the report needs shows against it.
db::BoundStatement floorStatement(const db::Dialect& d, const QDate& from, const QDate& to)
{
    const QString folded = d.isPostgres() ? u"LOWER(ShipmentItems.ItemName) COLLATE \"C\""_s : u"LOWER(ShipmentItems.ItemName)"_s;
    return {u"SELECT Invoice.Customer, Orders.BillToState, Invoice.ID, Invoice.InvoiceDate, Invoice.OrderID, "
            "Orders.OrderNumber, OrderItems.Quantity, ShipmentItems.Qty, OrderItems.PriceEach, "
            "ShipmentItems.Qty * OrderItems.PriceEach, OrderItems.CostEach, ShipmentItems.Qty * OrderItems.CostEach, "
            "ShipmentItems.ItemName, Item.Description, Item.Vendor "
            "FROM Invoice JOIN Orders ON Orders.ID = Invoice.OrderID "
            "JOIN ShipmentItems ON ShipmentItems.ShipmentID = Invoice.Shipment AND ShipmentItems.OrderID = Invoice.OrderID "
            "JOIN OrderItems ON OrderItems.OrderID = ShipmentItems.OrderID AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem "
            "LEFT JOIN Item ON Item.ID = ShipmentItems.Item "
            "WHERE Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ? ORDER BY "_s
                + folded + u", Invoice.InvoiceDate, Invoice.ID, OrderItems.ItemNumber"_s,
            {from, to}};
}

// One timed round in this process, fresh: (a) over `days` days, its rows
// shown in a table `area` large: "ROUND seconds processor rows".
int floorRound(db::Connection& c, int days, QSize area)
{
    const reports::SalesByItemOptions o = Program::period(lastInvoiceDate(c), days);
    // The planner settings the program's reports read under, for the same plans.
    const QStringList settings = {u"random_page_cost = 1.1"_s, u"work_mem = '64MB'"_s};
    bench::PlainPreview preview;
    int rows = 0;
    double cpu = 0;
    const double elapsed = preview.answered(c, {floorStatement(c.dialect(), o.fromDate, o.toDate)}, settings, area, &rows, &cpu);
    out << "ROUND " << elapsed << ' ' << cpu << ' ' << rows << Qt::endl;
    return elapsed < 0 ? 1 : 0;
}

// A word in each of sixteen scripts a business's names meet: Latin with
// its accents, Greek, Cyrillic, Hebrew, Arabic (lam-alef), Persian (a
// non-joiner), Devanagari, Bengali, Tamil, Gujarati, Thai (its sara am),
// Chinese, Japanese, Korean, Syriac, and an emoji with a skin tone.
const QStringList ScriptWords = {u"Łódź"_s, u"Ύφασμα"_s, u"Ткани"_s, u"בדים"_s, u"أقمشة السلام"_s, u"پارچه\u200Cفروشی"_s,
                                 u"कपड़ा"_s, u"কাপড়"_s, u"துணி"_s, u"કાપડ"_s, u"ผ้า จำกัด"_s, u"布料"_s, u"生地"_s, u"원단"_s,
                                 u"ܙܒܢܐ"_s, u"\U0001F9F5\U0001F44D\U0001F3FD"_s};

// The copy of the SQLite business `c` holds (`target`) whose invoices name
// each customer after a word of one of the sixteen scripts, the same for
// all the customer's invoices: made beside it once, answered by its path.
QString scriptsCopy(db::Connection& c, const QString& target)
{
    if (c.dialect().isPostgres())
        throw bench::SetUpError{u"--scripts copies a SQLite file; give one as the target."_s};
    const QFileInfo plain(target);
    const QString copy = plain.dir().filePath(plain.completeBaseName() + u"-scripts.db"_s);
    if (QFileInfo(copy).exists() && QFileInfo(copy).lastModified() >= plain.lastModified())
        return copy;
    QFile::remove(copy);
    db::exec(c, u"VACUUM INTO ?"_s, {copy});
    db::exec(c, u"ATTACH DATABASE ? AS scripts"_s, {copy});
    // One statement: each row's word chosen by its name as it was.
    QString words = u"CASE (unicode(Customer) + length(Customer)) % %1"_s.arg(ScriptWords.size());
    QVariantList values;
    for (int k = 0; k < int(ScriptWords.size()); ++k) {
        words += u" WHEN %1 THEN ?"_s.arg(k);
        values << ScriptWords[k];
    }
    db::exec(c, db::BoundStatement{u"UPDATE scripts.Invoice SET Customer = "_s + words + u" END || ' ' || Customer"_s, values});
    db::exec(c, u"DETACH DATABASE scripts"_s);
    return copy;
}

// One timed round in this process, fresh: (b) `report` over `days` days
// shown in the program's main window, then every page to `pdf`: "ROUND
// shown-seconds shown-processor pdf-seconds pdf-processor pages rows
// pdf-bytes peak-MiB".
int reportRound(db::Connection& c, Timed report, int days, const QString& pdf)
{
    Program program(report);
    const reports::SalesByItemOptions options = Program::period(lastInvoiceDate(c), days);
    Program::Shown shown;
    double cpu = 0;
    const double answered = Program::answered([&] { shown = program.show(options); }, &cpu);
    QElapsedTimer w;
    w.start();
    const double pdfStart = bench::cpuSeconds();
    program.exportPdf(pdf);
    const double pdfTime = seconds(w), pdfCpu = bench::cpuSeconds() - pdfStart;
    out << "ROUND " << answered << ' ' << cpu << ' ' << pdfTime << ' ' << pdfCpu << ' ' << shown.pages << ' ' << shown.rows
        << ' ' << QFileInfo(pdf).size() << ' ' << std::max(statusMiB("VmHWM"), statusMiB("VmRSS")) << Qt::endl;
    return 0;
}

// The letters the installed fonts have together, as fontconfig (where Qt
// looks for the fonts it falls back to) knows them.
class InstalledLetters {
public:
    InstalledLetters() : m_all(FcCharSetCreate())
    {
        FcPattern* any = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        if (FcFontSet* fonts = FcFontList(nullptr, any, objects)) {
            for (int i = 0; i < fonts->nfont; ++i)
                if (FcCharSet* chars = nullptr; FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch)
                    FcCharSetMerge(m_all, chars, nullptr);
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(any);
    }
    ~InstalledLetters() { FcCharSetDestroy(m_all); }
    InstalledLetters(const InstalledLetters&) = delete;
    InstalledLetters& operator=(const InstalledLetters&) = delete;

    // Whether a letter of `text` (not a blank, sign or mark) is one no installed font has.
    bool lackedIn(const QString& text) const
    {
        for (const char32_t c : text.toUcs4()) {
            const QChar::Script script = QChar::script(c);
            if (script != QChar::Script_Common && script != QChar::Script_Inherited && !FcCharSetHasChar(m_all, FcChar32(c)))
                return true;
        }
        return false;
    }

private:
    FcCharSet* m_all;
};

// One timed round in this process, fresh: (c) on the report over `days`
// days: "ROUND seconds processor lines runs". A line with a letter no
// installed font has is set in the report's font alone, as the program sets
// such a letter (its box), so that Qt does not first load every font there
// is to look for one.
int layoutFloorRound(db::Connection& c, int days)
{
    Program program(Timed::SalesByCustomerDetail);
    program.show(Program::period(lastInvoiceDate(c), days));
    const report::PagedReport& pages = *Program::shown().pages();
    const InstalledLetters installed;
    struct Line {
        report::ResolvedFont font;
        QString text;
        bool alone;
    };
    std::vector<Line> lines;
    QSet<QString> seen;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const report::Page page = pages.page(i);
        for (const report::PageItem& item : page.items) {
            const auto* t = std::get_if<report::TextItem>(&item);
            for (int k = 0; t && k < t->lineCount(); ++k) {
                const report::ResolvedFont& f = t->font();
                const QString& text = t->line(k);
                const QString key = u"%1|%2|%3|%4|"_s.arg(f.family).arg(f.size).arg(f.bold).arg(f.italic) + text;
                if (report::TextMetrics::needsShaping(text) && !seen.contains(key)) {
                    seen.insert(key);
                    lines.push_back({f, text, installed.lackedIn(text)});
                }
            }
        }
    }
    double elapsed = 0, cpu = 0;
    qsizetype runs = 0;
    std::thread([&] {
        QElapsedTimer w;
        w.start();
        const double start = bench::cpuSeconds();
        QImage points(1, 1, QImage::Format_ARGB32); // a device whose units are points
        points.setDotsPerMeterX(qRound(72.0 / 0.0254));
        points.setDotsPerMeterY(qRound(72.0 / 0.0254));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        for (const Line& l : lines) {
            QFont font = report::TextMetrics::qfont(l.font);
            if (l.alone)
                font.setStyleStrategy(QFont::NoFontMerging);
            QTextLayout layout(l.text, font, &points);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e9);
            layout.endLayout();
            runs += line.glyphRuns().size();
        }
        elapsed = seconds(w);
        cpu = bench::cpuSeconds() - start;
    }).join();
    out << "ROUND " << elapsed << ' ' << cpu << ' ' << lines.size() << ' ' << runs << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption pages(u"pages"_s, u"Pages the timed report reaches at least."_s, u"N"_s, u"1000"_s);
    const QCommandLineOption reportOption(u"report"_s, u"The report timed: sales-by-item or sales-by-customer-detail."_s,
                                          u"R"_s, TimedReports.front().name);
    const QCommandLineOption sql(u"sql"_s, u"Print the report's statement and stop."_s);
    const QCommandLineOption keepPdf(u"pdf"_s, u"Keep the last timed PDF as FILE."_s, u"FILE"_s);
    const QCommandLineOption scripts(u"scripts"_s, u"Time sales-by-customer-detail also on a copy with names in sixteen scripts."_s);
    const QCommandLineOption child(u"memory-child"_s, u"(internal) One memory measurement over DAYS days."_s, u"DAYS"_s);
    const QCommandLineOption round(u"round"_s, u"(internal) One timed round of KIND (floor, report, layout-floor)."_s, u"KIND"_s);
    const QCommandLineOption roundDays(u"round-days"_s, u"(internal) The timed round's period in days."_s, u"DAYS"_s);
    const QCommandLineOption areaOption(u"area"_s, u"(internal) The floor's table, W,H as the viewer's page area."_s, u"SIZE"_s);
    // A failure is an "Error", not a database error: the report may also
    // fail to show or to be written.
    return bench::runOnWindows(argc, argv, "3", {pages, reportOption, sql, child, keepPdf, round, roundDays, areaOption, scripts}, [&](const bench::GeneratedBench& generated, db::Connection& c) {
        const auto named = std::find_if(TimedReports.begin(), TimedReports.end(),
                                        [&](const TimedReport& r) { return r.name == generated.value(reportOption); });
        if (named == TimedReports.end())
            throw bench::SetUpError{u"No report is named %1."_s.arg(generated.value(reportOption))};
        const Timed timed = named->report;
        const bool withFloor = timed == Timed::SalesByItem;
        if (generated.isSet(child))
            return memoryChild(c, generated.value(child).toInt());
        if (generated.isSet(round)) {
            const int days = generated.value(roundDays).toInt();
            if (generated.value(round) == u"floor"_s) {
                const QStringList size = generated.value(areaOption).split(u',');
                return floorRound(c, days, QSize(size.value(0).toInt(), size.value(1).toInt()));
            }
            if (generated.value(round) == u"layout-floor"_s)
                return layoutFloorRound(c, days);
            QTemporaryDir dir;
            return reportRound(c, timed, days, generated.isSet(keepPdf) ? generated.value(keepPdf) : dir.filePath(u"report.pdf"_s));
        }
        const QDate last = lastInvoiceDate(c);
        if (generated.isSet(sql)) {
            const db::BoundStatement s = reports::salesByItemStatement(c.dialect(), Program::period(last, 30), false);
            out << s.sql << ";\n";
            return 0;
        }

        if (withFloor)
            byPeriod(c, last, generated.runs());
        Program program(timed);
        const int wanted = std::max(1, generated.value(pages).toInt());
        const int days = daysFor(program, last, wanted);
        const reports::SalesByItemOptions options = Program::period(last, days);
        out << QStringLiteral("%1 from %2 to %3 (%4 days)")
                   .arg(QLatin1String(named->procedure), options.fromDate.toString(Qt::ISODate), options.toDate.toString(Qt::ISODate))
                   .arg(days)
            << Qt::endl;

        // The viewer's page area, where the floor shows its rows.
        QSize area;
        if (withFloor) {
            program.show(options);
            area = Program::pageArea();
            program.close();
        }

        // Each round's floor and report in fresh processes of their own,
        // in turns: neither always runs on what the other left in the
        // system's caches. With --scripts, the report on the business as
        // generated and on its copy in sixteen scripts likewise.
        const QString scriptsTarget = generated.isSet(scripts) ? scriptsCopy(c, generated.target()) : QString();
        if (!scriptsTarget.isEmpty() && withFloor)
            throw bench::SetUpError{u"--scripts times sales-by-customer-detail."_s};
        const auto reportArgumentsOn = [&](const QString& target) {
            QStringList arguments{u"--round"_s, u"report"_s, u"--report"_s, named->name, u"--round-days"_s, QString::number(days), target};
            if (generated.isSet(keepPdf))
                arguments = QStringList{u"--pdf"_s, generated.value(keepPdf)} + arguments;
            return arguments;
        };
        const QStringList floorArguments = {u"--round"_s,       u"floor"_s, u"--area"_s, u"%1,%2"_s.arg(area.width()).arg(area.height()),
                                            u"--report"_s,      named->name, u"--round-days"_s, QString::number(days),
                                            generated.target()};
        const auto layoutFloorArgumentsOn = [&](const QString& target) {
            return QStringList{u"--round"_s, u"layout-floor"_s, u"--report"_s, named->name, u"--round-days"_s, QString::number(days), target};
        };
        // The report's figures on one business, round by round.
        struct Timings {
            QString target;
            Program::Shown shown;
            std::vector<double> answered, answeredCpu, pdfTimes, pdfCpu, peak, layoutFloor;
            qint64 pdfBytes = 0;
            int layoutLines = 0;
            void timeLayoutFloor(const QStringList& arguments)
            {
                const std::vector<double> f = bench::freshProcessFigures(arguments, u"ROUND"_s);
                layoutFloor.push_back(f.at(0));
                layoutLines = int(f.at(2));
            }
            void timeRound(const QStringList& arguments)
            {
                const std::vector<double> f = bench::freshProcessFigures(arguments, u"ROUND"_s);
                answered.push_back(f.at(0));
                answeredCpu.push_back(f.at(1));
                pdfTimes.push_back(f.at(2));
                pdfCpu.push_back(f.at(3));
                shown = {int(f.at(4)), int(f.at(5))};
                pdfBytes = qint64(f.at(6));
                peak.push_back(f.at(7));
            }
            QString round() const
            {
                return QStringLiteral("(b) %1 s  PDF %2 s  peak %3 MiB").arg(answered.back(), 0, 'f', 3).arg(pdfTimes.back(), 0, 'f', 3).arg(peak.back(), 0, 'f', 1)
                    + (layoutFloor.empty() ? QString() : QStringLiteral("  (c) %1 s").arg(layoutFloor.back(), 0, 'f', 3));
            }
            void summary(const QString& what) const
            {
                out << QStringLiteral("%1: pages %2, rows %3").arg(what).arg(shown.pages).arg(shown.rows) << Qt::endl;
                out << QStringLiteral("(b) report shown, first page painted     %1 s").arg(median(answered), 8, 'f', 3) << Qt::endl;
                out << QStringLiteral("    then every page to PDF               %1 s  (%2 KiB, %3 bytes a page)")
                           .arg(median(pdfTimes), 8, 'f', 3)
                           .arg(pdfBytes / 1024)
                           .arg(pdfBytes / std::max(1, shown.pages))
                    << Qt::endl;
                out << QStringLiteral("    the process's largest resident memory %1 MiB").arg(median(peak), 0, 'f', 1) << Qt::endl;
            }
        };
        Timings report{generated.target()}, inScripts{scriptsTarget};
        std::vector<double> floor, floorCpu;
        int rows = 0;
        for (int r = 0, n = generated.runs(); r < n; ++r) {
            const QString load = bench::loadAverage();
            const auto reportTimed = [&] { report.timeRound(reportArgumentsOn(report.target)); };
            if (!withFloor && scriptsTarget.isEmpty()) {
                reportTimed();
                out << QStringLiteral("round %1: %2   (load %3)").arg(r + 1).arg(report.round(), load) << Qt::endl;
                continue;
            }
            if (!withFloor) {
                bench::alternating(r, reportTimed, [&] { inScripts.timeRound(reportArgumentsOn(inScripts.target)); });
                bench::alternating(r, [&] { report.timeLayoutFloor(layoutFloorArgumentsOn(report.target)); },
                                   [&] { inScripts.timeLayoutFloor(layoutFloorArgumentsOn(inScripts.target)); });
                out << QStringLiteral("round %1: as generated %2; in sixteen scripts %3   (load %4)")
                           .arg(r + 1)
                           .arg(report.round(), inScripts.round(), load)
                    << Qt::endl;
                continue;
            }
            bench::alternating(r, reportTimed, [&] {
                const std::vector<double> f = bench::freshProcessFigures(floorArguments, u"ROUND"_s);
                floor.push_back(f.at(0));
                floorCpu.push_back(f.at(1));
                rows = int(f.at(2));
            });
            out << QStringLiteral("round %1: (a) %2 s  %3   (load %4)").arg(r + 1).arg(floor.back(), 0, 'f', 3).arg(report.round(), load) << Qt::endl;
        }
        const Program::Shown& shown = report.shown;
        const std::vector<double>& answered = report.answered;
        if (withFloor) {
            out << QStringLiteral("pages %1, rows %2 (the floor read %3%4)")
                       .arg(shown.pages)
                       .arg(shown.rows)
                       .arg(rows)
                       .arg(rows == shown.rows ? QString() : u": NOT THE REPORT'S ROWS, a fault of the floor"_s)
                << Qt::endl;
            out << QStringLiteral("(a) floor: least statement, plain table  %1 s").arg(median(floor), 8, 'f', 3) << Qt::endl;
        }
        report.summary(u"the business as generated"_s);
        if (!withFloor) {
            out << QStringLiteral("the window thread's processor time: (b) %1 s; the PDF's %2 s")
                       .arg(median(report.answeredCpu), 0, 'f', 3)
                       .arg(median(report.pdfCpu), 0, 'f', 3)
                << Qt::endl;
            if (scriptsTarget.isEmpty())
                return 0;
            inScripts.summary(u"its customers in sixteen scripts"_s);
            out << QStringLiteral("the window thread's processor time: (b) %1 s; the PDF's %2 s")
                       .arg(median(inScripts.answeredCpu), 0, 'f', 3)
                       .arg(median(inScripts.pdfCpu), 0, 'f', 3)
                << Qt::endl;
            out << QStringLiteral("in sixteen scripts beside as generated: shown %1 times, PDF %2 times, %3 MiB more at the peak "
                                  "(goal: within 1.2 times and 30 MiB)")
                       .arg(median(inScripts.answered) / median(report.answered), 0, 'f', 2)
                       .arg(median(inScripts.pdfTimes) / median(report.pdfTimes), 0, 'f', 2)
                       .arg(median(inScripts.peak) - median(report.peak), 0, 'f', 1)
                << Qt::endl;
            const double added = median(inScripts.pdfTimes) - median(report.pdfTimes);
            const double addedFloor = median(inScripts.layoutFloor) - median(report.layoutFloor);
            out << QStringLiteral("(c) the lines the text layout sets, laid out bare: %1 s as generated (%2 lines), %3 s in sixteen "
                                  "scripts (%4 lines)")
                       .arg(median(report.layoutFloor), 0, 'f', 3)
                       .arg(report.layoutLines)
                       .arg(median(inScripts.layoutFloor), 0, 'f', 3)
                       .arg(inScripts.layoutLines)
                << Qt::endl;
            out << QStringLiteral("the scripts add %1 s to the PDF, %2 times what they add to (c), %3 s")
                       .arg(added, 0, 'f', 3)
                       .arg(added / addedFloor, 0, 'f', 2)
                       .arg(addedFloor, 0, 'f', 3)
                << Qt::endl;
            return 0;
        }
        const double a = median(floor), b = median(answered);
        out << QStringLiteral("(b) / (a)   %1  (goal: at most 2)%2")
                   .arg(b / a, 0, 'f', 2)
                   .arg(bench::slowerFloorNote(answered, floor))
            << Qt::endl;
        out << QStringLiteral("the window thread's processor time: (a) %1 s, (b) %2 s, (b) / (a) %3; the PDF's %4 s "
                              "(the database server's is not in it)")
                   .arg(median(floorCpu), 0, 'f', 3)
                   .arg(median(report.answeredCpu), 0, 'f', 3)
                   .arg(median(report.answeredCpu) / median(floorCpu), 0, 'f', 2)
                   .arg(median(report.pdfCpu), 0, 'f', 3)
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
