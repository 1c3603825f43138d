#include "items/ItemStock.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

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

db::GroupRows stockRows(const StockSearch& search, StockGrid kind)
{
    const bool navigator = kind == StockGrid::Navigator;
    // The columns in the order stockLine reads them.
    QString select = u"Item.ID, Item.Name, Item.Description, Item.FactoryCost, Item.LandedCost, Item.FOBPrice, "
                     "Item.WarehousePrice, ItemLocation.Location, "_s;
    select += navigator ? u"ROUND(ItemLocation.Quantity, 2) AS Quantity, "_s : u"ItemLocation.Quantity, "_s;
    select += u"ItemLocation.SpokenFor, ItemLocation.OnOrder, Item.Weight"_s;
    const QString from = u"%1 g JOIN Item ON Item.ID = g.GroupID LEFT JOIN ItemLocation ON Item.ID = ItemLocation.Item"_s;
    db::GroupRows rows{select, from, {}, {{u"ItemLocation.Location"_s}}};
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
    const bool navigator = kind == StockGrid::Navigator;
    // The result columns in the order stockRows selects them.
    auto cell = [&](int i, Kind k) { return inquiryCell(q.value(i), k); };
    grid::Cells cells(navigator ? stockcol::RollQty + 1 : stockcol::ID + 1);
    // The item's own columns repeat on each of its stock rows: taken over
    // from the line before when that is the same item's.
    const int itemColumns[] = {stockcol::ID,         stockcol::Item,     stockcol::Description,
                               stockcol::FactoryCost, stockcol::LandedCost, stockcol::FOBPrice,
                               stockcol::WarehousePrice, stockcol::Weight};
    bool ok = false;
    const qint64 id = q.value(0).toLongLong(&ok);
    if (ok && previous && previous->size() == cells.size()
        && previous->at(stockcol::ID).value.integer() == std::optional<qint64>(id)) {
        for (int c : itemColumns)
            cells[c] = previous->at(c);
    } else {
        cells[stockcol::ID] = cell(0, Kind::Integer);
        cells[stockcol::Item] = cell(1, Kind::Text);
        cells[stockcol::Description] = cell(2, Kind::Text);
        cells[stockcol::FactoryCost] = cell(3, Kind::Money);
        cells[stockcol::LandedCost] = cell(4, Kind::Money);
        cells[stockcol::FOBPrice] = cell(5, Kind::Money);
        cells[stockcol::WarehousePrice] = cell(6, Kind::Money);
        cells[stockcol::Weight] = cell(11, Kind::Money);
    }
    cells[stockcol::Location] = cell(7, Kind::Text);
    cells[stockcol::OnHand] = cell(8, Kind::Money);
    cells[stockcol::Committed] = cell(9, Kind::Money);
    cells[stockcol::CommittedAgain] = cells[stockcol::Committed];
    cells[stockcol::OnOrder] = cell(10, Kind::Money);
    if (navigator)
        cells[stockcol::RollQty] = cell(12, Kind::Money);
    return cells;
}

QList<grid::Cells> stockLines(db::Connection& c, const StockSearch& search, StockGrid kind)
{
    const db::KeysetList list = stockItemList(search);
    db::Query q(c, list.query.groupPage(list.order, {}, 0, false, stockRows(search, kind)));
    q.exec();
    QList<grid::Cells> lines;
    while (q.next())
        lines << stockLine(q, kind, lines.isEmpty() ? nullptr : &lines.constLast());
    return lines;
}

} // namespace items
