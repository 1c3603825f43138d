#include "platform/db/Backup.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/PartFile.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace db {

namespace {

// Whether the disk that holds `folder` has less room than a copy of the
// database takes at least: its pages in use. False where they cannot be read.
bool copyDoesNotFit(Connection& c, const QString& folder)
{
    try {
        const qint64 pages = scalar(c, QStringLiteral("PRAGMA page_count")).toLongLong()
                           - scalar(c, QStringLiteral("PRAGMA freelist_count")).toLongLong();
        return lacksRoom(folder, pages * scalar(c, QStringLiteral("PRAGMA page_size")).toLongLong());
    } catch (const Error&) {
        return false;
    }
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

    // What a backup to the same name killed half-way left beside it goes first.
    removeLeftoverPartsOf(path);
    // VACUUM INTO reads the database in one read transaction, as any reader
    // in WAL mode does: a consistent state, while the others write on. The
    // file it writes into must be new or empty, as the part file is.
    PartFile part(path);
    try {
        exec(c, QStringLiteral("VACUUM INTO ?"), {part.partPath()});
    } catch (const Error& e) {
        // SQLite takes back what it wrote of a copy that did not fit, and
        // says only "database or disk is full" or "disk I/O error": the
        // disk is full when it has less room than the copy takes.
        if (!isWriteFailureCode(e.nativeCode()) || !copyDoesNotFit(c, file.absolutePath()))
            throw;
        throw Error(QStringLiteral("Cannot write the copy %1: %2.")
                        .arg(shown, diskFullReason(QDir::toNativeSeparators(file.absolutePath()))),
                    e.statement(), e.nativeCode());
    }
    part.publish();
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
    // Named as removeScrapsBeside reads it.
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

QStringList removeScrapsBeside(const QString& databasePath)
{
    const QFileInfo database(databasePath);
    // The database's own name (a copy into it killed half-way), and the
    // copies kept before upgrades: "<name>-v<version>-<date>[-<n>].db".
    const QString own = QRegularExpression::escape(database.fileName());
    const QString upgradeCopies = QRegularExpression::escape(database.completeBaseName())
                                  + QStringLiteral("-v\\d+-\\d{4}-\\d{2}-\\d{2}(?:-\\d+)?\\.db");
    return removeLeftoverParts(database.absolutePath(), own + u'|' + upgradeCopies);
}

} // namespace db
