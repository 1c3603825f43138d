#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed database call. Carries the database's own message, which the
// "Database Error" box shows, and the statement for the developer.
class Error : public std::runtime_error {
public:
    Error(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

} // namespace db
