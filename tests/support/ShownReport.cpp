/*
 * Lays out the viewer's current report in full and keeps the result in statics, so repeated calls
 * for one report render it once.
 */
#include "ShownReport.h"

#include "platform/report/Report.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/Workspace.h"
#include "shell/Viewer.h"

#include <optional>

namespace testing_support {

const report::Document* shownDocument()
{
    static std::weak_ptr<const report::Report> rendered;
    static std::optional<report::Document> document;
    auto* viewer = ui::Workspace::find<shell::Viewer>();
    const auto source = viewer ? viewer->CRViewer->reportSource() : nullptr;
    if (!source || !viewer->CRViewer->pages())
        return nullptr;
    // The weak pointer does not keep the report alive, and once expired it cannot match a new
    // report at the same address.
    if (rendered.lock() != source) {
        document = source->render();
        rendered = source;
    }
    return &*document;
}

} // namespace testing_support
