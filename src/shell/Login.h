#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace shell {

// The user row a login finds.
struct LoginUser {
    int ID = 0;
    QString Type;
    QString Username; // as stored, not as typed
    QDate AccessDate; // invalid when the row holds none
    // NULL: the user has no quantity of their own.
    std::optional<int> SalesOrderPrintQty;
    std::optional<int> InvoicePrintQty;
    std::optional<int> PackingSlipPrintQty;
    std::optional<int> PickTicketPrintQty;
};

// Logging a user in, without the window.
class Login {
public:
    enum class Result {
        LoggedIn,
        NoUsername, // the user name box is empty
        NoPassword, // the password box is empty
        Invalid,    // no active user with that name and password
    };

    // The active user (Inactive 0) whose user name is the typed one, blanks
    // around it and letter case aside, and whose password is the typed one
    // without the blanks around it, compared character for character. The
    // typed text is only ever bound, never part of the statement.
    static std::optional<LoginUser> findUser(db::Connection& c, const QString& username, const QString& password);

    // Puts the user into the program-wide state: identity, access date
    // (1/1/2000 when none), the print quantities the user has of their own
    // (the others stay as they are), then the user's defaults.
    static void signIn(const LoginUser& user);

    // The login of the typed values on the program's connection: the two
    // empty-box checks, the look-up and, when found, the sign-in. A name made
    // only of blanks is not empty.
    static Result logIn(const QString& username, const QString& password);
};

} // namespace shell
