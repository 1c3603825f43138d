/*
 * Reads the lines of one stored purchase order joined to their items in a single query and turns
 * each row into a sales order line. The columns are fetched by their aliases, so an alias and its
 * read must change together. Each line passes through orders::withExtensions before it joins the
 * list, and an order without matching rows gives an empty list.
 */
#include "purchasing/rules/ContainerOrder.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace purchasing {

QList<orders::OrderLine> containerOrderLines(db::Connection& c, int po)
{
    db::Query q(c, u"SELECT PurchaseOrderItems.ItemNumber AS ItemNumber, PurchaseOrderItems.Quantity AS Quantity, "
                   "PurchaseOrderItems.PriceEach AS PriceEach, PurchaseOrderItems.WeightEach AS WeightEach, "
                   "Item.ID AS ItemID, Item.Name AS Name, Item.VendorPartNumber AS VendorPartNumber, "
                   "Item.Description AS Description, Item.Category AS Category, Item.FOBPrice AS FOBPrice "
                   "FROM PurchaseOrderItems JOIN Item ON Item.ID = PurchaseOrderItems.Item "
                   "WHERE PurchaseOrderItems.PO = ? ORDER BY PurchaseOrderItems.ItemNumber"_s);
    q.exec({po});
    QList<orders::OrderLine> lines;
    while (q.next()) {
        orders::OrderLine l;
        l.ItemNumber = q.toInt(u"ItemNumber"_s);
        l.ItemName = q.text(u"Name"_s);
        l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        l.ItemDescription = q.text(u"Description"_s);
        l.Quantity = q.money(u"Quantity"_s);
        // The two prices change roles here: a line bought at 4 whose item has an FOB price of 6
        // gets PriceEach 6 and CostEach 4.
        l.PriceEach = q.money(u"FOBPrice"_s);
        l.WeightEach = q.money(u"WeightEach"_s);
        l.Item = q.toInt(u"ItemID"_s);
        l.CostEach = q.money(u"PriceEach"_s);
        l.Category = q.text(u"Category"_s);
        lines.append(orders::withExtensions(l));
    }
    return lines;
}

} // namespace purchasing
