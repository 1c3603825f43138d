#pragma once

#include <QIcon>

namespace app {

// The program's icon: the one the desktop's icon theme holds (the package
// installs it into hicolor), and otherwise the same sizes built into the
// program, so that a machine without an icon theme shows it too.
QIcon programIcon();

} // namespace app
