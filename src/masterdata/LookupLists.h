#pragma once

#include "shell/Permissions.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace masterdata {

// The short lists of names other screens offer in their drop-down lists.
// Each is one table of names, edited by one lookup-list editor; other tables
// store the names as text, so nothing renames them.
enum class LookupKind {
    Category,                    // Item.Category
    CustomerType,                // Customer.CustomerType
    OrderType,                   // Orders.OrderType
    PaymentMethod,               // SODownPayment.PaymentMethod, ReceivePayment.PaymentMethod
    ProductCategoryForContainer, // Orders.ProductCategory
    State,                       // the state of every address
    Zone,                        // Customer.Zone
    Territory,                   // [User].Territory
};

enum class LookupDelete {
    None,    // the list offers no delete
    Guarded, // refused while a row carries the name, listing those rows
    Plain,   // the rows carrying the name keep it
};

struct LookupList {
    LookupKind kind = LookupKind::Category;
    QString table = {};
    QString column = {};
    QString permission = {};
    QString missingName = {};          // the save's (and a plain delete's) message for an empty name
    int maxLength = 0;            // 0: no limit of its own
    QString tooLong = {};              // the message for a name longer than maxLength, and its title
    QString tooLongTitle = {};
    LookupDelete deletion = LookupDelete::None;
    shell::Refusal deleteRefusal = shell::Refusal::Save;
    QString confirmation = {};         // the delete's Yes/No question
    QString usersSql = {};             // a guarded delete: what carries the name (one bound name), in order
    QString inUseFirstLine = {};       // a guarded delete's refusal, before the rows listed
    QStringList required = {};         // names the program needs, never deleted
};

const LookupList& lookupList(LookupKind kind);

// Every name of the list, ascending.
QStringList lookupNames(db::Connection& c, const LookupList& list);

// Whether the name is longer than the list allows (surrounding blanks do not count).
bool tooLongForList(const LookupList& list, const QString& name);

// Adds the name without its surrounding blanks unless the list holds it
// already (letter case and trailing blanks ignored); true when added.
// Throws db::Error.
bool addLookupName(db::Connection& c, const LookupList& list, const QString& name);

struct LookupDeleteResult {
    bool deleted = false;
    bool required = false; // a name the program needs
    QStringList users;     // a guarded delete refused: what carries the name
};

// Deletes the name in one transaction, unless the program needs it or, for
// a guarded delete, something carries it. Throws db::Error.
LookupDeleteResult deleteLookupName(db::Connection& c, const LookupList& list, const QString& name);

// The refusal of a guarded delete: its first line, then each row on a line of its own.
QString inUseText(const LookupList& list, const QStringList& users);

} // namespace masterdata
