#include "platform/db/PartFile.h"

#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

namespace {

// What SQLite keeps beside a database file while it writes it.
constexpr const char* SqliteCompanions[] = {"-wal", "-shm", "-journal"};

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

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Whether a run holds the part file at `path`: its maker's lock (flock, held
// by the open file, so none of SQLite's own locks on it come between).
bool isHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

PartFile::PartFile(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_part(QFileInfo(path).absoluteDir().filePath(QFileInfo(path).fileName() + QStringLiteral(".XXXXXX.part")))
{
    const QFileInfo file(m_path);
    if (!file.absoluteDir().exists())
        throw Error(QStringLiteral("Cannot write the copy %1: the folder %2 does not exist.")
                        .arg(shown(m_path), QDir::toNativeSeparators(file.absolutePath())));
    // QTemporaryFile makes it the owner's alone (0600), and SQLite keeps that
    // mode for what it writes into it.
    if (!m_part.open())
        throw Error(QStringLiteral("Cannot write the copy %1: %2.").arg(shown(m_path), m_part.errorString()));
    ::flock(m_part.handle(), LOCK_EX | LOCK_NB);
}

PartFile::~PartFile()
{
    if (m_published)
        return;
    for (const char* suffix : SqliteCompanions)
        QFile::remove(m_part.fileName() + QLatin1String(suffix));
    // QTemporaryFile removes the file itself.
}

void PartFile::publish()
{
    if (!syncToDisk(m_part.fileName()))
        throw Error(QStringLiteral("Cannot write the copy %1 to the disk.").arg(shown(m_path)));
    // rename(2) would replace a file made meanwhile; a link is refused.
    if (::link(QFile::encodeName(m_part.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw Error(QStringLiteral("Cannot write the copy %1: %2.").arg(shown(m_path), QString::fromLocal8Bit(std::strerror(errno))));
    m_published = true;
    // The part's name goes with the temporary file; the folder's new entry
    // is put on the disk.
    m_part.remove();
    syncToDisk(QFileInfo(m_path).absolutePath());
}

QStringList removeLeftoverParts(const QString& folder, const QString& namePattern)
{
    // QTemporaryFile's six letters and digits in place of XXXXXX.
    const QRegularExpression scrap(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:%1)\\.[A-Za-z0-9]{6}\\.part(?<companion>-wal|-shm|-journal)?").arg(namePattern)));
    const QDir dir(folder);
    QStringList removed;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = scrap.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const QString companion = m.captured(QStringLiteral("companion"));
        // A companion goes with its part file: alone once that is gone.
        const QString part = path.chopped(companion.size());
        if (!companion.isEmpty() && QFileInfo::exists(part))
            continue;
        if (isHeld(part))
            continue;
        if (companion.isEmpty())
            for (const char* suffix : SqliteCompanions)
                if (QFile::remove(part + QLatin1String(suffix)))
                    removed << part + QLatin1String(suffix);
        if (QFile::remove(path))
            removed << path;
    }
    return removed;
}

QStringList removeLeftoverPartsOf(const QString& path)
{
    const QFileInfo file(path);
    return removeLeftoverParts(file.absolutePath(), QRegularExpression::escape(file.fileName()));
}

} // namespace db
