#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace reports {

// A new instance of a stored layout (src/reports/layouts/<name>.json).
// Throws report::Error when the program has no such layout.
std::unique_ptr<report::Report> loadReport(const QString& layoutName);

// Makes the stored layouts readable as ":/layouts/<name>.json" (done by loadReport).
void registerLayouts();

} // namespace reports
