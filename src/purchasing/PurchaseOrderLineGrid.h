#pragma once

#include "purchasing/rules/PurchaseOrderLine.h"

#include <QList>
#include <QStringList>
#include <optional>

class QWidget;

namespace grid {
class Grid;
}

namespace purchasing {

// The purchase order window's line grid (vsfgItems): one line of the order
// per row below the header, the columns of linecol, every cell holding its
// field's value. The order the window holds keeps the lines; the grid shows
// them, and takes the one thing typed into it, a line's "Received".
class PurchaseOrderLineGrid {
public:
    // The grid, made under `form`; the window places it.
    explicit PurchaseOrderLineGrid(QWidget* form);

    // The header texts, in column order.
    static QStringList lineHeaders();

    // The grid emptied to its header row and filled with `lines`: "ID"
    // hidden, the columns up to it centred, the two cost columns shown
    // "$#,###.##" (hidden unless `costsShown`), "Received" shaded, every
    // column fitted.
    void showOrderLines(const QList<PurchaseOrderLine>& lines, bool costsShown);
    // Line `row` (from 1) shown again as `line`.
    void showLineAt(int row, const PurchaseOrderLine& line);
    // A new line below the last, the columns fitted.
    void appendLine(const PurchaseOrderLine& line);
    // The cost columns shown or hidden.
    void showCostColumns(bool shown);
    // Every line's "Received" cell holds a number.
    bool allReceivedAreNumbers() const;
    // What was typed into line `row`'s "Received" cell; none when it is no number.
    std::optional<Money> typedReceived(int row) const;

    grid::Grid* vsfgItems = nullptr;

private:
    // The one column the user may type into is shaded on every line.
    void shadeReceived();
};

} // namespace purchasing
