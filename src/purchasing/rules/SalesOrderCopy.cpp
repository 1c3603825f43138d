/*
 * Reads a sales order's lines together with their items in one query and turns them into unsaved
 * purchase order lines, setting aside the numbers of those whose item is gone.
 */
#include "purchasing/rules/SalesOrderCopy.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace purchasing {

SalesOrderCopy salesOrderCopy(db::Connection& c, int orderId)
{
    // The LEFT JOIN keeps a line whose item row is missing, with NULL in the item's columns; an
    // inner join would drop it and missingItems would stay empty.
    db::Query q(c, u"SELECT OrderItems.ItemNumber AS ItemNumber, Item.Name AS Name, "
                   "Item.VendorPartNumber AS VendorPartNumber, OrderItems.Quantity AS Quantity, "
                   "Item.FactoryCost AS FactoryCost, Item.Weight AS Weight, Item.ID AS ID "
                   "FROM OrderItems LEFT JOIN Item ON OrderItems.Item = Item.ID "
                   "WHERE OrderItems.OrderID = ? ORDER BY OrderItems.ItemNumber"_s);
    q.exec({orderId});
    SalesOrderCopy copy;
    while (q.next()) {
        const int number = q.toInt(u"ItemNumber"_s);
        if (q.isNull(u"ID"_s)) {
            copy.missingItems << number;
            continue;
        }
        PurchaseOrderLine line;
        line.ItemNumber = number;
        line.ItemName = q.text(u"Name"_s);
        line.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        line.Quantity = q.money(u"Quantity"_s);
        line.PriceEach = q.money(u"FactoryCost"_s);
        // Needs the cost and the yards set above: 10 yards at 2.50 extend to 25.00.
        line.PriceExt = line.PriceEach.times(line.Quantity);
        line.WeightEach = q.money(u"Weight"_s);
        line.WeightExt = line.WeightEach.times(line.Quantity);
        line.Item = q.toInt(u"ID"_s);
        copy.lines.append(line);
    }
    return copy;
}

} // namespace purchasing
