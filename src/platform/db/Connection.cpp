#include "platform/db/Connection.h"

#include "platform/db/DbError.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

namespace db {

namespace {
QAtomicInt g_connectionCounter;

} // namespace

Connection::Connection()
    : m_name(QStringLiteral("selvage-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionSpec& spec)
{
    close();
    m_spec = spec;
    m_dialect = Dialect(spec.driver);
    m_depth = 0;
    m_rollbackOnly = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            spec.driver == Driver::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(spec.database);
        if (spec.driver == Driver::PostgreSQL) {
            if (!spec.server.isEmpty())
                db.setHostName(spec.server);
            if (spec.port)
                db.setPort(spec.port);
            db.setUserName(spec.user);
            db.setPassword(spec.password);
            db.setConnectOptions(spec.options.isEmpty() ? QStringLiteral("connect_timeout=10") : spec.options);
        } else {
            // Several workstations may share the file: wait for a writer rather than fail at once.
            db.setConnectOptions(spec.options.isEmpty() ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000") : spec.options);
        }
        if (!db.open()) {
            // libpq's reasons span lines with indented hints: one line reads better in a box.
            const QString why = errorText(db.lastError()).simplified();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw Error(QStringLiteral("Cannot open the database %1: %2").arg(spec.describe(), why));
        }
    }
    if (spec.driver == Driver::PostgreSQL) {
        execDirect(QStringLiteral("SET client_min_messages TO WARNING"));
        execDirect(QStringLiteral("SET DateStyle TO ISO, MDY"));
        if (!spec.schema.isEmpty()) {
            execDirect(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(spec.schema));
            execDirect(QStringLiteral("SET search_path TO %1, public").arg(spec.schema));
        }
    }
    setCommandTimeout(0);
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::setCommandTimeout(int seconds)
{
    if (m_dialect.isPostgres() && isOpen())
        execDirect(QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
    m_timeout = seconds;
}

void Connection::execDirect(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw Error(errorText(q.lastError()), sql);
}

void Connection::begin()
{
    if (m_depth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw Error(errorText(db.lastError()), QStringLiteral("BEGIN"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Connection::beginImmediate()
{
    if (m_depth == 0 && driver() == Driver::SQLite) {
        // QSQLITE's own commit and rollback end it like any other transaction.
        execDirect(QStringLiteral("BEGIN IMMEDIATE"));
        m_rollbackOnly = false;
        ++m_depth;
        return;
    }
    begin();
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw Error(QStringLiteral("Commit without a transaction."));
    if (--m_depth > 0)
        return;
    QSqlDatabase db = database();
    if (m_rollbackOnly) {
        db.rollback();
        m_rollbackOnly = false;
        throw Error(QStringLiteral("The transaction was rolled back by an inner failure."));
    }
    if (!db.commit()) {
        const QString why = errorText(db.lastError());
        db.rollback();
        throw Error(why, QStringLiteral("COMMIT"));
    }
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    database().rollback();
    m_rollbackOnly = false;
}

} // namespace db
