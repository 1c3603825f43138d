#include "items/ItemStock.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <array>
#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace items {

QStringList stockHeaders(StockGrid kind)
{
    QStringList headers{u"Item"_s,         u"Description"_s,  u"Factory Cost"_s, u"Landed Cost"_s,
                        u"FOB Price"_s,    u"Warehouse Price"_s, u"Location"_s,   u"Qty On Hand"_s,
                        u"Qty Committed"_s, u"Qty On Order"_s, u"Qty Avail"_s,    u"Weight"_s,
                        QString()};
    if (kind == StockGrid::Navigator)
        headers << u"ID"_s << u"Roll Qty"_s;
    else
        headers << QString();
    return headers;
}

db::KeysetList stockItemList(const StockSearch& search)
{
    QStringList where{u"Item.NonInventory = 0"_s};
    QVariantList values;
    if (!search.location.isEmpty()) {
        where << u"EXISTS (SELECT 1 FROM ItemLocation WHERE ItemLocation.Item = Item.ID"
                 " AND ItemLocation.Location = ?)"_s;
        values << db::nameKey(search.location);
    }
    if (!search.partNumber.isEmpty()) {
        // The form of the unique name index: one item is found through it.
        where << u"LOWER(RTRIM(Item.Name)) = LOWER(?)"_s;
        values << db::nameKey(search.partNumber);
    }
    if (!search.partText.isEmpty()) {
        where << u"Item.Name LIKE ?"_s + QString::fromLatin1(db::LikeEscape);
        values << db::likeContains(search.partText);
    }
    // Names are unique; the ID keeps the order whole all the same.
    return {db::Keyset(u"Item.ID AS GroupID"_s, u"Item"_s, {where.join(u" AND "_s), values}),
            {{u"Item.Name"_s}, {u"Item.ID"_s}},
            {},
            u"Item.ID"_s};
}

db::GroupRows stockRows(const StockSearch& search, StockGrid kind, const db::Dialect& engine)
{
    const bool navigator = kind == StockGrid::Navigator;
    // The columns in the order stockLine reads them.
    QString select = u"Item.ID, Item.Name, Item.Description, Item.FactoryCost, Item.LandedCost, Item.FOBPrice, "
                     "Item.WarehousePrice, ItemLocation.Location, "_s;
    select += navigator ? u"ROUND(ItemLocation.Quantity, 2) AS Quantity, "_s : u"ItemLocation.Quantity, "_s;
    select += u"ItemLocation.SpokenFor, ItemLocation.OnOrder, Item.Weight"_s;
    const QString locationRows = u" LEFT JOIN ItemLocation ON Item.ID = ItemLocation.Item"_s;
    const QString from = u"%1 g JOIN Item ON Item.ID = g.GroupID"_s + locationRows;
    db::GroupRows rows{select, from, {}, {{u"ItemLocation.Location"_s}}};
    // The whole list of a search by criteria: on SQLite the items it finds,
    // read once, with no page of them joined back to the items; PostgreSQL
    // reaches the stock rows of such a page through their index, and of the
    // items themselves through a bitmap scan that costs it more.
    if (!engine.isPostgres())
        rows.wholeFrom = u"Item"_s + locationRows;
    // The list's order (stockItemList) is the item's name and ID, which the
    // rows' first columns hold.
    rows.termColumns = {{u"Item.Name"_s, 1}, {u"Item.ID"_s, 0}};
    if (!search.location.isEmpty())
        rows.where = {u"ItemLocation.Location = ?"_s, {db::nameKey(search.location)}};
    if (!navigator)
        return rows;
    // Rolls at a location where the item has no stock row are never reached.
    const QString onHand = u"COALESCE(RollSN.Received, 0) = 1 AND COALESCE(RollSN.Shipped, 0) = 0"
                           " AND COALESCE(RollSN.Deleted, 0) = 0"_s;
    rows.select = select + u", COALESCE((SELECT SUM(RollSN.Yards) FROM RollSN WHERE RollSN.ItemID = Item.ID"
                           " AND RollSN.Location = ItemLocation.Location AND "_s
                  + onHand + u"), 0) AS TotalYards"_s;
    // Every item's rows at once: the rolls summed in one grouped pass, not
    // looked up stock row by stock row; a search by criteria reads few
    // enough rows that the lookups cost less than the pass.
    if (search.location.isEmpty() && search.partNumber.isEmpty() && search.partText.isEmpty()) {
        rows.wholeSelect = select + u", COALESCE(Roll.TotalYards, 0) AS TotalYards"_s;
        // PostgreSQL guesses one on-hand roll in all and would probe the
        // summed rolls stock row by stock row, were the items read in order
        // straight from their index; every item as one page keeps the join
        // hashed.
        rows.wholeFrom = from
                         + u" LEFT JOIN (SELECT RollSN.ItemID, RollSN.Location, SUM(RollSN.Yards) AS TotalYards"
                           " FROM RollSN WHERE "_s
                         + onHand
                         + u" GROUP BY RollSN.ItemID, RollSN.Location) Roll"
                           " ON Roll.ItemID = Item.ID AND Roll.Location = ItemLocation.Location"_s;
    }
    return rows;
}

grid::Cells stockLine(const db::Query& q, StockGrid kind, const grid::Cells* previous)
{
    using Kind = grid::Value::Kind;
    const int size = kind == StockGrid::Navigator ? stockcol::RollQty + 1 : stockcol::ID + 1;
    // The item's own columns repeat on each of its stock rows: taken over
    // from the line before when that is the same item's.
    bool ok = false;
    const QVariant id = q.value(0);
    const qint64 n = id.toLongLong(&ok);
    const bool sameItem = ok && previous && previous->size() == size
                          && previous->at(stockcol::ID).value.integer() == std::optional<qint64>(n);
    // The result columns in the order stockRows selects them; the line made
    // in column order, each cell made once in its place.
    static_assert(stockcol::Location == 6 && stockcol::Available == 10 && stockcol::ID == 13
                  && stockcol::RollQty == 14);
    auto fromQuery = [&](int i, Kind k) { return inquiryCell(q.value(i), k); };
    auto itemCell = [&](int col, int i, Kind k) { return sameItem ? previous->at(col) : fromQuery(i, k); };
    grid::Cell committed = fromQuery(9, Kind::Money);
    // Made in place, then moved into the line once: one line per stock row
    // of every screen read.
    std::array<grid::Cell, stockcol::RollQty + 1> made{
        itemCell(stockcol::Item, 1, Kind::Text),
        itemCell(stockcol::Description, 2, Kind::Text),
        itemCell(stockcol::FactoryCost, 3, Kind::Money),
        itemCell(stockcol::LandedCost, 4, Kind::Money),
        itemCell(stockcol::FOBPrice, 5, Kind::Money),
        itemCell(stockcol::WarehousePrice, 6, Kind::Money),
        fromQuery(7, Kind::Text),  // Location
        fromQuery(8, Kind::Money), // OnHand
        committed,
        fromQuery(10, Kind::Money), // OnOrder
        grid::Cell(),               // Available: from the page's figures
        itemCell(stockcol::Weight, 11, Kind::Money),
        std::move(committed), // CommittedAgain
        sameItem ? previous->at(stockcol::ID) : inquiryCell(id, Kind::Integer),
        size > stockcol::RollQty ? fromQuery(12, Kind::Money) : grid::Cell(),
    };
    grid::Cells cells(std::make_move_iterator(made.begin()), std::make_move_iterator(made.begin() + size));
    return cells;
}

QList<grid::Cells> stockLines(db::Connection& c, const StockSearch& search, StockGrid kind)
{
    const db::KeysetList list = stockItemList(search);
    db::Query q(c, list.query.groupPage(list.order, {}, 0, false, stockRows(search, kind, c.dialect())));
    q.exec();
    QList<grid::Cells> lines;
    while (q.next())
        lines << stockLine(q, kind, lines.isEmpty() ? nullptr : &lines.constLast());
    return lines;
}

} // namespace items
