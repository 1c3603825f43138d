#pragma once

#include <QSqlError>
#include <QString>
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
};

// The database's own words for a failure, or the driver's where it gave none.
inline QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

} // namespace db
