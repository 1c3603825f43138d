#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace ordernav {

// A line of an order as the navigator shows it, with the stock of its item
// at the order's location (0 and 0 without a stock row). A NULL column reads
// as "", an invalid date or nothing.
struct OrderLineView {
    int ItemNumber = 0;
    QString ItemName; // the item's current name
    QString VendorNo;
    QString ItemDescription;
    QString Category;
    std::optional<Money> Quantity;
    std::optional<Money> Shipped;
    std::optional<Money> PriceEach;
    std::optional<Money> PriceExt;
    std::optional<Money> WeightEach;
    std::optional<Money> WeightExt;
    QDate PromiseDate;
    QString ItemStatus;
    Money OnHand;
    Money SpokenFor;
};

// The order's lines by line number.
db::BoundStatement orderLinesStatement(int orderId);
QList<OrderLineView> loadOrderLines(db::Connection& c, int orderId);

// A line still to ship while its item's stock at the location is committed
// beyond what is on hand (open ≠ 0 and open > on hand − (committed − open));
// NULL quantities count 0.
bool isShort(const OrderLineView& line);

} // namespace ordernav
