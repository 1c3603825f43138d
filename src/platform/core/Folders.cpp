#include "platform/core/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace core {

namespace {

// A base directory variable that is unset, empty or relative is ignored for
// its default, as the XDG rules say: a relative one would move with the
// current folder.
QString programFolderIn(const char* variable, const char* homeDefault)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QString::fromLatin1(homeDefault));
    return QDir(base).filePath(QStringLiteral("selvage"));
}

} // namespace

QString userConfigFolder() { return programFolderIn("XDG_CONFIG_HOME", ".config"); }

QString siteConfigFolder() { return QStringLiteral("/etc/selvage"); }

QString userDataFolder() { return programFolderIn("XDG_DATA_HOME", ".local/share"); }

QString userCacheFolder() { return programFolderIn("XDG_CACHE_HOME", ".cache"); }

QString userStateFolder() { return programFolderIn("XDG_STATE_HOME", ".local/state"); }

bool makePrivateFolder(const QString& path)
{
    // QDir::mkpath would make the missing folders by the umask (0755).
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    for (const QString& folder : std::as_const(missing))
        // Another process may make it in between: what counts is that it is there.
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) && !QFileInfo(folder).isDir())
            return false;
    return QFileInfo(path).isDir();
}

} // namespace core
