#include "shell/Login.h"

#include "platform/db/Query.h"
#include "shell/AppState.h"
#include "shell/ProgramSettings.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// The database compared passwords as padded text, so blanks at the end of a
// stored password never counted.
QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

std::optional<LoginUser> Login::findUser(db::Connection& c, const QString& username, const QString& password)
{
    const QString name = username.trimmed();
    const QString typed = password.trimmed();
    // The user is found by name alone; the password never reaches the
    // statement and is compared here, exactly (letter case included).
    db::Query q(c, u"SELECT ID, Type, Username, Password, AccessDate, SalesOrderPrintQty, InvoicePrintQty, "
                   "PackingSlipPrintQty, PickTicketPrintQty FROM \"user\" WHERE Username = ? AND Inactive <> 1 ORDER BY ID"_s);
    q.exec({name});
    while (q.next()) {
        if (q.isNull(u"Password"_s) || withoutTrailingBlanks(q.text(u"Password"_s)) != typed)
            continue;
        LoginUser u;
        u.ID = q.toInt(u"ID"_s);
        u.Type = q.text(u"Type"_s);
        u.Username = q.text(u"Username"_s);
        u.AccessDate = q.date(u"AccessDate"_s);
        u.SalesOrderPrintQty = q.optionalInt(u"SalesOrderPrintQty"_s);
        u.InvoicePrintQty = q.optionalInt(u"InvoicePrintQty"_s);
        u.PackingSlipPrintQty = q.optionalInt(u"PackingSlipPrintQty"_s);
        u.PickTicketPrintQty = q.optionalInt(u"PickTicketPrintQty"_s);
        return u;
    }
    return std::nullopt;
}

void Login::signIn(const LoginUser& user)
{
    ProgramState& s = AppState;
    s.CurrentUserID = user.ID;
    s.CurrentUserType = user.Type;
    s.CurrentUserName = user.Username;
    s.CurrentUserAccessDate = user.AccessDate.isValid() ? user.AccessDate : defaultAccessDate();
    // A quantity the user has none of keeps the one in force (the company's,
    // or one an earlier login of this run left).
    if (user.SalesOrderPrintQty)
        s.SalesOrderPrintQty = *user.SalesOrderPrintQty;
    if (user.InvoicePrintQty)
        s.InvoicePrintQty = *user.InvoicePrintQty;
    if (user.PackingSlipPrintQty)
        s.PackingSlipPrintQty = *user.PackingSlipPrintQty;
    if (user.PickTicketPrintQty)
        s.PickTicketPrintQty = *user.PickTicketPrintQty;
    LoadUserDefaults();
}

Login::Result Login::logIn(const QString& username, const QString& password)
{
    if (username.isEmpty())
        return Result::NoUsername;
    if (password.isEmpty())
        return Result::NoPassword;
    const auto user = findUser(AppState.db(), username, password);
    if (!user)
        return Result::Invalid;
    signIn(*user);
    return Result::LoggedIn;
}

} // namespace shell
