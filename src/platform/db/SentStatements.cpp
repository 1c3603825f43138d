/*
 * Sends a batch of SQL to PostgreSQL in one call and reads its answers later, or runs the
 * statements one by one when that way is closed. m_conn is set only after a successful send, and
 * reading does nothing without it. wait() turns the first refusal into an exception; the
 * destructor drops whatever is left.
 */
#include "platform/db/SentStatements.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverLibrary.h"
#include "platform/db/LibPq.h"

#include <QSqlError>

namespace db {

SentStatements::SentStatements(Connection& c, const QStringList& statements) : m_c(c)
{
    if (statements.isEmpty())
        return;
    void* conn = c.dialect().isPostgres() && libpq().complete() ? driverHandle(c.liveDatabase(), "pg_conn*") : nullptr;
    if (!conn) {
        for (const QString& sql : statements)
            c.execDirect(sql);
        return;
    }
    m_sql = statements.join(QStringLiteral(";\n"));
    if (libpq().sendQuery(conn, m_sql.toUtf8().constData()) != 1)
        throw libpqFailure(c, conn, nullptr, m_sql);
    m_conn = conn;
}

SentStatements::~SentStatements()
{
    readAnswers(false);
}

void SentStatements::readAnswers(bool keepRefusal)
{
    if (!m_conn)
        return;
    // Every result is read, so that the connection takes statements again.
    while (void* result = libpq().getResult(m_conn)) {
        // A statement that returns rows has another status than CommandOk, so it counts as refused
        // here.
        if (keepRefusal && !m_refused && libpq().resultStatus(result) != LibPq::CommandOk)
            m_refused = result;
        else
            libpq().clear(result);
    }
}

void SentStatements::wait()
{
    readAnswers(true);
    // Emptied before the throw, so the destructor finds nothing left to read.
    void* conn = std::exchange(m_conn, nullptr);
    if (void* refused = std::exchange(m_refused, nullptr))
        throw libpqFailure(m_c, conn, refused, m_sql);
}

} // namespace db
