#pragma once

#include "items/InquiryLists.h"
#include "items/ItemStock.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace grid {
class Grid;
class PageSource;
}

namespace items {

// How an inquiry list looks once its rows are in.
struct ListLook {
    int centredUpTo = -1;                    // columns 0..centredUpTo centred, cells and header; -1: all
    QList<int> hidden;                       // hidden columns (they keep their data)
    QList<QPair<int, QString>> formats;      // display formats by column
};

// Rebuilds a read-only list whole: no rows, its columns, the header as the
// one fixed row, the rows in order, then its look, and every column fitted to
// its widest text; repainted once at the end.
void fillInquiryList(grid::Grid* g, const InquiryList& list, const ListLook& look = {});

// What the user may see of a stock grid at a search.
struct StockGridView {
    bool hidePricing = false; // "Hide Pricing" ticked: FOB and warehouse prices hidden
    bool hideCosts = false;   // the user lacks "Item Entry": factory and landed costs hidden
};

// Rebuilds a stock grid for a search: the header, then the location lines
// read a screen of items at a time as the view shows them, a grey bold
// summary line above each item's lines (its name, the sums of on hand,
// committed, on order and, in the navigator, roll yards as "0.00", and its
// ID; in the navigator also the description of its first line), folded to
// the summary lines; "Qty Avail" on every line its on hand less its
// committed (a summary line: of its sums as it shows them, to the cent);
// money columns "$#,###.##", roll yards "#,###.##", all columns centred,
// the second committed column and the ID hidden.
void fillStockGrid(grid::Grid* g, db::Connection& c, const StockSearch& search, StockGrid kind,
                   const StockGridView& view);
// The lines of a stock grid as the grid reads them, a screen of items at a
// time, with their summary lines and "Qty Avail".
std::shared_ptr<grid::PageSource> stockPages(db::Connection& c, const StockSearch& search, StockGrid kind);

} // namespace items
