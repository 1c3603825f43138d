#pragma once

#include "platform/report/PageModel.h"

namespace testing_support {

// The report the report viewer window shows, laid out whole for a test to
// read (the viewer itself lays out only the page it shows); nullptr when the
// window is not open or shows nothing. The pages stay until the viewer shows
// another report.
const report::Document* shownDocument();

} // namespace testing_support
