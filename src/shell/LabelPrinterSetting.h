#pragma once

#include <QString>

namespace shell {

// Whether config.txt names a label printer (AppState.LabelPrinterName).
// With none it says "No label printer is set: set the Label Printer line
// (field 5) of config.txt (PATH)." with the file read at start, or the
// user's own when none was, and answers false: nothing is made for a label
// that cannot print.
bool requireLabelPrinter();

// The config.txt the user would change: the one read at start, else the
// user's own ($XDG_CONFIG_HOME/selvage/config.txt).
QString configFileToChange();

} // namespace shell
