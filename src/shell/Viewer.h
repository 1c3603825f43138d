#pragma once

#include "platform/ui/Form.h"

#include <memory>

namespace report {
class Report;
class ViewerControl;
} // namespace report

namespace shell {

// The single window every report is previewed in ("Report Viewer"). Its one
// control, CRViewer, fills it. A new report replaces the one shown.
class Viewer : public ui::Form {
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);

    // The report hand-off: opens the window when it is not open, gives the
    // viewer control the report and shows it; while a ui::PreviewBatch is in
    // force, after the reports of that batch shown already. Throws
    // report::Error when it cannot be laid out.
    static Viewer* showReport(std::shared_ptr<report::Report> report);

    // Opens over most of the workspace, so a page is readable at once.
    void Form_Load() override;
    void Form_Resize() override;
    // A report shows what the user who ran it may see (costs, a customer's
    // account): it closes when another user logs in.
    void Form_UserChanged() override;

    report::ViewerControl* CRViewer;

private:
    int m_shownFor = 0; // the user the report shown was run for
};

} // namespace shell
