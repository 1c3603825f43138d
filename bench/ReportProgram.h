#pragma once

// The program as far as a report procedure needs it in a timing program,
// beside the user runOnWindows signs in: the company header, and a
// workspace for the report viewer window. A report is timed as the clerk
// waits for it: from the request (the call its dialog's OK makes) to the
// viewer's page painted and the event loop free again.

#include "Answered.h"
#include "WindowBench.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/Viewer.h"

#include <QApplication>
#include <QScrollArea>
#include <QSize>
#include <functional>

namespace bench {

class ReportProgram {
public:
    ReportProgram() : m_window(QSize(1400, 1000))
    {
        using shell::AppState;
        AppState.CompanyName = QStringLiteral("Farndale Textiles");
        AppState.CompanyAddress1 = QStringLiteral("12 Mill Lane");
        AppState.CompanyCity = QStringLiteral("Burlington");
        AppState.CompanyState = QStringLiteral("NC");
        AppState.CompanyZip = QStringLiteral("27215");
        AppState.CompanyPhone = QStringLiteral("336-555-1234");
    }

    // The report viewer's control; throws when no report is shown.
    static report::ViewerControl& shown()
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        if (!viewer || !viewer->CRViewer->reportSource())
            throw db::Error(QStringLiteral("The report was not shown."));
        return *viewer->CRViewer;
    }
    // Seconds from `request` to the report's page painted in the viewer
    // and the loop free (the first page is laid out when it is painted);
    // `cpu`: the processor time of the window's thread meanwhile. Throws
    // when no report is shown.
    static double answered(const std::function<void()>& request, double* cpu = nullptr)
    {
        QApplication::processEvents();
        bench::settleWindows();
        bench::PaintWatch pagePainted([](const QWidget* w) { return w->objectName() == QLatin1String("pageCanvas"); });
        const double seconds = bench::untilAnswered(pagePainted, request, cpu);
        shown();
        if (seconds < 0)
            throw db::Error(QStringLiteral("The report's page was not painted within a minute."));
        return seconds;
    }
    // The size of the viewer's page area, where a floor shows its rows.
    static QSize pageArea()
    {
        const auto* area = shown().findChild<QScrollArea*>(QStringLiteral("pageArea"));
        return area ? area->viewport()->size() : QSize(1200, 800);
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
        // The workspace repainted where the viewer was, as the screen is
        // before anyone asks for the next report: the next timed round
        // does not pay for this one's closing.
        QApplication::processEvents();
    }

private:
    MainWindow m_window;
};

} // namespace bench
