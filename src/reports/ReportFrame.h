#pragma once

#include "platform/report/DataTable.h"
#include "platform/report/Report.h"
#include "reports/Catalogue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Dialect;
}

namespace ui {
class WaitCursor;
}

namespace reports {

// Writes a field-definition file describing the fields a report binds from
// its live rows (name and kind, one line each, in the record layout's order
// and spelling whatever the engine calls the columns) into fieldDefFolder(),
// for whoever designs the layout. A trailing blank of the name is dropped; a
// failure is not noticed.
void writeFieldDefFile(const report::Report& report, const QString& fileName);

// Where the server sorts a report's rows: in memory as a whole, or in runs
// of its default working memory merged (faster for tens of thousands of
// wide rows, whose sort as a whole leaves the processor's caches).
enum class ReportSort { InMemory, InRuns };

// The planner settings a report's statement is read under on PostgreSQL
// (none on SQLite), each "name = value".
QStringList reportReadSettings(const db::Dialect& d, ReportSort sort = ReportSort::InMemory);

// The steps every report procedure runs, with the options its catalogue
// entry gives it. A procedure is one call of run() holding its own steps:
//
//   ReportFrame("ShowVendorPurchasesReport").run([&](ReportFrame& f) {
//       f.clampStart(fromDate);                       // only when flagged
//       auto r = f.open(sql, {from, to});             // query, new layout, binding, company header
//       r->setText("txtPeriod", fromDate + " - " + toDate);
//       r->suppressSection("Section10", detail == 0);
//       f.output(std::move(r));                       // hidden costs, then viewer or printer
//   });
//
// run() tests the permission first (flag P), shows the hourglass and the
// progress of its steps at once (unless H), sets the 600-second command
// time-out (T) and puts back the pointer and the time-out however the steps
// end; the status bar says what was shown or printed. A database error or a report that cannot
// be built is shown in a message box and ends the run; the program goes on.
class ReportFrame {
public:
    // The catalogue's procedure of that name.
    explicit ReportFrame(const QString& procedureName);

    const Procedure& procedure() const { return m_procedure; }

    // Answers false when the permission was refused, a step failed or a
    // document did not print (already shown).
    bool run(const std::function<void(ReportFrame&)>& steps);

    // A start date earlier than the user's access date becomes the access date,
    // written back into the caller's variable; the same day or later stays.
    void clampStart(QString& startDate) const;
    void clampStart(QDate& startDate) const;

    // Runs a statement with bound values and reads its rows.
    report::DataTable query(const QString& sql, const QVariantList& values = {}) const;
    // A new instance of the layout (the catalogue's first when empty), bound
    // to the rows, with the company header its layout carries.
    std::unique_ptr<report::Report> layout(const report::DataTable& data, const QString& layoutName = {}) const;
    // query() and layout() in one, each row bound as it is read.
    std::unique_ptr<report::Report> open(const QString& sql, const QVariantList& values = {}, const QString& layoutName = {},
                                         ReportSort sort = ReportSort::InMemory) const;

    // The free writeFieldDefFile above, as a step of the frame.
    void writeFieldDefFile(const report::Report& report, const QString& fileName) const { reports::writeFieldDefFile(report, fileName); }

    // Hides the objects tagged "cost" when flagged and the user lacks "Item
    // Entry", then shows the report in the viewer window (preview) or prints
    // `copies` copies on the default printer without a dialog, named by its
    // caption ("Invoice 2130": Report::setCaption). A report to show goes
    // where a report dialog's Print or Export sends it instead
    // (report::ReportRoute): one copy to the printer, or kept for the file.
    // Answers whether it was shown, printed or kept; one that did not print
    // (said in a box) makes run() answer false.
    bool output(std::unique_ptr<report::Report> report, bool preview = true, int copies = 1) const;

private:
    bool runSteps(const std::function<void(ReportFrame&)>& steps);
    // Names the step under way in the progress shown; says what finished.
    void step(const QString& what) const;
    void finished(int pages, const QString& how) const;

    Procedure m_procedure;
    ui::WaitCursor* m_wait = nullptr;
    mutable bool m_notPrinted = false;
};

// Notes whether a report procedure called while it lives failed to show its
// report (a database or report error already shown, its own permission
// refused, or its document not printed), for a caller that goes on differently then: a report dialog
// stays open. Watches nest; a failure counts for the innermost one.
class RunWatch {
public:
    RunWatch();
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    bool failed() const { return m_failed; }

private:
    friend class ReportFrame;
    RunWatch* m_outer;
    bool m_failed = false;
};

// Fills the company header texts of a layout, in order: the name, the first
// address line, "City, ST  Zip" and "Phone  *  Fax" (the address's second
// line is never printed); a layout without a header is left alone.
void fillCompanyHeader(report::Report& report);

// The folder field-definition files are written to: "ttx" in the user's
// cache folder ($XDG_CACHE_HOME/selvage/ttx), since they are rewritten from
// the live query whenever a report needs them.
QString fieldDefFolder();

// A list bound value by value, for "x IN (...)": the placeholders "?, ?, ?"
// and the values. An empty list gives "NULL", which matches nothing.
QString placeholders(qsizetype count);
QVariantList boundList(const QList<int>& values);
// Names bound for comparison: without their trailing blanks.
QVariantList boundList(const QStringList& names);
// Names as a report prints the list it was given: 'Main','Annex'.
QString quotedList(const QStringList& names);


} // namespace reports
