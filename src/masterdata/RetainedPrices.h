#pragma once

#include "platform/format/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace masterdata {

// The prices a customer with "Retain Item Pricing" buys at, one pair per
// item: WarehousePrice for sales of type "Regular", FOBPrice for every other
// sales type. No price (NULL) means the item's own price applies.
struct RetainedPrice {
    std::optional<qint64> ItemID;            // the row's ItemID
    QString ItemName, Description;           // the item's; "" when the item row is gone
    std::optional<Money> WarehousePrice;     // the customer's "Cust. FOB Price"
    std::optional<Money> FOBPrice;           // the customer's "Cust. Fact. Price"
    std::optional<Money> ItemWarehousePrice; // the item's "FOB Price"
    std::optional<Money> ItemFOBPrice;       // the item's "Fact. Price"
    QDateTime Modified;
};

// The customer's retained prices in ascending order of the item's name (rows
// whose item is gone first), each beside the item's own prices.
QList<RetainedPrice> loadRetainedPrices(db::Connection& c, const QString& customer);

// The item of that name with its own prices as the customer's starting
// prices, modified `now`; nothing when no item has the name.
std::optional<RetainedPrice> newRetainedPrice(db::Connection& c, const QString& itemName, const QDateTime& now);

// Replaces every retained price of the customer with `prices`, each stamped
// `now`, in one transaction: a failure leaves the stored prices as they were.
// Rows without an item ID are not stored. The stored prices are replaced only
// while they are still those the window loaded (`loaded`, from
// loadRetainedPrices): when an order or another workstation retained,
// changed or removed a price since, or the customer was renamed or deleted,
// nothing is written and db::RecordChanged is thrown. A price beyond its
// limit (format::fields) throws format::RangeError, nothing written. Throws
// db::Error (an item listed twice among them).
void saveRetainedPrices(db::Connection& c, const QString& customer, const QList<RetainedPrice>& loaded,
                        const QList<RetainedPrice>& prices, const QDateTime& now);

} // namespace masterdata
