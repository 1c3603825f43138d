#include "platform/db/Backup.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// Forces what was written to `path` (a file or a folder) onto the disk.
bool syncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

void backUpSqlite(Connection& c, const QString& path)
{
    if (!c.settings().isSqliteFile())
        throw Error(QStringLiteral("The database %1 is not a SQLite file: back it up with its server's tools (pg_dump).")
                        .arg(c.settings().describe()));
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.absoluteDir().exists())
        throw Error(QStringLiteral("Cannot write the copy %1: the folder %2 does not exist.")
                        .arg(shown, QDir::toNativeSeparators(file.absolutePath())));
    if (file.exists() || file.isSymLink())
        throw Error(QStringLiteral("The file %1 exists: nothing was written.").arg(shown));

    // VACUUM INTO reads the database in one read transaction, as any reader
    // in WAL mode does: a consistent state, while the others write on. The
    // file it writes into must be new or empty; this one is made the
    // owner's alone, and SQLite keeps that mode.
    QTemporaryFile part(file.absoluteDir().filePath(file.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!part.open())
        throw Error(QStringLiteral("Cannot write the copy %1: %2").arg(shown, part.errorString()));
    part.close();
    exec(c, QStringLiteral("VACUUM INTO ?"), {part.fileName()});
    if (!syncToDisk(part.fileName()))
        throw Error(QStringLiteral("Cannot write the copy %1 to the disk.").arg(shown));
    // rename(2) would replace a file made meanwhile; a link is refused.
    if (::link(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(file.absoluteFilePath()).constData()) != 0)
        throw Error(QStringLiteral("Cannot write the copy %1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    syncToDisk(file.absolutePath());
}

QString keepCopyBeforeUpgrade(Connection& c, int version, const QDate& today)
{
    if (!c.settings().isSqliteFile())
        return {};
    const int stored = storedSchemaVersion(c);
    if (stored == 0 || stored >= version)
        return {};
    const QFileInfo database(c.settings().database);
    const QString stem = QStringLiteral("%1-v%2-%3").arg(database.completeBaseName()).arg(stored).arg(today.toString(Qt::ISODate));
    QString path = database.absoluteDir().filePath(stem + QStringLiteral(".db"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = database.absoluteDir().filePath(QStringLiteral("%1-%2.db").arg(stem).arg(n));
    backUpSqlite(c, path);
    // Read on its own: a workstation that upgraded the database between the
    // version read above and the copy left a copy of the new version.
    {
        Connection copy;
        ConnectionSettings settings = c.settings();
        settings.database = path;
        copy.open(settings);
        if (storedSchemaVersion(copy) >= version) {
            copy.close();
            QFile::remove(path);
            return {};
        }
    }
    return path;
}

} // namespace db
