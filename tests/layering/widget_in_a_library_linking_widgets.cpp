// Never compiles: see CMakeLists.txt.
#include <QWidget>
