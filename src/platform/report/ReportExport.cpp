/*
 * Writes finished reports to a file the user picks, and decides where a report that is run should
 * go. ReportRoute objects form a stack through g_route: each remembers the route it covers and
 * puts it back when destroyed. While a File route is on top, keep collects reports, and exportKept
 * later passes them to askAndExport and on to exportReports.
 */
#include "platform/report/ReportExport.h"

#include "platform/core/Clock.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/ReportError.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// The innermost live route, null when there is none. It has no lock, so routes belong on one
// thread.
ReportRoute* g_route = nullptr;

} // namespace

bool exportReports(const std::vector<std::shared_ptr<const Report>>& reports, const PagedReports& pages,
                   const QString& path)
{
    // An empty path ends the export without a message.
    if (pages.empty() || path.isEmpty())
        return false;
    try {
        if (path.endsWith(u".csv"_s, Qt::CaseInsensitive)) {
            // Rows of several layouts make no one table.
            if (reports.size() > 1)
                throw Error(u"Documents shown together are exported as PDF."_s);
            // Relies on the caller giving one report along with the pages.
            writeCsv(*reports.front(), path, CsvHeading::Columns);
        } else {
            // Any other extension, or none, gets a PDF.
            writePdf(pages, path);
        }
    } catch (const Error& e) {
        ui::Messages::exclamation(e.message(), u"Export"_s);
        return false;
    }
    ui::Workspace::showStatus(u"Exported to %1"_s.arg(QDir::toNativeSeparators(path)));
    return true;
}

QString exportStartFile(const PagedReports& pages)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // A caption may hold a slash ("User/Privilege Listing"), which no file name can.
    QString caption = captionOf(pages);
    caption.replace(u'/', u'-');
    // On 5 March 2024 the example above gives "User-Privilege Listing 2024-03-05.pdf".
    return QDir(folder).filePath(u"%1 %2.pdf"_s.arg(caption, core::Clock::today().toString(Qt::ISODate)));
}

bool askAndExport(const std::vector<std::shared_ptr<const Report>>& reports, const PagedReports& pages)
{
    if (pages.empty())
        return false;
    QList<ui::FileFilter> types{{u"PDF (*.pdf)"_s, u"*.pdf"_s}};
    if (reports.size() == 1)
        types.append({u"Comma-separated values (*.csv)"_s, u"*.csv"_s});
    return exportReports(reports, pages, ui::FileDialogs::saveFile({u"Export Report"_s, types, 0, exportStartFile(pages)}));
}

// m_outer takes the old route before the body replaces it. Routes must end in reverse order of
// their making, or g_route would point to a dead one.
ReportRoute::ReportRoute(To to) : m_outer(g_route), m_to(to) { g_route = this; }

ReportRoute::~ReportRoute() { g_route = m_outer; }

ReportRoute::To ReportRoute::current() { return g_route ? g_route->m_to : To::Viewer; }

void ReportRoute::keep(std::shared_ptr<const Report> report, std::shared_ptr<const PagedReport> pages)
{
    // Only the innermost route counts: a Printer route inside a File route keeps nothing.
    if (!g_route || g_route->m_to != To::File)
        return;
    // Both lists grow together, so equal positions belong to the same report.
    g_route->m_reports.push_back(std::move(report));
    g_route->m_pages.push_back(std::move(pages));
}

bool ReportRoute::exportKept() const { return askAndExport(m_reports, m_pages); }

} // namespace report
