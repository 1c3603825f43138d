// Never compiles: see CMakeLists.txt.
#include <QtGui/QColor>
