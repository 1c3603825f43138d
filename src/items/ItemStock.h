#pragma once

#include "items/InquiryCells.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace items {

// The search criteria of the item inquiries; an empty text is no criterion.
struct StockSearch {
    QString location = {};   // the stock row's location, as chosen
    QString partNumber = {}; // the item's name, as chosen
    QString partText = {};   // text the item's name contains, taken literally (quotes, % and _ included)
};

// The item navigator's stock grid (on hand rounded to two places, roll yards
// on hand in a last column) or the item history navigator's (on hand as
// stored, no roll yards).
enum class StockGrid { Navigator, History };

// The columns of a stock grid line. The history's grid stops before RollQty.
namespace stockcol {
enum Col : int {
    Item, Description, FactoryCost, LandedCost, FOBPrice, WarehousePrice, Location, OnHand, Committed, OnOrder,
    Available,
    Weight,
    CommittedAgain, // hidden
    ID,             // hidden: the item's ID
    RollQty,
};
} // namespace stockcol

// The header line of the grid: 15 titles, or 14 for the history.
QStringList stockHeaders(StockGrid kind);

// The one statement of a search: every inventory item (NonInventory 0,
// inactive ones included) matching the criteria, one row per stock row, an
// item without any stock row once with empty location and figures; by item
// name, then location. The roll yards on hand at the row's location (rolls
// received, not shipped, not deleted, a NULL flag counting as 0) come from one
// grouped pass over the rolls when the search has no criteria, else per stock
// row through the index on the rolls' item and location.
BoundStatement stockStatement(const StockSearch& search, StockGrid kind);

// The location lines of a search, each a cell per column of the grid, with
// its value: the prices and figures Money, the ID an Integer ("Qty Avail"
// left empty: the grid computes it with its summary lines).
QList<grid::Cells> stockLines(db::Connection& c, const StockSearch& search, StockGrid kind);

} // namespace items
