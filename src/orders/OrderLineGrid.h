#pragma once

#include "orders/rules/OrderLine.h"

#include <QList>
#include <QStringList>

namespace grid {
class Grid;
template <typename Record>
class RecordColumns;
} // namespace grid

namespace orders {

// The 18 columns of the order window's line grid (vsfgItems), in their
// order; the one layout every reader and writer of the grid uses.
namespace linecol {
enum Col : int {
    ItemNumber,       // "#"
    Item,             // "Item"
    VendorPartNumber, // "Part No." (hidden)
    Description,      // "Description"
    Qty,              // "Qty"
    Shipped,          // "Shipped"
    PriceEach,        // "Price Each", "$#,###.##"
    PriceExt,         // "Price Ext.", "$#,###.##"
    WeightEach,       // "Weight Each"
    WeightExt,        // "Weight Ext."
    ItemID,           // "ID" (hidden)
    CostEach,         // "Cost Each" (hidden)
    CostExt,          // "CostExt" (hidden)
    Category,         // "Category" (hidden)
    YardsPerRoll,     // "YardsPerRoll" (hidden)
    PromiseDate,      // "Promise Date"
    ItemStatus,       // "Item Status"
    ExpShip,          // "Exp Ship"
    Count,
};
} // namespace linecol

// The header texts, in column order.
QStringList lineHeaders();

// Which field of an OrderLine each column shows: every cell holds its
// field's value (line number and item ID Integer, figures Money, dates Date,
// the rest text); lines are read back from the values.
const grid::RecordColumns<OrderLine>& lineColumns();

// The grid emptied to its header row and filled with `lines`, then laid out:
// the hidden columns, columns 0 to 12 centred (header included), the two
// price columns shown "$#,###.##", every column fitted to its contents, the
// header the one fixed row.
void fillLineGrid(grid::Grid& g, const QList<OrderLine>& lines);

// The lines the grid shows, in row order (the header left out).
QList<OrderLine> gridLines(const grid::Grid& g);

} // namespace orders
