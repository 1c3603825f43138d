/*
 * Reads stored orders, their lines and rolls, and item costings for the purchase order window, and
 * decides whether a stored line may be removed. Nothing here writes or opens a transaction: each
 * function runs its own queries on the caller's connection, so several calls give one consistent
 * picture only if the caller arranges it. Vendor, kit, item and receiver names used as search
 * values pass through db::nameKey. checkLineRemoval yields a reason code, which lineRemovalText
 * turns into the message for the user.
 */
#include "purchasing/rules/PurchaseOrderRecords.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// Reads by column name, so each query that feeds it must return these five names. Cost and weight
// stay optional, which keeps an item without a cost apart from one that costs 0.
ItemCosting costingFrom(const db::Query& q)
{
    ItemCosting item;
    item.ID = q.toInt(u"ID"_s);
    item.Name = q.text(u"Name"_s);
    item.VendorPartNumber = q.text(u"VendorPartNumber"_s);
    item.FactoryCost = q.optionalMoney(u"FactoryCost"_s);
    item.Weight = q.optionalMoney(u"Weight"_s);
    return item;
}

} // namespace

// Returns nothing when no order has that number.
std::optional<StoredPurchaseOrder> loadPurchaseOrder(db::Connection& c, int po)
{
    db::Query q(c, u"SELECT PO, Status, Vendor, PODate, ShipDate, ETA, TrackNumber, ShipToLocation, ShipTo, "
                   "ShipToAddress1, ShipToAddress2, ShipToCity, ShipToState, ShipToZip, Freight, Misc, SubTotal, Total, "
                   "TotalWeight, Memo, Version "
                   "FROM PurchaseOrder WHERE PO = ?"_s);
    q.exec({po});
    if (!q.next())
        return std::nullopt;
    StoredPurchaseOrder o;
    o.PO = q.toInt(u"PO"_s);
    o.Status = q.text(u"Status"_s);
    o.Vendor = q.text(u"Vendor"_s);
    o.PODate = q.date(u"PODate"_s);
    o.ShipDate = q.date(u"ShipDate"_s);
    o.ETA = q.text(u"ETA"_s);
    o.TrackNumber = q.text(u"TrackNumber"_s);
    o.ShipToLocation = q.text(u"ShipToLocation"_s);
    o.ShipTo = q.text(u"ShipTo"_s);
    o.ShipToAddress1 = q.text(u"ShipToAddress1"_s);
    o.ShipToAddress2 = q.text(u"ShipToAddress2"_s);
    o.ShipToCity = q.text(u"ShipToCity"_s);
    o.ShipToState = q.text(u"ShipToState"_s);
    o.ShipToZip = q.text(u"ShipToZip"_s);
    o.Freight = q.money(u"Freight"_s);
    o.Misc = q.money(u"Misc"_s);
    // The totals are taken as stored and not worked out again from the lines.
    o.SubTotal = q.money(u"SubTotal"_s);
    o.Total = q.money(u"Total"_s);
    o.TotalWeight = q.money(u"TotalWeight"_s);
    o.Memo = q.text(u"Memo"_s);
    // Read by the same statement as the fields, so the version belongs to exactly these values.
    // Fetched separately, it could be newer than the values shown, and a save could then overwrite
    // someone else's change unnoticed.
    o.Version = q.toInt64(u"Version"_s);
    return o;
}

QList<PurchaseOrderLine> loadPurchaseOrderLines(db::Connection& c, int po)
{
    db::Query q(c, u"SELECT PurchaseOrderItems.ItemNumber, PurchaseOrderItems.ItemName, "
                   "PurchaseOrderItems.VendorPartNumber, PurchaseOrderItems.Quantity, PurchaseOrderItems.Received, "
                   "PurchaseOrderItems.PriceEach, PurchaseOrderItems.WeightEach, PurchaseOrderItems.Item, "
                   "PurchaseOrderItems.DueDate, PurchaseOrderItems.Note, PurchaseOrderItems.DueDate2, "
                   "COALESCE(Rec.Printed, 0) AS Printed "
                   "FROM PurchaseOrderItems LEFT JOIN (SELECT POID, PORow, SUM(Yards) AS Printed FROM RollSN "
                   "WHERE POID = ? GROUP BY POID, PORow) Rec "
                   "ON PurchaseOrderItems.PO = Rec.POID AND PurchaseOrderItems.ItemNumber = Rec.PORow "
                   "WHERE PurchaseOrderItems.PO = ? ORDER BY PurchaseOrderItems.ItemNumber"_s);
    q.exec({po, po});
    QList<PurchaseOrderLine> lines;
    while (q.next()) {
        PurchaseOrderLine line;
        line.ItemNumber = q.toInt(u"ItemNumber"_s);
        line.ItemName = q.text(u"ItemName"_s);
        line.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        line.Quantity = q.money(u"Quantity"_s);
        line.Received = q.money(u"Received"_s);
        line.PriceEach = q.money(u"PriceEach"_s);
        // Worked out from the figures just read, so price and quantity must be set first: 40 yards
        // at 12.50 extend to 500. The weight below follows the same pattern.
        line.PriceExt = line.PriceEach.times(line.Quantity);
        line.WeightEach = q.money(u"WeightEach"_s);
        line.WeightExt = line.WeightEach.times(line.Quantity);
        line.Item = q.toInt(u"Item"_s);
        line.DueDate = q.text(u"DueDate"_s);
        line.Note = q.text(u"Note"_s);
        line.DueDate2 = q.date(u"DueDate2"_s);
        // Set for every line loaded here, even when 0; an empty value therefore marks a line that
        // did not come from this query.
        line.Printed = q.money(u"Printed"_s);
        lines.append(line);
    }
    return lines;
}

QStringList receiverNumbers(db::Connection& c, int po, bool received)
{
    QStringList out;
    // Rolls without a receiver number sort to the front, and their entry reads as empty text.
    db::Query q(c, u"SELECT DISTINCT ReceiverNumber FROM RollSN WHERE Received = ? AND POID = ? "
                   "ORDER BY ReceiverNumber NULLS FIRST"_s);
    q.exec({received ? 1 : 0, po});
    while (q.next())
        out << q.text(u"ReceiverNumber"_s);
    return out;
}

QList<OrderRoll> loadOrderRolls(db::Connection& c, int po, const QString& receiverNumber, bool received)
{
    db::Query q(c, u"SELECT ID, ItemID, PORow, Yards, Version, ReceivedYards FROM RollSN WHERE POID = ? "
                   "AND ReceiverNumber = ? AND Received = ? AND Deleted = 0 ORDER BY ItemID, ID"_s);
    q.exec({po, db::nameKey(receiverNumber), received ? 1 : 0});
    QList<OrderRoll> rolls;
    // The values fill OrderRoll by position, so their order must match its fields. A roll with no
    // received yards recorded counts as 0.
    while (q.next())
        rolls.append({q.toInt(u"ID"_s), q.toInt(u"ItemID"_s), q.toInt(u"PORow"_s), q.money(u"Yards"_s),
                      q.toInt64(u"Version"_s), q.optionalMoney(u"ReceivedYards"_s).value_or(Money())});
    return rolls;
}

// The tests run in order and the first that applies gives the reason, so a line with both receipts
// and rolls reports its receipts. A line that is not stored passes the first test, and the others
// still look for records under its number.
LineRemovalCheck checkLineRemoval(db::Connection& c, int po, int number)
{
    db::Query stored(c, u"SELECT Received FROM PurchaseOrderItems WHERE PO = ? AND ItemNumber = ?"_s);
    stored.exec({po, number});
    if (stored.next() && !stored.money(u"Received"_s).isZero())
        return LineRemovalCheck::Received;
    // Deleted rolls count too, as the query does not look at the roll's state.
    if (db::exists(c, u"SELECT 1 FROM RollSN WHERE POID = ? AND PORow = ?"_s, {po, number}))
        return LineRemovalCheck::HasRolls;
    if (db::exists(c, u"SELECT 1 FROM PurchaseOrderReceiptHistory WHERE PO = ? AND ItemNumber > ?"_s, {po, number})
        || db::exists(c, u"SELECT 1 FROM RollSN WHERE POID = ? AND PORow > ?"_s, {po, number}))
        return LineRemovalCheck::LaterLines;
    return LineRemovalCheck::Ok;
}

QString lineRemovalText(LineRemovalCheck result)
{
    switch (result) {
    case LineRemovalCheck::Ok: return {};
    case LineRemovalCheck::Received: return u"One or more Receipts exists for this Order. The line item cannot be deleted."_s;
    case LineRemovalCheck::HasRolls:
        return u"Rolls have been made for this line item. The line item cannot be deleted."_s;
    case LineRemovalCheck::LaterLines:
        return u"A later line item has receipts or rolls, which name it by its line number; removing this line would "
               "renumber it. The line item cannot be deleted."_s;
    }
    // Reached only by a value outside the enumerators, each of which returns above.
    return {};
}

// When several items share the name, the one with the lowest ID is used. Inactive items are found
// as well, unlike in kitItemsOfVendor.
std::optional<ItemCosting> itemCosting(db::Connection& c, const QString& name)
{
    db::Query q(c, u"SELECT ID, Name, FactoryCost, Weight, VendorPartNumber FROM Item WHERE Name = ? ORDER BY ID"_s);
    q.exec({db::nameKey(name)});
    if (!q.next())
        return std::nullopt;
    return costingFrom(q);
}

// The inner join drops kit entries whose item no longer exists. An item entered twice in the kit
// comes back twice, and an unknown kit gives an empty list.
QList<ItemCosting> kitItemsOfVendor(db::Connection& c, const QString& kit, const QString& vendor)
{
    // The aliases give the columns the plain names that costingFrom asks for.
    db::Query q(c, u"SELECT Item.ID AS ID, Item.Name AS Name, Item.FactoryCost AS FactoryCost, "
                   "Item.Weight AS Weight, Item.VendorPartNumber AS VendorPartNumber "
                   "FROM KitItems JOIN Item ON KitItems.ItemID = Item.ID "
                   "WHERE KitItems.KitName = ? AND Item.Inactive = 0 AND Item.Vendor = ? "
                   "ORDER BY Item.Name, Item.ID"_s);
    q.exec({db::nameKey(kit), db::nameKey(vendor)});
    QList<ItemCosting> out;
    while (q.next())
        out.append(costingFrom(q));
    return out;
}

} // namespace purchasing
