#include "gendata/BulkWriting.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace gendata {

namespace {

// KiB, as SQLite reads a negative cache size.
constexpr qint64 GeneratingCacheKiB = 512 * 1024;

} // namespace

BulkWriting::BulkWriting(db::Connection& c) : m_c(c)
{
    if (c.dialect().isPostgres()) {
        c.execDirect(u"SET synchronous_commit TO OFF"_s);
        return;
    }
    if (!c.settings().isSqliteFile())
        return;
    m_journal = db::scalar(c, u"PRAGMA journal_mode"_s).toString();
    m_cache = db::scalar(c, u"PRAGMA cache_size"_s).toLongLong();
    m_temp = db::scalar(c, u"PRAGMA temp_store"_s).toInt();
    try {
        db::scalar(c, u"PRAGMA journal_mode = DELETE"_s);
    } catch (const db::Error&) {
        // Another connection on the file keeps it in WAL mode: the
        // business is written through the log, only slower.
    }
    c.execDirect(u"PRAGMA cache_size = -%1"_s.arg(GeneratingCacheKiB));
    c.execDirect(u"PRAGMA temp_store = MEMORY"_s);
}

BulkWriting::~BulkWriting()
{
    try {
        if (m_c.dialect().isPostgres()) {
            m_c.execDirect(u"SET synchronous_commit TO DEFAULT"_s);
            return;
        }
        if (m_journal.isEmpty())
            return;
        m_c.execDirect(u"PRAGMA cache_size = %1"_s.arg(m_cache));
        m_c.execDirect(u"PRAGMA temp_store = %1"_s.arg(m_temp));
        db::scalar(m_c, u"PRAGMA journal_mode = %1"_s.arg(m_journal));
    } catch (const db::Error&) {
        // A connection that went away took its settings with it; the next
        // opening of the file sets its journal again.
    }
}

} // namespace gendata
