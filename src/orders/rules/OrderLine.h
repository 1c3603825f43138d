#pragma once

#include "platform/format/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// One line of a sales order, as the order window keeps it and as
// OrderItems stores it. Every reader and writer of an order's lines (the
// window's grid, its snapshot of the saved lines, the removed lines, the
// save, the reservation, a container order built from a purchase order)
// uses this record; nothing reads a line back from the text a grid shows.
//
// Yards, weights and prices carry the four decimals their NUMERIC(19,4)
// columns hold. The extensions are the exact products of the quantity and
// the unit figures (kept to the ten-thousandth, never rounded to cents): the
// window works them out, the stored PriceExt and WeightExt are not read.
struct OrderLine {
    int ItemNumber = 0;          // the line number, 1 to n in the order's line order
    QString ItemName;
    QString VendorPartNumber;
    QString ItemDescription;
    Money Quantity;              // yards ordered
    Money Shipped;               // yards shipped so far (the shipment postings add to it)
    Money PriceEach;
    Money PriceExt;              // Quantity x PriceEach
    Money WeightEach;
    Money WeightExt;             // Quantity x WeightEach
    int Item = 0;                // Item.ID
    Money CostEach;
    Money CostExt;               // Quantity x CostEach
    QString Category;
    std::optional<Money> YardsPerRoll; // nothing when the item has none
    QDate PromiseDate;           // invalid: none
    QString ItemStatus;          // the line status, "" for none
    QDate ExpectedShipDate;      // invalid: none

    bool operator==(const OrderLine&) const = default;
};

// The exact product of a quantity and a unit figure, to the ten-thousandth
// (half away from zero).
Money extension(const Money& quantity, const Money& unit);

// The line with its three extensions worked out from its quantity.
OrderLine withExtensions(OrderLine line);

// The number a line added after `lines` takes: one above the last line's, 1
// for the first.
int nextLineNumber(const QList<OrderLine>& lines);

// The stored lines of an order, by line number (none for an unknown order).
// The extensions are worked out from the stored quantities and unit figures;
// the stored CostExt is kept as stored.
QList<OrderLine> loadOrderLines(db::Connection& c, int orderId);

} // namespace orders
