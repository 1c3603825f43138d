/*
 * Reads the lines of one order with the stock of each item, and tells which lines that stock
 * cannot cover. orderLinesStatement builds the query, loadOrderLines runs it and maps the columns
 * by position, and isShort then works on a loaded line alone, without another query.
 */
#include "ordernav/rules/OrderLines.h"

#include "ordernav/rules/RowReading.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace ordernav {

db::BoundStatement orderLinesStatement(int orderId)
{
    // The left joins keep a line whose item is gone or has no stock row at the order's location;
    // COALESCE turns its missing stock into 0.
    return {u"SELECT OrderItems.ItemNumber, Item.Name AS ItemName, Item.VendorPartNumber AS VendorNo, "
            "OrderItems.ItemDescription, OrderItems.Category, OrderItems.Quantity, OrderItems.Shipped, "
            "OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, "
            "OrderItems.PromiseDate, OrderItems.ItemStatus, COALESCE(ItemLocation.Quantity, 0) AS OnHand, "
            "COALESCE(ItemLocation.SpokenFor, 0) AS SpokenFor "
            "FROM OrderItems LEFT JOIN Item ON OrderItems.Item = Item.ID "
            "LEFT JOIN Orders ON OrderItems.OrderID = Orders.ID "
            "LEFT JOIN ItemLocation ON ItemLocation.Location = Orders.Location AND ItemLocation.Item = OrderItems.Item "
            "WHERE OrderItems.OrderID = ? ORDER BY OrderItems.ItemNumber"_s,
            {orderId}};
}

QList<OrderLineView> loadOrderLines(db::Connection& c, int orderId)
{
    const db::BoundStatement s = orderLinesStatement(orderId);
    db::Query q(c, s);
    q.exec();
    // Must follow the SELECT's column order, since the values are read by position.
    enum Col { ItemNumber, ItemName, VendorNo, ItemDescription, Category, Quantity, Shipped, PriceEach, PriceExt,
               WeightEach, WeightExt, PromiseDate, ItemStatus, OnHand, SpokenFor };
    QList<OrderLineView> out;
    while (q.next()) {
        OrderLineView l;
        l.ItemNumber = q.value(ItemNumber).toInt();
        l.ItemName = q.text(ItemName);
        l.VendorNo = q.text(VendorNo);
        l.ItemDescription = q.text(ItemDescription);
        l.Category = q.text(Category);
        l.Quantity = q.optionalMoney(Quantity);
        l.Shipped = q.optionalMoney(Shipped);
        l.PriceEach = q.optionalMoney(PriceEach);
        l.PriceExt = q.optionalMoney(PriceExt);
        l.WeightEach = q.optionalMoney(WeightEach);
        l.WeightExt = q.optionalMoney(WeightExt);
        l.PromiseDate = db::toDate(q.value(PromiseDate));
        l.ItemStatus = q.text(ItemStatus);
        l.OnHand = Money::fromVariant(q.value(OnHand));
        l.SpokenFor = Money::fromVariant(q.value(SpokenFor));
        out.append(std::move(l));
    }
    return out;
}

bool isShort(const OrderLineView& line)
{
    // SpokenFor is taken to include this line's own open quantity, so that is removed first:
    // ordered 10, shipped 4, on hand 5, spoken for 8 gives open 6 and 5 - (8 - 6) = 3 left, and 6
    // > 3 is short.
    const Money open = line.Quantity.value_or(Money()) - line.Shipped.value_or(Money());
    return open != Money() && open > line.OnHand - (line.SpokenFor - open);
}

} // namespace ordernav
