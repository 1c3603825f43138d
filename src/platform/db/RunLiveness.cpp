#include "platform/db/RunLiveness.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileLocks.h"
#include "platform/db/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// The key as a number: PostgreSQL's advisory lock, and the name of a SQLite
// file's run file. The same on every machine and in every version, as a
// run's key is read by other runs.
qint64 keyNumber(const QString& key)
{
    const QByteArray sha = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return qFromBigEndian<qint64>(sha.constData());
}

// The run files beside a SQLite database are named after it, as SQLite names
// its own ("selvage.db-wal"), with the key's number in 16 hexadecimal digits.
QString runFile(const QString& database, const QString& key)
{
    return QFileInfo(database).absoluteFilePath()
        + QStringLiteral("-run-%1").arg(quint64(keyNumber(key)), 16, 16, QLatin1Char('0'));
}

// This process's run files, open with their locks, by their paths; and the
// keys it holds on databases that are not files.
QHash<QString, int>& heldFiles()
{
    static QHash<QString, int> files;
    return files;
}

QSet<QString>& heldInMemory()
{
    static QSet<QString> keys;
    return keys;
}

// Whether this connection's session holds the advisory lock numbered by the
// one value bound: a session lock is counted each time it is taken, so one
// held already is found, not taken again; and one not held is not let go
// (which the server answers with a warning).
const char* const SessionHolds = "EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 "
                                 "AND pid = pg_backend_pid() AND ((CAST(classid AS BIGINT) << 32) | CAST(objid AS BIGINT)) = ?)";

// What a key's run is to this connection's session on PostgreSQL; a key
// that is free is taken.
enum class PgHold { Ours, Taken, Elsewhere };

PgHold pgHold(Connection& c, const QString& key)
{
    const qint64 n = keyNumber(key);
    const QString sql = QStringLiteral("SELECT CASE WHEN %1 THEN 0 WHEN pg_try_advisory_lock(?) THEN 1 ELSE 2 END")
                            .arg(QLatin1String(SessionHolds));
    return PgHold(scalar(c, sql, {n, n}).toInt());
}

void pgRelease(Connection& c, const QString& key)
{
    const qint64 n = keyNumber(key);
    try {
        scalar(c, QStringLiteral("SELECT CASE WHEN %1 THEN pg_advisory_unlock(?) END").arg(QLatin1String(SessionHolds)), {n, n});
    } catch (const Error&) {
        // A connection that went away took its locks with it.
    }
}

// The run file `path` of the database file `database`, made where it is not
// there, held by this process. It gets the database's mode, as SQLite's own
// files beside it do: the users who share a file in a group's folder each
// tell whether the others' runs are gone.
void holdFile(const QString& database, const QString& path)
{
    if (heldFiles().contains(path))
        return;
    struct stat shared;
    const mode_t mode = ::stat(QFile::encodeName(database).constData(), &shared) == 0 ? shared.st_mode & 0666 : 0600;
    for (;;) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            ::fchmod(fd, mode);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            throw Error(QStringLiteral("Cannot hold the file %1, by which other workstations know that this run's "
                                       "report rows are in use: %2.")
                            .arg(QDir::toNativeSeparators(path), why));
        }
        // Another run clearing the files of runs that are gone may have
        // taken the new file for one before the lock was taken here.
        if (hasName(fd)) {
            heldFiles().insert(path, fd);
            return;
        }
        ::close(fd);
    }
}

void releaseFile(const QString& path)
{
    const auto held = heldFiles().constFind(path);
    if (held == heldFiles().constEnd())
        return;
    // Removed while held, so that no run takes it for a file that is free.
    QFile::remove(path);
    ::close(*held);
    heldFiles().erase(held);
}

// Removes the file at `path` and lets go of `fd`, its lock.
void dropFile(const QString& path, int fd)
{
    QFile::remove(path);
    ::close(fd);
}

} // namespace

void holdRunKey(Connection& c, const QString& key)
{
    if (c.dialect().isPostgres()) {
        // Held elsewhere: by another connection of this run (keys are drawn
        // at random, and their numbers are 64 bits), which holds it for both.
        pgHold(c, key);
    } else if (c.settings().isSqliteFile()) {
        holdFile(c.settings().database, runFile(c.settings().database, key));
    } else {
        heldInMemory().insert(key);
    }
}

void releaseRunKey(Connection& c, const QString& key)
{
    if (c.dialect().isPostgres())
        pgRelease(c, key);
    else if (c.settings().isSqliteFile())
        releaseFile(runFile(c.settings().database, key));
    else
        heldInMemory().remove(key);
}

void forGoneRuns(Connection& c, const QStringList& keys, const std::function<void(const QString& key)>& remove)
{
    if (c.dialect().isPostgres()) {
        for (const QString& key : keys) {
            if (pgHold(c, key) != PgHold::Taken)
                continue;
            try {
                remove(key);
            } catch (...) {
                pgRelease(c, key);
                throw;
            }
            pgRelease(c, key);
        }
        return;
    }
    if (!c.settings().isSqliteFile()) {
        for (const QString& key : keys)
            if (!heldInMemory().contains(key))
                remove(key);
        return;
    }
    const QString database = c.settings().database;
    for (const QString& key : keys) {
        const QString path = runFile(database, key);
        if (heldFiles().contains(path))
            continue;
        // No file: its run is gone (or made its rows before runs held files).
        const int fd = lockedIfFree(path);
        if (fd < 0 && QFileInfo::exists(path))
            continue;
        try {
            remove(key);
        } catch (...) {
            if (fd >= 0)
                ::close(fd);
            throw;
        }
        if (fd >= 0)
            dropFile(path, fd);
    }
    // The files of runs that are gone without leaving rows.
    const QFileInfo file(database);
    const QRegularExpression named(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(file.fileName()) + QStringLiteral("-run-[0-9a-f]{16}")));
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        if (!named.match(name).hasMatch() || heldFiles().contains(QFileInfo(path).absoluteFilePath()))
            continue;
        if (const int fd = lockedIfFree(path); fd >= 0)
            dropFile(path, fd);
    }
}

} // namespace db
