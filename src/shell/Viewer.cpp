/*
 * Previews reports in one window. showReport fetches that window from the workspace, notes the
 * current user in m_shownFor and hands the report to the viewer control, which then shows it. The
 * form events keep the control as large as the window and unload the window once the noted user is
 * no longer the current one.
 */
#include "shell/Viewer.h"

#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

namespace shell {

Viewer::Viewer(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Viewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
    CRViewer = new report::ViewerControl(this);
    CRViewer->setObjectName(QStringLiteral("CRViewer"));
    resize(900, 700);
    setEscapeCloses();
}

Viewer* Viewer::showReport(std::shared_ptr<report::Report> report)
{
    Viewer* viewer = ui::Workspace::open<Viewer>().first;
    // Set on each call, so a window that was already open now belongs to the user of the newest
    // report.
    viewer->m_shownFor = AppState.CurrentUserID;
    // Documents previewed together follow the first of them.
    ui::PreviewBatch* batch = ui::PreviewBatch::current();
    if (batch && batch->started()) {
        viewer->CRViewer->addReportSource(std::move(report));
    } else {
        // Outside a batch, or as its first report, this replaces the old content. The batch is
        // started only afterwards, so its later reports take the branch above and are appended.
        viewer->CRViewer->setReportSource(std::move(report));
        if (batch)
            batch->start();
    }
    viewer->CRViewer->viewReport();
    return viewer;
}

void Viewer::Form_Load()
{
    placeOverWorkspace(0.9);
}

void Viewer::Form_UserChanged()
{
    if (AppState.CurrentUserID != m_shownFor)
        unload();
}

void Viewer::Form_Resize()
{
    CRViewer->setGeometry(0, 0, width(), height());
    // The further call after every resize: the page keeps fitting the window.
    CRViewer->refit();
}

} // namespace shell
