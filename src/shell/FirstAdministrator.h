#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace shell {

// A new database has nobody who can log in: start-up first asks for the
// first administrator's user name and password.
class FirstAdministrator {
public:
    enum class Result {
        Created,
        NoUsername,    // empty, or only blanks
        NoPassword,    // empty, or only blanks
        Mismatch,      // the confirmation differs
        UsernameTaken, // a user already has that user name or name
    };

    // True when no user of type "Admin" can log in (active, with a user name and a password).
    static bool needed(db::Connection& c);

    // Creates the administrator: Type "Admin", active, the user name (blanks
    // around it removed) also as the display name, the password as the login
    // compares it (blanks around it removed).
    static Result create(db::Connection& c, const QString& username, const QString& password, const QString& confirmation);
};

} // namespace shell
