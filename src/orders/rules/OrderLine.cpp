#include "orders/rules/OrderLine.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace {

using Wide = __int128;

} // namespace

Money extension(const Money& quantity, const Money& unit)
{
    // Both in ten-thousandths: the product is in 1e-8 and goes back to 1e-4.
    const Wide product = Wide(quantity.units()) * unit.units();
    const Wide scale = Money::Scale;
    Wide q = product / scale;
    const Wide r = product % scale;
    if (2 * (r < 0 ? -r : r) >= scale)
        q += product < 0 ? -1 : 1;
    return Money::fromUnits(std::int64_t(q));
}

OrderLine withExtensions(OrderLine line)
{
    line.PriceExt = extension(line.Quantity, line.PriceEach);
    line.WeightExt = extension(line.Quantity, line.WeightEach);
    line.CostExt = extension(line.Quantity, line.CostEach);
    return line;
}

int nextLineNumber(const QList<OrderLine>& lines)
{
    return lines.isEmpty() ? 1 : lines.last().ItemNumber + 1;
}

QList<OrderLine> loadOrderLines(db::Connection& c, int orderId)
{
    db::Query q(c, u"SELECT ItemNumber, ItemName, VendorPartNumber, ItemDescription, Quantity, Shipped, PriceEach, "
                   "WeightEach, Item, CostEach, CostExt, Category, YardsPerRoll, PromiseDate, ItemStatus, "
                   "ExpectedShipDate FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s);
    q.exec({orderId});
    QList<OrderLine> lines;
    while (q.next()) {
        OrderLine l;
        l.ItemNumber = q.toInt(u"ItemNumber"_s);
        l.ItemName = q.text(u"ItemName"_s);
        l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        l.ItemDescription = q.text(u"ItemDescription"_s);
        l.Quantity = q.money(u"Quantity"_s);
        l.Shipped = q.money(u"Shipped"_s);
        l.PriceEach = q.money(u"PriceEach"_s);
        l.PriceExt = extension(l.Quantity, l.PriceEach);
        l.WeightEach = q.money(u"WeightEach"_s);
        l.WeightExt = extension(l.Quantity, l.WeightEach);
        l.Item = q.toInt(u"Item"_s);
        l.CostEach = q.money(u"CostEach"_s);
        l.CostExt = q.money(u"CostExt"_s);
        l.Category = q.text(u"Category"_s);
        l.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
        l.PromiseDate = q.date(u"PromiseDate"_s);
        l.ItemStatus = q.text(u"ItemStatus"_s);
        l.ExpectedShipDate = q.date(u"ExpectedShipDate"_s);
        lines.append(l);
    }
    return lines;
}

} // namespace orders
