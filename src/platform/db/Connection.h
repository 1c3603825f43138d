#pragma once

#include "platform/db/ConnectionSettings.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// The one database connection of a workstation. Every statement runs on the
// user-interface thread through it; transactions nest by depth, so a posting
// that opens its own transaction joins the caller's.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws db::Error naming the database when it cannot be opened.
    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;

    Driver driver() const { return m_dialect.driver(); }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    const ConnectionSettings& settings() const { return m_settings; }

    // Seconds a statement may run; 0 = no limit. PostgreSQL enforces it;
    // SQLite has no statement time-out and only keeps the value.
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_timeout; }

    // Transactions (see Transaction for the guard). Inner levels only count;
    // a rollback at any level makes the outermost commit fail.
    void begin();
    // As begin(), but an outermost transaction takes the database's write lock
    // at once (SQLite: BEGIN IMMEDIATE), so a long rewrite neither waits
    // half-way for another workstation nor lets one write in between. Inside
    // an open transaction it joins it like begin(). On PostgreSQL the same as
    // begin(): lock the tables with LOCK TABLE inside the transaction.
    void beginImmediate();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Runs a statement without parameters (DDL, SET, PRAGMA). Throws on failure.
    void execDirect(const QString& sql);

private:
    QString m_name;
    ConnectionSettings m_settings;
    Dialect m_dialect;
    int m_timeout = 0;
    int m_depth = 0;
    bool m_rollbackOnly = false;
};

} // namespace db
