#pragma once

#include "platform/format/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// Which catalogue and retained prices a sales type takes: "Regular"
// (exactly so spelled, letter case counting) the warehouse price and the
// landed cost, every other sales type ("Container", "regular") the FOB price
// and the factory cost.
enum class PriceBasis { Warehouse, FOB };
PriceBasis priceBasis(const QString& salesType);

// What a new line takes from the item it names. A figure the item row
// leaves empty (NULL) is nothing.
struct PickedItem {
    int ID = 0;
    std::optional<Money> price; // by the sales type
    std::optional<Money> cost;  // by the sales type
    std::optional<Money> Weight;
    QString VendorPartNumber;
    QString Category;
    QString Description;
    std::optional<Money> YardsPerRoll;
};

// The item of that name (as the item list shows it), priced and costed for
// the sales type; nothing when no item has the name (renamed or deleted
// since the list was filled).
std::optional<PickedItem> pickItem(db::Connection& c, const QString& itemName, const QString& salesType);

// The yards of the item free at the location: on hand less committed; 0
// when the item has no stock row there or its figures are empty.
Money availableQuantity(db::Connection& c, int itemId, const QString& location);

// The price the customer retains for the item in the sales type's column
// (CustomerPriceHistory): nothing when there is no row or that column is
// empty, so the catalogue price stays.
std::optional<Money> retainedPrice(db::Connection& c, const QString& customer, int itemId,
                                   const QString& salesType);

// Keeps `price` as the customer's retained price for the item in the sales
// type's column, stamped `now`: the customer's one row for the item is
// written, or added with the other column empty. Its own transaction, stored
// at once whether or not the order is ever saved.
void keepRetainedPrice(db::Connection& c, const QString& customer, int itemId, const QString& salesType,
                       const Money& price, const QDateTime& now);

} // namespace orders
