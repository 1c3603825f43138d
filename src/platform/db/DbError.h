#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace db {

// A failed database call. Carries the database's own message, which the
// "Database Error" box shows, and the statement for the developer.
class Error : public std::runtime_error {
public:
    Error(const QString& message, const QString& statement = {}, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_code(nativeCode) {}
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }
    // The engine's own error code (PostgreSQL's SQLSTATE, SQLite's result code).
    const QString& nativeCode() const { return m_code; }

    // The server went away, or does not answer again: a failure that passes
    // once it is back. What the transaction under way wrote went with it,
    // unless the COMMIT itself lost its answer (Connection::committed).
    static Error lost(const QString& message, const QString& statement = {}, const QString& nativeCode = {})
    {
        Error e(message, statement, nativeCode);
        e.m_lost = true;
        return e;
    }
    bool connectionLost() const { return m_lost; }

    // A unique index refused the row: what an "already exists" check maps to
    // its own message when two workstations write the same name at once.
    bool isUniqueViolation() const
    {
        // PostgreSQL's unique_violation; SQLite's unique index and primary key.
        if (m_code == QLatin1String("23505") || m_code == QLatin1String("2067") || m_code == QLatin1String("1555"))
            return true;
        // SQLite without extended result codes reports any constraint as 19.
        return m_code == QLatin1String("19") && m_message.contains(QLatin1String("UNIQUE constraint failed"));
    }

private:
    QString m_message;
    QString m_statement;
    QString m_code;
    bool m_lost = false;
};

// What a workstation is told when another one holds the database's write
// lock (SQLite) or the rows it needs (PostgreSQL) past the busy time-out.
inline constexpr auto BusyMessage = "The database is busy: another workstation is saving. Try again in a moment.";
// What is shown when the server went away and gave no reason.
inline constexpr auto ConnectionLostMessage = "The connection to the database was lost.";

// A message of lines (libpq's reason and its indented hint, "Connection
// refused\n\tIs the server running…") as one line of sentences, each
// ending with its full stop, so that a sentence of ours can follow it.
inline QString asSentences(const QString& text)
{
    QStringList sentences;
    for (QString line : text.split(u'\n')) {
        line = line.simplified();
        if (line.isEmpty())
            continue;
        const QChar last = line.back();
        if (last != u'.' && last != u'?' && last != u'!')
            line += u'.';
        sentences << line;
    }
    return sentences.join(u' ');
}

// The database's own words for a failure, or the driver's where it gave none.
inline QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return asSentences(t);
}

// SQLite's primary result code in an engine's code (its extended codes
// keep it in their low byte), or -1 for none and for PostgreSQL's. A
// PostgreSQL code always has five characters, and some are all digits
// (22021, a text the encoding cannot hold): only SQLite's shorter codes are
// read as numbers, or such a refusal would read as one of SQLite's.
inline int sqliteResultCode(const QString& nativeCode)
{
    if (nativeCode.isEmpty() || nativeCode.size() >= 5)
        return -1;
    bool isNumber = false;
    const int code = nativeCode.toInt(&isNumber);
    return isNumber ? code & 0xff : -1;
}

// True when the engine gave up waiting for another connection's lock:
// SQLite's SQLITE_BUSY (with its extended codes), or PostgreSQL's
// lock_not_available (the lock time-out) and deadlock_detected.
inline bool isBusyCode(const QString& nativeCode)
{
    if (nativeCode == QLatin1String("55P03") || nativeCode == QLatin1String("40P01"))
        return true;
    return sqliteResultCode(nativeCode) == 5;
}

// True when SQLite could not write what it had to: SQLITE_FULL ("database
// or disk is full": the disk, or a page limit of its own) or SQLITE_IOERR
// ("disk I/O error": the disk full, or any other failure of the system).
// Only the room left on the disk tells which.
inline bool isWriteFailureCode(const QString& nativeCode)
{
    const int code = sqliteResultCode(nativeCode);
    return code == 13 || code == 10;
}

// True when a failure passes by itself, so that the work is to wait and be
// done again rather than given up: another workstation's lock, or a server
// that went away.
inline bool isPassing(const Error& e)
{
    return isBusyCode(e.nativeCode()) || e.connectionLost();
}

// Why a write failed when the disk that holds `folder` has no room left
// (the folder as shown): the words go after "Cannot …: ".
inline QString diskFullReason(const QString& folder)
{
    return QStringLiteral("the disk that holds %1 is full").arg(folder);
}

} // namespace db
