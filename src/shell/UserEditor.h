#pragma once

#include "platform/db/RowVersion.h"
#include "shell/PermissionGrants.h"
#include "shell/WebAccess.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// A [User] row as the user editor shows it. NULL texts read as "".
struct UserRecord {
    int ID = 0;
    QString Name;
    QString Username;
    QString Password;
    QString Type;
    QString Territory;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString Zip;
    QString Phone;
    QString Fax;
    QString Email;
    bool Inactive = false;
    QDate AccessDate; // invalid: none stored
    std::optional<int> DefaultLocationID;
    QString DefaultSalesType;
    std::optional<int> SalesOrderPrintQty;
    std::optional<int> InvoicePrintQty;
    std::optional<int> PackingSlipPrintQty;
    std::optional<int> PickTicketPrintQty;
    QString WebPermission;
    qint64 Version = 0; // the user's, their grants' and web customers'

    // What the editor keeps of the user it shows, for its save and delete.
    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

// What a save of the user editor takes: its boxes and choices as they stand
// ("" for an empty box or a list without a choice).
struct UserEdits {
    QString Name;
    QString Username;
    QString Password;
    QString Type;
    QString Territory;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString Zip;
    QString Phone;
    QString Fax;
    QString Email;
    bool Inactive = false;
    QDate AccessDate; // the date the picker shows
    // Whether the date was changed in the window: a user without an access
    // date keeps none unless it was.
    bool accessDateChanged = false;
    std::optional<int> DefaultLocationID; // none chosen
    QString DefaultSalesType;
    QString SalesOrderPrintQty; // the boxes' texts
    QString InvoicePrintQty;
    QString PackingSlipPrintQty;
    QString PickTicketPrintQty;
    WebAccess::Level WebPermission = WebAccess::Level::None;
    QList<PermissionEntry> granted; // "User Permissions", in list order
    QStringList webCustomers;       // "User Customers", in list order
};

// The rules of the user editor: finding, saving and deleting users.
class UserEditor {
public:
    // Orders and customers of a deleted user go to the house sales rep; the
    // partner's imported orders carry the import sales rep. Neither can be deleted.
    static constexpr int HouseSalesRep = 34;
    static constexpr int ImportSalesRep = 98;
    // The support user's name, never offered in the name list (letter case counts).
    static QString reservedName() { return QStringLiteral("Corvantis"); }

    // The names the editor offers: every user but the reserved one, by name.
    static QStringList names(db::Connection& c);
    // The user of that display name (letter case and trailing blanks aside).
    static std::optional<UserRecord> findByName(db::Connection& c, const QString& name);
    static std::optional<UserRecord> findById(db::Connection& c, int id);
    // Whether a user other than `exceptId` has this user name (letter case and
    // blanks around it aside).
    static bool usernameTaken(db::Connection& c, const QString& username, std::optional<int> exceptId);

    // A print-quantity box's value as stored: a whole number (halves to even),
    // none when the text is not a number or does not fit.
    static std::optional<int> printQuantity(const QString& text);

    // The boxes a save requires that are empty (a name of blanks is none),
    // by their captions in the window's order: "Name", "Type", "State".
    static QStringList missingFields(const UserEdits& e);

    enum class SaveResult {
        Saved,
        RequiredFields, // a box missingFields names is empty
        UsernameTaken,  // another user has the user name
    };
    struct Saved {
        SaveResult result = SaveResult::Saved;
        int ID = 0; // the user stored
    };
    // Stores the user the editor loaded (`loaded`, over the version it
    // loaded), or a new one under the typed name, with the editor's
    // write-when rules, then its grants and web customers, all in one
    // transaction. Nothing is written unless everything is. Throws
    // db::RecordChanged when another workstation changed or deleted the user
    // since it was loaded (or stored a user of the new name first).
    static Saved save(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const UserEdits& edits);

    // The restricted editor: a user who may not edit users changes their own
    // password (the row as loaded) and nothing else. An empty password
    // changes nothing. Throws db::RecordChanged as save does.
    static void changeOwnPassword(db::Connection& c, const db::LoadedRow& own, const QString& password);

    static bool isProtected(int userId) { return userId == HouseSalesRep || userId == ImportSalesRep; }
    enum class DeleteResult { Deleted, Protected };
    // Hands the user's orders and customers to the house sales rep and
    // deletes the user (as loaded), in one transaction; the orders are
    // locked first, as every save takes them (ledger::SaveLocks). The grants, web
    // customers and audit columns that name the user stay. Throws
    // db::RecordChanged when the user was changed or deleted since it was loaded.
    static DeleteResult remove(db::Connection& c, const db::LoadedRow& loaded);
};

} // namespace shell
