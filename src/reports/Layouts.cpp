#include "reports/Layouts.h"

// The layouts live in this library's resources; a static library's resources
// must be registered by name before they can be read.
static void registerLayoutResource()
{
    Q_INIT_RESOURCE(layouts);
}

namespace reports {

void registerLayouts()
{
    static const bool once = (registerLayoutResource(), true);
    (void)once;
}

std::unique_ptr<report::Report> loadReport(const QString& layoutName)
{
    registerLayouts();
    return report::Report::load(layoutName);
}

} // namespace reports
