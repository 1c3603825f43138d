#pragma once

#include "orders/rules/OrderLine.h"

#include <QList>
#include <QStringList>
#include <optional>

class QWidget;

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

// The grid emptied to its header row and filled with `lines`, then laid out:
// the hidden columns, columns 0 to 12 centred (header included), the two
// price columns shown "$#,###.##", every column fitted to its contents, the
// header the one fixed row.
void fillLineGrid(grid::Grid& g, const QList<OrderLine>& lines);

// The header texts, in column order.
QStringList lineHeaders();

// Which field of an OrderLine each column shows: every cell holds its
// field's value (line number and item ID Integer, figures Money, dates Date,
// the rest text); lines are read back from the values.
const grid::RecordColumns<OrderLine>& lineColumns();

// The order window's line grid (vsfgItems), the working copy of the order's
// lines: one OrderLine per row below the header, every cell holding its
// field's value, read back as records (lines()), never from the text a cell
// shows. Line numbers equal the rows. Beside it, vsfgCopy (the lines as
// last saved) and vsfgDeleteItems (saved lines removed since), which the
// save's reservation compares with.
class OrderLineGrid {
public:
    // The grid, made under `form`; the window places it.
    explicit OrderLineGrid(QWidget* form);

    // The lines the grid shows, in order.
    QList<OrderLine> lines() const;
    int lineCount() const;
    // Whether `row` is a line's row (not the header, not past the last).
    bool isLineRow(int row) const;
    OrderLine lineAt(int row) const;

    // Replaces the grid's lines with `lines` as given (numbers included; the
    // extensions are worked out again) and fits the columns. Purchase order
    // entry's container order sets its lines so, then calls UpdateTotals.
    void setLines(const QList<OrderLine>& lines);
    // The grid emptied to its header row and filled with `lines` as they
    // are, then laid out: the hidden columns, columns 0 to 12 centred
    // (header included), the two price columns shown "$#,###.##", every
    // column fitted to its contents, the header the one fixed row.
    void showLines(const QList<OrderLine>& lines);
    // A new line below the last, and a line written over its row; the
    // columns fitted to them.
    void appendLine(const OrderLine& line);
    void writeLine(int row, const OrderLine& line);
    // The line of `row` out of the order, the later lines numbered one up.
    // A stored line goes to vsfgDeleteItems as it was stored (what is
    // reserved for it); a line added since leaves both lists alone.
    void removeLine(int row);
    // No line is selected: choosing any line again loads it.
    void selectNoLine();
    // vsfgCopy: `stored`, the lines as saved; vsfgDeleteItems emptied.
    void keepSavedLines(const QList<OrderLine>& stored);

    grid::Grid* vsfgItems = nullptr;
    // The order's lines as last saved, and saved lines removed since.
    QList<OrderLine> vsfgCopy;
    QList<OrderLine> vsfgDeleteItems;
};

} // namespace orders
