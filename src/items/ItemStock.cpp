#include "items/ItemStock.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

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

BoundStatement stockStatement(const StockSearch& search, StockGrid kind)
{
    const bool navigator = kind == StockGrid::Navigator;
    const bool everyItem = search.location.isEmpty() && search.partNumber.isEmpty() && search.partText.isEmpty();
    // The rolls on hand: received, not shipped, not deleted, a NULL flag counting as 0.
    const QString onHand = u"COALESCE(RollSN.Received, 0) = 1 AND COALESCE(RollSN.Shipped, 0) = 0"
                           " AND COALESCE(RollSN.Deleted, 0) = 0"_s;
    // The columns in the order stockLines reads them.
    QString sql = u"SELECT Item.ID, Item.Name, Item.Description, Item.FactoryCost, Item.LandedCost, Item.FOBPrice, "
                  "Item.WarehousePrice, ItemLocation.Location, "_s;
    sql += navigator ? u"ROUND(ItemLocation.Quantity, 2) AS Quantity, "_s : u"ItemLocation.Quantity, "_s;
    sql += u"ItemLocation.SpokenFor, ItemLocation.OnOrder, Item.Weight"_s;
    // Rolls at a location where the item has no stock row are never reached.
    // A search of every item sums every roll on hand in one grouped pass; a
    // search by criteria sums only the rolls of the stock rows it finds,
    // through the index on (ItemID, Location), which for one item or a few
    // reads a few dozen rolls instead of all of them.
    if (navigator && everyItem)
        sql += u", COALESCE(Roll.TotalYards, 0) AS TotalYards"_s;
    else if (navigator)
        sql += u", COALESCE((SELECT SUM(RollSN.Yards) FROM RollSN WHERE RollSN.ItemID = Item.ID"
               " AND RollSN.Location = ItemLocation.Location AND "_s
               + onHand + u"), 0) AS TotalYards"_s;
    sql += u" FROM Item LEFT JOIN ItemLocation ON Item.ID = ItemLocation.Item"_s;
    if (navigator && everyItem)
        sql += u" LEFT JOIN (SELECT RollSN.ItemID, RollSN.Location, SUM(RollSN.Yards) AS TotalYards FROM RollSN WHERE "_s
               + onHand
               + u" GROUP BY RollSN.ItemID, RollSN.Location) Roll"
                 " ON Roll.ItemID = Item.ID AND Roll.Location = ItemLocation.Location"_s;
    sql += u" WHERE Item.NonInventory = 0"_s;

    BoundStatement out;
    if (!search.location.isEmpty()) {
        sql += u" AND ItemLocation.Location = ?"_s;
        out.values << db::nameKey(search.location);
    }
    if (!search.partNumber.isEmpty()) {
        // The form of the unique name index: one item is found through it.
        sql += u" AND LOWER(RTRIM(Item.Name)) = LOWER(?)"_s;
        out.values << db::nameKey(search.partNumber);
    }
    if (!search.partText.isEmpty()) {
        sql += u" AND Item.Name LIKE ?"_s + QString::fromLatin1(db::LikeEscape);
        out.values << db::likeContains(search.partText);
    }
    sql += u" ORDER BY Item.Name, ItemLocation.Location NULLS FIRST"_s;
    out.sql = sql;
    return out;
}

QList<grid::Cells> stockLines(db::Connection& c, const StockSearch& search, StockGrid kind)
{
    const BoundStatement statement = stockStatement(search, kind);
    db::Query q(c, statement.sql);
    for (const QVariant& v : statement.values)
        q.bind(v);
    q.exec();

    using Kind = grid::Value::Kind;
    const bool navigator = kind == StockGrid::Navigator;
    QList<grid::Cells> lines;
    while (q.next()) {
        // The result columns in the order stockStatement selects them.
        auto cell = [&](int i, Kind k) { return inquiryCell(q.value(i), k); };
        grid::Cells cells(navigator ? stockcol::RollQty + 1 : stockcol::ID + 1);
        cells[stockcol::ID] = cell(0, Kind::Integer);
        cells[stockcol::Item] = cell(1, Kind::Text);
        cells[stockcol::Description] = cell(2, Kind::Text);
        cells[stockcol::FactoryCost] = cell(3, Kind::Money);
        cells[stockcol::LandedCost] = cell(4, Kind::Money);
        cells[stockcol::FOBPrice] = cell(5, Kind::Money);
        cells[stockcol::WarehousePrice] = cell(6, Kind::Money);
        cells[stockcol::Location] = cell(7, Kind::Text);
        cells[stockcol::OnHand] = cell(8, Kind::Money);
        cells[stockcol::Committed] = cell(9, Kind::Money);
        cells[stockcol::CommittedAgain] = cells[stockcol::Committed];
        cells[stockcol::OnOrder] = cell(10, Kind::Money);
        cells[stockcol::Weight] = cell(11, Kind::Money);
        if (navigator)
            cells[stockcol::RollQty] = cell(12, Kind::Money);
        lines << cells;
    }
    return lines;
}

} // namespace items
