/*
 * Reads, checks, stores and deletes user rows for the editor window. Lookups turn a row into a
 * UserRecord, whose ID and version come back as the LoadedRow that a later save or delete is
 * checked against. Saving checks the required boxes first, then in one transaction locks the row,
 * tests the user name, gathers the columns to write, and stores the row, its permissions and its
 * web customers. Deleting locks the user and then the customers and orders it hands over.
 */
#include "shell/UserEditor.h"

#include "ledger/SaveLocks.h"
#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"
#include "platform/format/RequiredFields.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

UserRecord readUser(const db::Query& q)
{
    UserRecord u;
    u.ID = q.toInt(u"ID"_s);
    u.Name = q.text(u"Name"_s);
    u.Username = q.text(u"Username"_s);
    u.Password = q.text(u"Password"_s);
    u.Type = q.text(u"Type"_s);
    u.Territory = q.text(u"Territory"_s);
    u.Address1 = q.text(u"Address1"_s);
    u.Address2 = q.text(u"Address2"_s);
    u.City = q.text(u"City"_s);
    u.State = q.text(u"State"_s);
    u.Zip = q.text(u"Zip"_s);
    u.Phone = q.text(u"Phone"_s);
    u.Fax = q.text(u"Fax"_s);
    u.Email = q.text(u"Email"_s);
    u.Inactive = q.flag(u"Inactive"_s);
    u.AccessDate = q.date(u"AccessDate"_s);
    // Read as optional, so a NULL stays apart from a stored 0; the print quantities below are read
    // the same way.
    u.DefaultLocationID = q.optionalInt(u"DefaultLocationID"_s);
    u.DefaultSalesType = q.text(u"DefaultSalesType"_s);
    u.SalesOrderPrintQty = q.optionalInt(u"SalesOrderPrintQty"_s);
    u.InvoicePrintQty = q.optionalInt(u"InvoicePrintQty"_s);
    u.PackingSlipPrintQty = q.optionalInt(u"PackingSlipPrintQty"_s);
    u.PickTicketPrintQty = q.optionalInt(u"PickTicketPrintQty"_s);
    u.WebPermission = q.text(u"WebPermission"_s);
    u.Version = q.toInt64(QLatin1String(db::VersionColumn));
    return u;
}

// Names the table and key column for every version-checked lock and write here, so save, password
// change and delete all test the same row version.
const db::VersionedRow UserRow{u"User"_s, u"ID"_s};

// `where` becomes part of the SQL text, so it must be a fixed condition with one placeholder,
// which `value` fills. Should several rows match, the lowest ID wins.
std::optional<UserRecord> findOne(db::Connection& c, const QString& where, const QVariant& value)
{
    db::Query q(c, u"SELECT * FROM \"user\" WHERE "_s + where + u" ORDER BY ID LIMIT 1"_s);
    q.exec({value});
    if (!q.next())
        return std::nullopt;
    return readUser(q);
}

} // namespace

QStringList UserEditor::names(db::Connection& c)
{
    db::Query q(c, u"SELECT Name FROM \"user\" ORDER BY Name, ID"_s);
    q.exec();
    QStringList list;
    while (q.next()) {
        const QString name = q.text(u"Name"_s);
        if (name != reservedName())
            list << name;
    }
    return list;
}

// The name goes through the same nameKey that save applies before storing it, so both sides of the
// comparison have one form.
std::optional<UserRecord> UserEditor::findByName(db::Connection& c, const QString& name)
{
    return findOne(c, u"Name = ?"_s, db::nameKey(name));
}

std::optional<UserRecord> UserEditor::findById(db::Connection& c, int id) { return findOne(c, u"ID = ?"_s, id); }

bool UserEditor::usernameTaken(db::Connection& c, const QString& username, std::optional<int> exceptId)
{
    // Trimmed as save trims it before storing, so "  ann " is looked up as "ann".
    const QString key = username.trimmed();
    if (exceptId)
        return db::exists(c, u"SELECT 1 FROM \"user\" WHERE Username = ? AND ID <> ?"_s, {key, *exceptId});
    return db::exists(c, u"SELECT 1 FROM \"user\" WHERE Username = ?"_s, {key});
}

std::optional<int> UserEditor::printQuantity(const QString& text)
{
    const std::optional<double> number = format::toNumber(text);
    if (!number)
        return std::nullopt;
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return format::intHalfEven(*number);
}

QStringList UserEditor::missingFields(const UserEdits& e)
{
    // Each entry pairs a caption with whether its box is filled. Only the name is trimmed for the
    // test; Type and State count as filled as soon as they hold any text.
    return format::missingFields({{u"Name"_s, !db::nameKey(e.Name).trimmed().isEmpty()},
                                  {u"Type"_s, !e.Type.isEmpty()},
                                  {u"State"_s, !e.State.isEmpty()}});
}

UserEditor::Saved UserEditor::save(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const UserEdits& e)
{
    const QString name = db::nameKey(e.Name);
    if (!missingFields(e).isEmpty())
        return {SaveResult::RequiredFields, 0};

    // The login compares user names and passwords without the blanks around
    // them, so they are stored without them.
    const QString username = e.Username.trimmed();
    const QString password = e.Password.trimmed();

    db::Transaction t(c);
    std::optional<UserRecord> existing;
    if (loaded) {
        // Locked before it is read, so the row in `existing` is the version the editor loaded and
        // cannot change until the transaction ends.
        db::lockIfCurrent(c, UserRow, *loaded);
        existing = findById(c, loaded->key.toInt());
    }
    // An empty user name skips the test, since several users may have none. The user's own ID is
    // left out of the search; otherwise saving without changing the user name would find the
    // user's own row and be refused.
    if (!username.isEmpty() && usernameTaken(c, username, existing ? std::optional<int>(existing->ID) : std::nullopt))
        return {SaveResult::UsernameTaken, 0};

    // Collects the columns to write; one that is not added here is not part of the write.
    db::ColumnValues a;
    db::putWhenFilled(a, u"Address1"_s, e.Address1);
    db::putWhenFilled(a, u"Address2"_s, e.Address2);
    db::putWhenFilled(a, u"City"_s, e.City);
    db::putWhenFilled(a, u"State"_s, e.State);
    db::putWhenFilled(a, u"Zip"_s, e.Zip);
    db::putWhenFilled(a, u"Phone"_s, e.Phone);
    db::putWhenFilled(a, u"Fax"_s, e.Fax);
    db::putWhenFilled(a, u"Email"_s, e.Email);
    a.append({u"Inactive"_s, e.Inactive ? 1 : 0});
    // A user without an access date sees everything; showing today's date in
    // the picker must not quietly narrow that.
    const bool keepNoDate = existing && !existing->AccessDate.isValid() && !e.accessDateChanged;
    if (!keepNoDate)
        a.append({u"AccessDate"_s, e.AccessDate});
    if (e.DefaultLocationID)
        a.append({u"DefaultLocationID"_s, *e.DefaultLocationID});
    // No sales type chosen is stored as empty text, not NULL (a null QString binds as NULL).
    a.append({u"DefaultSalesType"_s, e.DefaultSalesType.isNull() ? u""_s : e.DefaultSalesType});
    a.append({u"Type"_s, e.Type});
    // For any other type the territory typed is ignored and the column is left out of the write.
    if (e.Type == u"Sales Rep"_s)
        db::putWhenFilled(a, u"Territory"_s, e.Territory);
    db::putWhenFilled(a, u"Username"_s, username);
    db::putWhenFilled(a, u"Password"_s, password);
    const std::pair<const char*, const QString*> quantities[] = {
        {"SalesOrderPrintQty", &e.SalesOrderPrintQty},
        {"InvoicePrintQty", &e.InvoicePrintQty},
        {"PackingSlipPrintQty", &e.PackingSlipPrintQty},
        {"PickTicketPrintQty", &e.PickTicketPrintQty},
    };
    // A box whose text gives no quantity adds no column, so an unreadable entry is not written as
    // 0.
    for (const auto& [column, text] : quantities)
        if (const std::optional<int> qty = printQuantity(*text))
            a.append({QString::fromLatin1(column), *qty});
    a.append({u"WebPermission"_s, WebAccess::storedValue(e.WebPermission)});

    // The ID is taken from saveRow because a new user has none before the row is stored, and the
    // permissions and web customers below are written under it.
    const int id =
        db::saveRow(c, UserRow, loaded, a, {{u"Name"_s, name}, {u"DateEntered"_s, core::Clock::today()}}).toInt();

    PermissionGrants::write(c, id, e.Type, e.granted);
    WebAccess::write(c, id, e.WebPermission, e.webCustomers);
    t.commit();
    return {SaveResult::Saved, id};
}

void UserEditor::changeOwnPassword(db::Connection& c, const db::LoadedRow& own, const QString& password)
{
    const QString typed = password.trimmed();
    // A password of blanks ends here, before any transaction starts, so the row and its version
    // stay as they were.
    if (typed.isEmpty())
        return;
    db::Transaction t(c);
    db::saveRow(c, UserRow, own, {{u"Password"_s, typed}});
    t.commit();
}

UserEditor::DeleteResult UserEditor::remove(db::Connection& c, const db::LoadedRow& loaded)
{
    const int userId = loaded.key.toInt();
    // Tested before anything is locked. The house sales rep must remain because the orders and
    // customers of deleted users are handed to it.
    if (isProtected(userId))
        return DeleteResult::Protected;
    db::Transaction t(c);
    db::lockIfCurrent(c, UserRow, loaded);
    // The orders and customers change hands: a window that loaded one before cannot write the old rep back.
    // The rep's customers and orders are locked first, in the order every save takes them, so that the
    // handing over waits for a save of several of them (or a customer's rename rewriting its orders)
    // instead of each holding what the other needs.
    const db::BoundStatement ofTheRep{u"SalesRep = ?"_s, {userId}};
    ledger::SaveLocks locks(c);
    locks.customersWhere(ofTheRep);
    locks.ordersWhere(ofTheRep);
    // The placeholders fill in order: the house rep's ID for SET, then the deleted user's ID from
    // the appended condition. For user 12, a customer at version 7 goes to rep 34 at version 8,
    // and a save still holding version 7 no longer matches.
    for (const QString& table : {u"Customer"_s, u"Orders"_s})
        db::exec(c,
                 db::BoundStatement{u"UPDATE %1 SET SalesRep = ?, Version = Version + 1 WHERE "_s.arg(table),
                                    {HouseSalesRep}}
                     + ofTheRep);
    // The ID alone is enough here, as the lock above has already checked the version. The row goes
    // last, once no customer or order has it as sales rep.
    db::exec(c, u"DELETE FROM \"user\" WHERE ID = ?"_s, {userId});
    t.commit();
    return DeleteResult::Deleted;
}

} // namespace shell
