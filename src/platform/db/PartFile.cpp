#include "platform/db/PartFile.h"

#include "platform/db/DbError.h"
#include "platform/db/FileLocks.h"
#include "platform/db/Interruption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The part file and what SQLite keeps beside it.
QStringList withCompanions(const QString& part)
{
    QStringList paths{part};
    for (const char* suffix : SqliteCompanions)
        paths << part + QLatin1String(suffix);
    return paths;
}

} // namespace

PartFile::PartFile(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo file(m_path);
    if (!file.absoluteDir().exists())
        throw Error(QStringLiteral("Cannot write the copy %1: the folder %2 does not exist.")
                        .arg(shown(m_path), QDir::toNativeSeparators(file.absolutePath())));
    // Made, locked and registered before INT or TERM may end the program.
    const InterruptsHeld held;
    for (;;) {
        m_part = std::make_unique<QTemporaryFile>(file.absoluteDir().filePath(file.fileName() + QStringLiteral(".XXXXXX.part")));
        // QTemporaryFile makes it the owner's alone (0600), and SQLite keeps
        // that mode for what it writes into it.
        if (!m_part->open())
            throw Error(QStringLiteral("Cannot write the copy %1: %2.").arg(shown(m_path), m_part->errorString()));
        // Another run clearing leftovers may take the new file for one
        // before its lock is taken here: it removes a file only while it
        // holds the lock, so a file that has its name once the lock is here
        // is this run's. One removed is made again. Where QTemporaryFile
        // makes the file without a name (O_TMPFILE), asking for the name
        // gives it one, here after the lock is taken: no other run sees it
        // unlocked. Where the file system has no such locks, the file is
        // written unlocked.
        const bool locked = ::flock(m_part->handle(), LOCK_EX) == 0;
        m_part->fileName();
        if (!locked || hasName(m_part->handle()))
            break;
        m_part->setAutoRemove(false); // its name is no longer its own
    }
    removeOnInterrupt(withCompanions(m_part->fileName()));
}

PartFile::~PartFile()
{
    if (m_published)
        return;
    for (const char* suffix : SqliteCompanions)
        QFile::remove(m_part->fileName() + QLatin1String(suffix));
    // QTemporaryFile removes the file itself.
    const QString part = m_part->fileName();
    m_part.reset();
    keepOnInterrupt(withCompanions(part));
}

void PartFile::publish()
{
    if (!syncToDisk(m_part->fileName()))
        throw Error(QStringLiteral("Cannot write the copy %1 to the disk.").arg(shown(m_path)));
    // rename(2) would replace a file made meanwhile; a link is refused.
    if (::link(QFile::encodeName(m_part->fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw Error(QStringLiteral("Cannot write the copy %1: %2.").arg(shown(m_path), QString::fromLocal8Bit(std::strerror(errno))));
    m_published = true;
    keepOnInterrupt(withCompanions(m_part->fileName()));
    // The part's name goes with the temporary file; the folder's new entry
    // is put on the disk.
    m_part->remove();
    syncToDisk(QFileInfo(m_path).absolutePath());
}

QStringList removeLeftoverParts(const QString& folder, const QString& namePattern)
{
    // QTemporaryFile's six letters and digits in place of XXXXXX.
    const QRegularExpression scrap(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:%1)\\.[A-Za-z0-9]{6}\\.part(?<companion>-wal|-shm|-journal)?").arg(namePattern)));
    const QDir dir(folder);
    QStringList removed;
    const auto remove = [&](const QString& path) {
        if (QFile::remove(path))
            removed << path;
    };
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = scrap.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const QString companion = m.captured(QStringLiteral("companion"));
        // A companion goes with its part file: alone once that is gone.
        if (!companion.isEmpty()) {
            if (!QFileInfo::exists(path.chopped(companion.size())))
                remove(path);
            continue;
        }
        // Removed while its lock is held here, so that no run that is
        // making it at this moment takes it for its own (see PartFile).
        const int fd = lockedIfFree(path);
        if (fd < 0)
            continue;
        remove(path);
        for (const char* suffix : SqliteCompanions)
            remove(path + QLatin1String(suffix));
        ::close(fd);
    }
    return removed;
}

QStringList removeLeftoverPartsOf(const QString& path)
{
    const QFileInfo file(path);
    return removeLeftoverParts(file.absolutePath(), QRegularExpression::escape(file.fileName()));
}

QStringList removeLeftoverPartsIn(const QString& folder)
{
    return removeLeftoverParts(folder, QStringLiteral(".+"));
}

} // namespace db
