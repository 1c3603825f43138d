#include "app/ProgramIcon.h"

#include <QDir>

// The icon's sizes are a resource of a library of their own
// (packaging/CMakeLists.txt); a static library's resources are registered by
// name, outside every namespace.
static void registerBuiltInIcon()
{
    Q_INIT_RESOURCE(selvage_icon);
}

namespace app {

QIcon programIcon()
{
    static const bool registered = (registerBuiltInIcon(), true);
    Q_UNUSED(registered);
    QIcon builtIn;
    const QDir sizes(QStringLiteral(":/selvage/icons"));
    for (const QString& size : sizes.entryList(QDir::Dirs))
        builtIn.addFile(sizes.filePath(size + QStringLiteral("/selvage.png")));
    return QIcon::fromTheme(QStringLiteral("selvage"), builtIn);
}

} // namespace app
