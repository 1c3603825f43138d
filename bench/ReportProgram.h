#pragma once

// The program as far as a report procedure needs it in a timing program: a
// user who sees costs, the company header, and a workspace for the report
// viewer window.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace bench {

class ReportProgram {
public:
    explicit ReportProgram(db::Connection& c)
    {
        using shell::AppState;
        AppState.DatabaseConnection = &c;
        AppState.CurrentUserType = QStringLiteral("Admin");
        AppState.CurrentUserAccessDate = shell::defaultAccessDate();
        AppState.CompanyName = QStringLiteral("Farndale Textiles");
        AppState.CompanyAddress1 = QStringLiteral("12 Mill Lane");
        AppState.CompanyCity = QStringLiteral("Burlington");
        AppState.CompanyState = QStringLiteral("NC");
        AppState.CompanyZip = QStringLiteral("27215");
        AppState.CompanyPhone = QStringLiteral("336-555-1234");
        auto* area = new QMdiArea(&m_window);
        m_window.setCentralWidget(area);
        m_window.resize(1400, 1000);
        m_window.show();
        ui::Workspace::setArea(area);
    }
    ~ReportProgram() { ui::Workspace::setArea(nullptr); }
    ReportProgram(const ReportProgram&) = delete;
    ReportProgram& operator=(const ReportProgram&) = delete;

    // The report viewer's control; throws when no report is shown.
    static report::ViewerControl& shown()
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        if (!viewer || !viewer->CRViewer->reportSource())
            throw db::Error(QStringLiteral("The report was not shown."));
        return *viewer->CRViewer;
    }
    // Every page of the shown report to a PDF file, a page at a time.
    static void exportPdf(const QString& path)
    {
        if (!shown().exportReport(path))
            throw db::Error(QStringLiteral("The report could not be written to %1.").arg(path));
    }
    static void close()
    {
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QMainWindow m_window;
};

} // namespace bench
