#pragma once

#include "platform/report/PagePainter.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

class Report;

// The export of reports shown together, from the viewer's toolbar or a
// report dialog's Export: a comma-separated file of the rows of one report
// (by the ".csv" extension), else a PDF file of their pages. The file
// written is named on the status bar; one that cannot be written is said in
// a box titled "Export". Answers whether the file was written.
bool exportReports(const std::vector<std::shared_ptr<const Report>>& reports, const PagedReports& pages,
                   const QString& path);

// The file the export offers: "<caption> yyyy-MM-dd.pdf" in the user's
// documents folder (the home folder when there is none).
QString exportStartFile(const PagedReports& pages);

// Asks for the file in the export dialog (PDF, and CSV for one report) and
// writes it; false when the dialog is cancelled or nothing was written.
bool askAndExport(const std::vector<std::shared_ptr<const Report>>& reports, const PagedReports& pages);

// Where the reports that would be shown in the viewer go while it lives:
// the viewer (none in force), the default printer, one copy without a
// dialog (a report dialog's Print), or a file (Export). For a file the
// reports are kept as they run, and exportKept() asks for the file once the
// report has run, the wait cursor gone. The report frame asks it; a document
// run to print (not shown) prints as it always does.
class ReportRoute {
public:
    enum class To { Viewer, Printer, File };

    explicit ReportRoute(To to);
    ~ReportRoute();
    ReportRoute(const ReportRoute&) = delete;
    ReportRoute& operator=(const ReportRoute&) = delete;

    // Where a report shown now goes.
    static To current();
    // Keeps a report run while a File route is in force (the innermost).
    static void keep(std::shared_ptr<const Report> report, std::shared_ptr<const PagedReport> pages);

    // The reports kept, written to the file the export dialog names
    // (askAndExport); false when none was kept, or nothing was written.
    bool exportKept() const;

private:
    ReportRoute* m_outer;
    To m_to;
    std::vector<std::shared_ptr<const Report>> m_reports;
    PagedReports m_pages;
};

} // namespace report
