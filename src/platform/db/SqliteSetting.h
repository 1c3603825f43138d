#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

#include <algorithm>

namespace db {

// A setting of a SQLite file's connection (a PRAGMA of a number) changed
// while this lives and put back as it was after; nothing on PostgreSQL or on
// a database in memory.
class SqliteSetting {
public:
    SqliteSetting(Connection& c, const QString& pragma, qint64 value) : m_c(c), m_pragma(pragma)
    {
        if (!appliesTo(c))
            return;
        m_was = scalar(c, QStringLiteral("PRAGMA %1").arg(pragma));
        c.execDirect(QStringLiteral("PRAGMA %1 = %2").arg(pragma).arg(value));
    }
    ~SqliteSetting()
    {
        if (!m_was.isValid())
            return;
        try {
            m_c.execDirect(QStringLiteral("PRAGMA %1 = %2").arg(m_pragma).arg(m_was.toLongLong()));
        } catch (const Error&) {
            // A connection that went away took the setting with it.
        }
    }
    // Whether a setting would be changed on `c` (a SQLite file's connection).
    static bool appliesTo(const Connection& c) { return c.settings().isSqliteFile() && !c.dialect().isPostgres(); }

    // The value it had, or -1 where nothing was changed.
    qint64 was() const { return m_was.isValid() ? m_was.toLongLong() : -1; }

    SqliteSetting(const SqliteSetting&) = delete;
    SqliteSetting& operator=(const SqliteSetting&) = delete;

private:
    Connection& m_c;
    QString m_pragma;
    QVariant m_was;
};

// The page cache every SQLite file's connection keeps, in KiB.
inline constexpr qint64 ConnectionCacheKiB = 32768;

// The page cache, in KiB, for a transaction on a SQLite file that writes
// some `bytes`. SQLite's pager keeps the pages a transaction has written
// until it commits; once they are nine tenths of its cache, every new page
// first writes an older one to the log, and whatever reads that page again
// reads it back from there. A cache that holds what is written keeps them; a
// larger one would only be fresh memory for pages read once. From `least`,
// and no more than half a gigabyte: past that the work spills as before,
// slower, but the workstation's memory is not one task's to take.
inline qint64 cacheToHoldKiB(qint64 bytes, qint64 least)
{
    return std::clamp(bytes / 1024, least, qint64(512) * 1024);
}

} // namespace db
