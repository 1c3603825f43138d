#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A report that cannot be built or run as asked: a layout that does not fit
// its data, a formula that does not parse, a name that is not in the layout.
// The message is meant for the user's message box and names what is wrong.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
