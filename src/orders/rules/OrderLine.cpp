/*
 * Does the arithmetic of order lines and loads an order's stored lines. Each worked-out extension
 * goes through extension, so a loaded line and a freshly entered one round alike. withExtensions
 * returns a changed copy and has to be called again after a quantity or unit figure changes, as
 * nothing updates the products by itself.
 */
#include "orders/rules/OrderLine.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

Money extension(const Money& quantity, const Money& unit)
{
    // For example, 12.5 yards at 4.2015 make 52.51875, kept as 52.5188.
    return quantity.times(unit);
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
    // The columns in the order selected: an order's lines are read by
    // position, an order window reading a few hundred of them twice.
    enum Col { Number, Name, PartNumber, Description, Quantity, Shipped, Price, Weight, Item, Cost, CostExtension,
               Category, YardsPerRoll, Promise, Status, ExpectedShip };
    // The enum above has to match this list one for one. A column added in the middle of only one
    // of them shifts the values read after it into the wrong fields.
    db::Query q(c, u"SELECT ItemNumber, ItemName, VendorPartNumber, ItemDescription, Quantity, Shipped, PriceEach, "
                   "WeightEach, Item, CostEach, CostExt, Category, YardsPerRoll, PromiseDate, ItemStatus, "
                   "ExpectedShipDate FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s);
    q.exec({orderId});
    auto text = [&](Col i) {
        const QVariant v = q.value(i);
        return v.isNull() ? QString() : v.toString();
    };
    auto money = [&](Col i) { return Money::fromVariant(q.value(i)); };
    QList<OrderLine> lines;
    while (q.next()) {
        OrderLine l;
        l.ItemNumber = q.value(Number).toInt();
        l.ItemName = text(Name);
        l.VendorPartNumber = text(PartNumber);
        l.ItemDescription = text(Description);
        l.Quantity = money(Quantity);
        l.Shipped = money(Shipped);
        l.PriceEach = money(Price);
        l.PriceExt = extension(l.Quantity, l.PriceEach);
        l.WeightEach = money(Weight);
        l.WeightExt = extension(l.Quantity, l.WeightEach);
        l.Item = q.value(Item).toInt();
        l.CostEach = money(Cost);
        // Calling withExtensions on a loaded line replaces this stored figure with Quantity x
        // CostEach.
        l.CostExt = money(CostExtension);
        l.Category = text(Category);
        // A stored 0 is kept as a value; only NULL leaves the field empty.
        if (!q.value(YardsPerRoll).isNull())
            l.YardsPerRoll = money(YardsPerRoll);
        l.PromiseDate = db::toDate(q.value(Promise));
        l.ItemStatus = text(Status);
        l.ExpectedShipDate = db::toDate(q.value(ExpectedShip));
        lines.append(l);
    }
    return lines;
}

} // namespace orders
