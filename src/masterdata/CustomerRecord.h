#pragma once

#include "platform/db/RowVersion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace masterdata {

// A billing or shipping block of a customer (BillTo … BillFax, ShipTo … ShipFax).
struct AddressBlock {
    QString To, Address1, Address2, City, State, Zip, Contact, Phone, Fax;
};

// A customer as the customer editor holds it: box texts as typed, list
// entries as chosen ("" for none).
struct CustomerFields {
    QString Name;
    QString Address1, Address2, City, State, Zip, Contact, Phone, Fax, Email;
    QString TaxID, TaxRate, Discounts;
    QString Terms, Zone, CustomerType;
    std::optional<int> SalesRep; // the chosen rep's user ID
    QString CreditLimit, OceanFreightRate, FreightAcct;
    QString Memo, Memo2, Notes;
    bool RetainItemPrice = false;
    bool Inactive = false;
    bool sameBill = false; // "Same as Above": the billing block comes from the main fields
    AddressBlock bill;
    bool sameShip = false;
    AddressBlock ship;
};

// A stored customer as the editor shows it: empty columns read as "", the
// tax, discount, credit limit and ocean freight rate as plain number text
// ("0" when empty); sameBill and sameShip are not stored.
struct StoredCustomer {
    qint64 ID = 0;
    qint64 Version = 0;
    CustomerFields fields;
    QString RepName; // the rep's user name; "" when the customer has no rep or the rep's user row is gone

    // What the editor keeps of the customer it shows, for its save and rename.
    db::LoadedRow loadedRow() const { return {ID, Version}; }
};

// The customer whose Name matches `name` (surrounding blanks and letter case ignored).
std::optional<StoredCustomer> loadCustomer(db::Connection& c, const QString& name);

// The boxes a save requires that are left empty (a name of blanks is
// none), by their captions in the window's order: "Customer", "State",
// "Terms", "Sales Rep", "Ship Zone", "Type".
QStringList missingCustomerFields(const CustomerFields& f);

// What the save refuses before it writes anything.
enum class CustomerCheck {
    Ok,
    Required,           // a box missingCustomerFields names is empty
    TaxRateNotNumber,   // Tax % holds text that is not a number
    DiscountNotNumber,  // Disc. % holds text that is not a number
    TaxRateNegative,    // Tax % below 0
    DiscountOutOfRange, // Disc. % below 0 or above 100
    CreditLimitNegative, // Credit Limit a number below 0
    TaxRateOutOfRange,   // Tax % above 100 (an order takes no more)
    CreditLimitOutOfRange, // Credit Limit no number, or beyond its limit (format::fields::CreditLimit)
    FreightRateOutOfRange, // Ocean Freight Rate no number, below 0 or beyond its limit
};
CustomerCheck checkCustomer(const CustomerFields& f);

struct SavedCustomer {
    qint64 ID = 0;
    QString Name; // as stored
    bool added = false;
};

// Stores the customer in one transaction: the stored customer the editor
// loaded (`loaded`, over the version it loaded; its Name stays), or a new
// row (Name trimmed, DateEntered = `now`). Text columns are written only from
// boxes that are not empty, so an emptied box keeps the stored value;
// FreightAcct, Memo, Memo2 and Notes are written always. Requires
// checkCustomer(f) == Ok. Throws db::RecordChanged when another workstation
// changed or deleted the customer since it was loaded (or stored the new name
// first), db::Error for other failures; either way nothing is written.
SavedCustomer saveCustomer(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const CustomerFields& f,
                           const QString& enteredBy, const QDateTime& now);

} // namespace masterdata
