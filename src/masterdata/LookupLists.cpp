/*
 * Reads, extends and prunes the small name tables with one set of functions, driven by a
 * descriptor per list. A caller fetches the descriptor with lookupList and passes it back in; it
 * supplies the table and column the SQL is built from, the delete policy and the message texts.
 * Adding and deleting both pass the name through records::storedName and compare by db::nameKey,
 * so they match names by the same rule. Refusals come back as return values, while database
 * failures are thrown.
 */
#include "masterdata/LookupLists.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Identifiers.h"
#include "platform/db/Query.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "records/Lists.h"
#include "records/NamedRows.h"
#include "shell/PermissionNames.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

QString permissionName(const char* name) { return QString::fromLatin1(name); }

// Built once, on the first call, and kept until the program ends, so references to its entries
// stay valid. A field left out of an entry keeps its default from LookupList: Zone names no
// deletion and so has LookupDelete::None, and its maxLength of 0 means no limit. Initializers must
// follow the order in which the struct declares its fields.
const std::vector<LookupList>& allLookupLists()
{
    // Order entry starts every order as "REGULAR" and the partner's as "ZUROVE - DROP SHIP".
    static const std::vector<LookupList> lists = {
        {.kind = LookupKind::Category,
         .table = u"Category"_s,
         .column = u"Name"_s,
         .permission = permissionName(perm::CategoryEntry),
         .missingName = u"Category Name is Required."_s,
         .deletion = LookupDelete::Guarded,
         .confirmation = u"Are you sure you want to delete the selected category?"_s,
         .usersSql = u"SELECT Name FROM Item WHERE Category = ? ORDER BY Name, ID"_s,
         .inUseFirstLine = u"The category cannot be deleted because it is assigned to the following items:"_s},
        {.kind = LookupKind::CustomerType,
         .table = u"CustomerType"_s,
         .column = u"Name"_s,
         .permission = permissionName(perm::CustomerTypeEntry),
         .missingName = u"Name is Required."_s,
         .deletion = LookupDelete::Guarded,
         .confirmation = u"Are you sure you want to delete the selected Customer Type?"_s,
         .usersSql = u"SELECT Name FROM Customer WHERE CustomerType = ? ORDER BY Name, ID"_s,
         .inUseFirstLine = u"The Customer Type cannot be deleted because it is assigned to the following Customers:"_s},
        {.kind = LookupKind::OrderType,
         .table = u"OrderType"_s,
         .column = u"Name"_s,
         .permission = permissionName(perm::OrderTypeEntry),
         .missingName = u"Order Type Name is Required."_s,
         .deletion = LookupDelete::Guarded,
         .deleteRefusal = shell::Refusal::Delete,
         .confirmation = u"Are you sure you want to delete the selected Order Type?"_s,
         .usersSql = u"SELECT ID FROM Orders WHERE OrderType = ? ORDER BY ID"_s,
         .inUseFirstLine = u"The Order Type cannot be deleted because it is assigned to the following Orders:"_s,
         .required = {u"REGULAR"_s, u"ZUROVE - DROP SHIP"_s}},
        {.kind = LookupKind::PaymentMethod,
         .table = u"PaymentType"_s,
         .column = u"PaymentType"_s,
         .permission = permissionName(perm::PaymentmethodEntry),
         .missingName = u"Payment Name is Required."_s,
         .deletion = LookupDelete::Plain,
         .confirmation = u"Are you sure you want to delete this Payment Method?"_s},
        {.kind = LookupKind::ProductCategoryForContainer,
         .table = u"ProductCategoryForContainer"_s,
         .column = u"ProductCategory"_s,
         .permission = permissionName(perm::ProductCategoryForContainerEntry),
         .missingName = u"Product Category Name is Required."_s,
         .deletion = LookupDelete::Plain,
         .confirmation = u"Are you sure you want to delete this Product Category?"_s},
        {.kind = LookupKind::State,
         .table = u"State"_s,
         .column = u"State"_s,
         .permission = permissionName(perm::StateEntry),
         .missingName = u"State Name is Required."_s,
         .maxLength = 20,
         .tooLong = u"State Name cannot be longer than 20 characters. Please Re-Enter."_s,
         .tooLongTitle = u"Invalid State Name"_s},
        {.kind = LookupKind::Zone,
         .table = u"Zone"_s,
         .column = u"Name"_s,
         .permission = permissionName(perm::ZoneEntry),
         .missingName = u"Zone Name is Required."_s},
        {.kind = LookupKind::Territory,
         .table = u"Territory"_s,
         .column = u"Name"_s,
         .permission = permissionName(perm::TerritoryEntry),
         .missingName = u"Territory Name is Required."_s},
    };
    return lists;
}

// `key` must already be a db::nameKey. Table and column become part of the statement text, since
// SQL cannot bind identifiers, and so come from the descriptor; the name is bound.
bool holdsName(db::Connection& c, const LookupList& list, const QString& key)
{
    return db::exists(c, u"SELECT 1 FROM %1 WHERE %2 = ?"_s.arg(db::quoteIdentifier(list.table), list.column), {key});
}

} // namespace

const LookupList& lookupList(LookupKind kind)
{
    for (const LookupList& l : allLookupLists())
        if (l.kind == kind)
            return l;
    // Reaching this point is undefined behaviour, so a new LookupKind needs its entry in
    // allLookupLists at the same time.
    Q_UNREACHABLE();
}

QStringList lookupNames(db::Connection& c, const LookupList& list)
{
    return records::columnValues(c, list.table, list.column);
}

bool tooLongForList(const LookupList& list, const QString& name)
{
    // With State's limit of 20, a name of 20 letters plus a trailing blank passes and one of 21
    // letters does not.
    return list.maxLength > 0 && records::storedName(name).size() > list.maxLength;
}

bool addLookupName(db::Connection& c, const LookupList& list, const QString& name)
{
    const QString stored = records::storedName(name);
    // Taken before the transaction below opens, so the handler can tell whether a caller's
    // transaction was already running; if so, a unique violation is passed on to that caller.
    const int outer = c.transactionDepth();
    try {
        db::Transaction tx(c);
        // This look-up answers the ordinary duplicate; the unique index still decides when two
        // workstations add the same name at once.
        if (holdsName(c, list, db::nameKey(stored)))
            return false;
        db::insertRow(c, list.table, {{list.column, stored}});
        tx.commit();
        return true;
    } catch (const db::Error& e) {
        // Another workstation added the name since the look-up: it is in the list.
        if (e.isUniqueViolation() && outer == 0)
            return false;
        throw;
    }
}

LookupDeleteResult deleteLookupName(db::Connection& c, const LookupList& list, const QString& name)
{
    LookupDeleteResult result;
    const QString key = db::nameKey(records::storedName(name));
    // Tested before any transaction opens. The comparison ignores case, so "regular" is refused
    // just like "REGULAR".
    for (const QString& needed : list.required)
        if (needed.compare(key, Qt::CaseInsensitive) == 0) {
            result.required = true;
            return result;
        }
    db::Transaction tx(c);
    if (list.deletion == LookupDelete::Guarded) {
        db::Query q(c, list.usersSql);
        q.exec({key});
        while (q.next())
            result.users << q.value(0).toString();
        // Returns without a commit; the names collected so far are the reason for the refusal, and
        // inUseText turns them into the message.
        if (!result.users.isEmpty())
            return result;
    }
    // The number of rows deleted is not looked at, so a name that is already gone also ends as
    // deleted.
    db::exec(c, u"DELETE FROM %1 WHERE %2 = ?"_s.arg(db::quoteIdentifier(list.table), list.column), {key});
    tx.commit();
    result.deleted = true;
    return result;
}

QString inUseText(const LookupList& list, const QStringList& users)
{
    // Each line ends in a line break, the last one included: users A and B give the first line,
    // "A" and "B", then a final break.
    QString text = list.inUseFirstLine + u'\n';
    for (const QString& user : users)
        text += user + u'\n';
    return text;
}

} // namespace masterdata
