#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// What the order window takes from the customer chosen in its customer box:
// the customer's defaults for a new order's header, and the customer's
// account position with its warnings (colours only: nothing is refused).
namespace orders {

// The customer's columns that fill an order's header. A column that is
// empty (NULL) is an empty text or nothing, so the window can tell "none"
// from a value.
struct OrderCustomer {
    std::optional<Money> OceanFreightRate;
    bool RetainItemPrice = false;
    QString ShipTo, ShipAddress1, ShipAddress2, ShipCity, ShipState, ShipZip, ShipContact, ShipPhone, ShipFax;
    QString BillTo, BillAddress1, BillAddress2, BillCity, BillState, BillZip, BillContact, BillPhone, BillFax;
    std::optional<Money> Discounts; // percent
    std::optional<Money> TaxRate;   // percent
    QString Terms;
    QString FreightAcct;
    QString Memo;  // the default order memo
    QString Memo2; // the customer memo
    std::optional<int> SalesRep; // the rep's user ID
    QString SalesRepName;        // "" when no user has that ID
    std::optional<Money> CreditLimit;
};

// The customer of that name (letter case and trailing blanks ignored);
// none for an empty name or one without a row.
std::optional<OrderCustomer> loadOrderCustomer(db::Connection& c, const QString& name);

// The customer's account as the order window shows it: the balance of the
// invoices dated in the last 60 days (today included), the rest of the
// balance, and the average days to pay ("N/A" when nothing was paid).
struct AccountPosition {
    Money recent;
    Money older;
    QString averageDays;
};
AccountPosition accountPosition(db::Connection& c, const QString& customer, const QDate& today);

// The colour a warning box takes.
enum class AccountFlag { Normal, Yellow, Red };
// The older balance: yellow above one cent.
AccountFlag olderBalanceFlag(const Money& older);
// The credit limit (0 for a customer without one): red when below 0; yellow
// when above 0 and the whole balance has reached it; otherwise normal.
AccountFlag creditLimitFlag(const Money& limit, const Money& balance);

// The partner's two accounts, whose orders are drop shipments with lines
// confirmed from stock.
bool isPartnerCustomer(const QString& customer);
inline constexpr auto PartnerOrderType = "ZUROVE - DROP SHIP";
inline constexpr auto PartnerLineStatus = "CONFIRMED-IN STOCK";

} // namespace orders
