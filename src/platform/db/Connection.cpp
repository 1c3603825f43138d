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

void Connection::open(const ConnectionSettings& settings)
{
    close();
    m_settings = settings;
    m_dialect = Dialect(settings.driver);
    m_depth = 0;
    m_rollbackOnly = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            settings.driver == Driver::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(settings.database);
        if (settings.driver == Driver::PostgreSQL) {
            if (!settings.server.isEmpty())
                db.setHostName(settings.server);
            if (settings.port)
                db.setPort(settings.port);
            db.setUserName(settings.user);
            db.setPassword(settings.password);
            db.setConnectOptions(settings.options.isEmpty() ? QStringLiteral("connect_timeout=10") : settings.options);
        } else {
            // Several workstations may share the file: wait for a writer rather than fail at once.
            db.setConnectOptions(settings.options.isEmpty() ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000") : settings.options);
        }
        if (!db.open()) {
            // libpq's reasons span lines with indented hints: one line reads better in a box.
            const QString why = errorText(db.lastError()).simplified();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw Error(QStringLiteral("Cannot open the database %1: %2").arg(settings.describe(), why));
        }
    }
    if (settings.driver == Driver::PostgreSQL) {
        execDirect(QStringLiteral("SET client_min_messages TO WARNING"));
        execDirect(QStringLiteral("SET DateStyle TO ISO, MDY"));
        if (!settings.schema.isEmpty()) {
            execDirect(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(settings.schema));
            execDirect(QStringLiteral("SET search_path TO %1, public").arg(settings.schema));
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
