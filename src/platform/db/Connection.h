#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/ChangedRows.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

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

    // Throws db::Error naming the database when it cannot be opened: a
    // SQLite file whose folder does not exist is refused, not created.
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

    // How long a write waits for another workstation's lock before it gives
    // up with BusyMessage (SQLite: the busy time-out; PostgreSQL: lock_timeout).
    // A connection the server dropped takes it as its next session starts.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }
    static constexpr int DefaultBusyTimeout = 15000;

    // Transactions (see Transaction for the guard). Inner levels only count;
    // a rollback at any level makes the outermost commit fail. On SQLite the
    // outermost level starts BEGIN IMMEDIATE: it takes the write lock at once,
    // waiting its busy time-out for another workstation's save, so a
    // transaction that reads and then writes never fails half-way because it
    // cannot upgrade a read lock (SQLite does not wait there).
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Rows the work under way writes (db::noteChanged): kept until the
    // outermost transaction commits and then told to the listeners
    // (ChangeListener), forgotten when it rolls back; told at once outside
    // a transaction.
    void noteChanged(const ChangedRows& rows);

    // A read of the database as it stands when it begins (see Snapshot for
    // the guard): every statement until endSnapshot() sees that state,
    // whatever other workstations commit meanwhile, and none of them waits
    // for it. Nothing can be written in it. PostgreSQL: a REPEATABLE READ,
    // READ ONLY transaction; SQLite: a read transaction (in WAL mode writers
    // go on beside it) with writes refused (query_only). Not inside a
    // transaction. A connection lost meanwhile is not made again inside it.
    void beginSnapshot();
    void endSnapshot();

    // Told each statement a db::Query runs on the connection, with its values
    // as bound, before it runs (tests read the plans of what a window runs);
    // none: nothing is told.
    void watchStatements(std::function<void(const BoundStatement&)> watch) { m_watch = std::move(watch); }
    const std::function<void(const BoundStatement&)>& statementWatch() const { return m_watch; }

    // A mark of the transaction under way that outlives its session, by
    // which committed() tells whether it committed once a COMMIT lost its
    // answer with the connection: PostgreSQL's transaction ID. Empty on
    // SQLite, whose COMMIT that fails has not committed.
    QString transactionMark();
    // Whether the transaction `mark` names committed: asked on the session
    // made again after the connection was lost while it committed. Nothing
    // while the server has not yet ended it (the lost session ends it as
    // the server finds it gone).
    std::optional<bool> committed(const QString& mark);

    // Whether the SQLite file this connection opened is no longer the file
    // at its path (removed, moved, or another file put in its place): what
    // it writes then goes into a file nobody opens again. False on
    // PostgreSQL and for a database in memory.
    bool fileMoved();

    // Runs a statement without parameters (DDL, SET, PRAGMA). Throws on failure.
    void execDirect(const QString& sql);

    // The database for the next statement. A connection the server dropped is
    // made again here once nothing of a transaction is pending (the server's
    // reason is thrown when it still does not answer); inside the transaction
    // the loss cut off, it throws, so nothing runs outside that transaction.
    QSqlDatabase liveDatabase();
    // The error to throw for a failed statement: the busy and lost-connection
    // cases get their own sentences, every other failure the database's words.
    Error failure(const QSqlError& e, const QString& statement);

private:
    void openSession();
    void reconnect();

    QString m_name;
    ConnectionSettings m_settings;
    Dialect m_dialect;
    int m_timeout = 0;
    int m_busyTimeout = DefaultBusyTimeout;
    int m_depth = 0;
    bool m_opened = false;
    bool m_rollbackOnly = false;
    ChangedRows m_changed;
    std::function<void(const BoundStatement&)> m_watch;
};

// libpq's connection text for the PostgreSQL database of `settings`, made
// as the driver makes it for the program's connection (the connect time-out
// and encryption options included): what reaches the same server beside it.
QString libpqConnectionText(const ConnectionSettings& settings);

// Whether the disk that holds `folder` has less room left than `bytes` for
// this user. A SQLite write that failed for want of room leaves the disk so:
// what it wrote of its work stays there (a journal grown) or was needed
// whole (a copy, which SQLite takes back when it fails).
bool lacksRoom(const QString& folder, qint64 bytes);

} // namespace db
