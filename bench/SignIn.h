#pragma once

// The one way every timing program signs in, on any generated business: as
// the user --sign-in names (the generator's --sign-in USER:PASSWORD), else
// as its own administrator "bench" (password "bench"), made through the
// user editor's rules where the business has no user of that user name.
// The user is found by the login's own rule before anything is timed: a
// bench that cannot sign in says why and stops, instead of timing a
// refused login as the program's fault.

#include "GeneratedBench.h"
#include "platform/db/Connection.h"
#include "shell/Login.h"
#include "shell/UserEditor.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QStringList>
#include <QString>

namespace bench {

inline const QCommandLineOption SignInOption(QStringLiteral("sign-in"),
                                             QStringLiteral("Sign in as USER (the generator's --sign-in); default: the bench's own "
                                                            "administrator bench:bench, made where there is no user bench."),
                                             QStringLiteral("USER:PASSWORD"));

// Who signs in: the typed name and password, and the user the login finds.
struct BenchUser {
    QString name;
    QString password;
    shell::LoginUser user;
};

// The part of this program's command line that names its user, for the
// processes of its own it starts to sign in as the same.
inline QStringList signInArguments()
{
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        if (all[i] == QStringLiteral("--sign-in") && i + 1 < all.size())
            return {all[i], all[i + 1]};
        if (all[i].startsWith(QStringLiteral("--sign-in=")))
            return {all[i]};
    }
    return {};
}

// The user the command line names, or the bench's own, made where missing;
// an administrator the login lets in, or SetUpError saying why not.
inline BenchUser benchUser(const GeneratedBench& generated, db::Connection& c)
{
    const bool given = generated.isSet(SignInOption);
    QString name = QStringLiteral("bench"), password = QStringLiteral("bench");
    if (given) {
        const QString text = generated.value(SignInOption);
        const qsizetype colon = text.indexOf(u':');
        name = text.left(colon).trimmed();
        password = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
        if (name.isEmpty() || password.isEmpty())
            throw SetUpError{QStringLiteral("--sign-in: give USER:PASSWORD")};
    } else if (!shell::UserEditor::usernameTaken(c, name, std::nullopt)) {
        shell::UserEdits own;
        own.Name = QStringLiteral("Timing bench");
        own.Username = name;
        own.Password = password;
        own.Type = QStringLiteral("Admin");
        own.State = QStringLiteral("NY");
        if (shell::UserEditor::save(c, std::nullopt, own).result != shell::UserEditor::SaveResult::Saved)
            throw SetUpError{QStringLiteral("the bench's own user %1 could not be made (a user is named \"%2\")").arg(name, own.Name)};
    }
    const std::optional<shell::LoginUser> user = shell::Login::findUser(c, name, password);
    if (!user)
        throw SetUpError{given ? QStringLiteral("the login refuses %1 with the password --sign-in gives").arg(name)
                               : QStringLiteral("the business has a user %1 whose password is not %2: give --sign-in USER:PASSWORD "
                                                "(as the generator's --sign-in made it)")
                                     .arg(name, password)};
    if (user->Type != QStringLiteral("Admin"))
        throw SetUpError{QStringLiteral("%1 signs in as a %2, not an administrator: the bench opens every window and column")
                             .arg(name, user->Type)};
    return {name, password, *user};
}

} // namespace bench
