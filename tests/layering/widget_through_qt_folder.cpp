// Never compiles: see CMakeLists.txt.
#include <QtWidgets/QWidget>
