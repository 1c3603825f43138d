#pragma once

// The database as the first clerk of the morning finds it: none of its
// files in the system's cache. A SQLite database's files (the file, its
// log and its shared index) are written out and dropped from the cache
// (posix_fadvise DONTNEED: no root needed). A PostgreSQL server is stopped,
// its cluster's files dropped likewise and the server started again, so
// that its own buffers are empty too; that can be done only to a server of
// tools/pg-test-server.sh, which knows how to stop and start it, and on this
// machine.

#include "BenchTiming.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace bench {

// Writes `path` out and drops its pages from the system's cache; false when
// the file cannot be read (a missing file holds nothing to drop: true).
inline bool dropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return !QFileInfo::exists(path);
    // Pages still to be written cannot be dropped.
    ::fdatasync(fd);
    const bool dropped = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

class ColdCache {
public:
    // What drops the database `c` is open on from the cache, or nullopt with
    // `why` set when it cannot be done. `serverScript`:
    // tools/pg-test-server.sh.
    static std::optional<ColdCache> of(db::Connection& c, const QString& serverScript, QString* why)
    {
        const db::ConnectionSettings& s = c.settings();
        ColdCache cold;
        if (s.isSqliteFile()) {
            for (const char* suffix : {"", "-wal", "-shm"})
                cold.m_files << s.database + QString::fromLatin1(suffix);
            return cold;
        }
        if (!c.dialect().isPostgres()) {
            *why = QStringLiteral("a SQLite database in memory is never in the system's cache");
            return std::nullopt;
        }
        // The cluster folder of tools/pg-test-server.sh holds the data folder
        // and the port the server was made with.
        const QDir data(db::scalar(c, QStringLiteral("SELECT current_setting('data_directory')")).toString());
        QDir cluster = data;
        if (!data.exists() || !cluster.cdUp() || !QFileInfo::exists(cluster.filePath(QStringLiteral("port")))
            || !QFileInfo::exists(serverScript)) {
            *why = QStringLiteral("the server's files (%1) are not those of a server of tools/pg-test-server.sh "
                                  "on this machine: it cannot be stopped and started here")
                       .arg(data.path());
            return std::nullopt;
        }
        cold.m_data = data.path();
        cold.m_cluster = cluster.path();
        cold.m_script = serverScript;
        return cold;
    }

    // Drops the database from the cache (stopping and starting its server);
    // false, with `why` set, when something could not be done.
    bool drop(QString* why) const
    {
        if (!m_cluster.isEmpty() && !server(QStringLiteral("halt"), why))
            return false;
        QStringList files = m_files;
        if (!m_data.isEmpty()) {
            QDirIterator it(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        for (const QString& f : files)
            if (!dropFromCache(f)) {
                *why = QStringLiteral("%1 could not be dropped from the cache").arg(f);
                return false;
            }
        return m_cluster.isEmpty() || server(QStringLiteral("resume"), why);
    }

    bool restartsServer() const { return !m_cluster.isEmpty(); }

private:
    bool server(const QString& command, QString* why) const
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {m_script, command, m_cluster});
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        *why = QStringLiteral("%1 %2 failed: %3")
                   .arg(m_script, command, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        return false;
    }

    QStringList m_files;     // SQLite: the database's files
    QString m_data;          // PostgreSQL: the cluster's data folder
    QString m_cluster;       // and the folder tools/pg-test-server.sh made
    QString m_script;
};

} // namespace bench
