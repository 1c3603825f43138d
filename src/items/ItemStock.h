#pragma once

#include "items/InquiryCells.h"
#include "platform/db/Dialect.h"
#include "platform/db/Keyset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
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

// A search as a list of items (every inventory item, NonInventory 0,
// inactive ones included, matching the criteria; at a location: those with a
// stock row there) by name, each with its stock rows (stockRows): read a
// screen of items at a time (grid::OutlinePages).
db::KeysetList stockItemList(const StockSearch& search);
// The stock rows of the items of a search, one per stock row (at a location:
// its row there), an item without any stock row once with empty location and
// figures; by location within the item. The roll yards on hand at the row's
// location (rolls received, not shipped, not deleted, a NULL flag counting as
// 0) are summed per stock row through the index on the rolls' item and
// location, so a screen reads the rolls of its own items only; the whole
// list of every item sums all rolls in one grouped pass instead. The
// engine's own way to the whole list of a search by criteria.
db::GroupRows stockRows(const StockSearch& search, StockGrid kind, const db::Dialect& engine);

// The location line at the query's row of stockRows, a cell per column of
// the grid, with its value: the prices and figures Money, the ID an Integer
// ("Qty Avail" left empty: the grid computes it with its summary lines).
// `previous` is the line read just before from the same query, or nullptr:
// when it is the same item's, the item's cells are taken from it.
grid::Cells stockLine(const db::Query& q, StockGrid kind, const grid::Cells* previous = nullptr);

// Every location line of a search, by item name, then location.
QList<grid::Cells> stockLines(db::Connection& c, const StockSearch& search, StockGrid kind);

} // namespace items
