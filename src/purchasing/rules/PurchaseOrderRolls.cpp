/*
 * Loads an order line together with its item for a roll label, and creates the RollSN record of
 * one roll made for that line. The caller passes the loaded line back in a LineRoll;
 * createPurchaseOrderRoll locks the order, loads the line again to compare, inserts the roll and
 * then gives it its ALU. These steps share one transaction, so a failure part way stores no roll.
 */
#include "purchasing/rules/PurchaseOrderRolls.h"

#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/db/RowWrites.h"
#include "platform/db/Transaction.h"
#include "platform/format/Limits.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// A roll's text column is never NULL: a line whose item has no value gets
// empty text.
QString rollTextOf(const QString& text)
{
    return text.isNull() ? u""_s : text;
}

} // namespace

// The left join keeps a line whose item no longer exists. ItemID comes from the Item row and not
// from the line, so it is empty in that case. Name, description, category and part number are the
// item's current ones, while price and weight are the line's own.
std::optional<RollLabelLine> loadRollLabelLine(db::Connection& c, int po, int line)
{
    db::Query q(c, u"SELECT PurchaseOrderItems.PO, PurchaseOrderItems.ItemNumber, PurchaseOrderItems.Quantity, "
                   "PurchaseOrderItems.Received, Item.ID AS ItemID, Item.Name AS ItemName, Item.Category AS ItemCategory, "
                   "Item.Description AS ItemDescription, Item.VendorPartNumber AS VendorPartNumber, "
                   "PurchaseOrderItems.PriceEach, PurchaseOrderItems.WeightEach, Item.YardsPerRoll "
                   "FROM PurchaseOrderItems LEFT JOIN Item ON PurchaseOrderItems.Item = Item.ID "
                   "WHERE PurchaseOrderItems.PO = ? AND PurchaseOrderItems.ItemNumber = ?"_s);
    q.exec({po, line});
    if (!q.next())
        return std::nullopt;
    RollLabelLine l;
    l.PO = q.toInt(u"PO"_s);
    l.ItemNumber = q.toInt(u"ItemNumber"_s);
    l.Quantity = q.optionalMoney(u"Quantity"_s);
    l.Received = q.optionalMoney(u"Received"_s);
    l.ItemID = q.optionalInt(u"ItemID"_s);
    l.ItemName = q.text(u"ItemName"_s);
    l.ItemCategory = q.text(u"ItemCategory"_s);
    l.ItemDescription = q.text(u"ItemDescription"_s);
    l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
    l.PriceEach = q.optionalMoney(u"PriceEach"_s);
    l.WeightEach = q.optionalMoney(u"WeightEach"_s);
    l.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
    return l;
}

qint64 createPurchaseOrderRoll(db::Connection& c, const LineRoll& roll, const QString& user, const QDateTime& now)
{
    // Checked before the transaction opens, so unacceptable yards never lock the order.
    format::requireAccepted(format::fields::YardsThisRoll, roll.yards);
    const RollLabelLine& l = roll.line;
    db::Transaction tx(c);
    // The order is locked, and the line must still be on it with its item:
    // a purchase order save that removed or replaced it meanwhile leaves no
    // line for the roll.
    ledger::SaveLocks(c).purchaseOrders({l.PO});
    // Has to follow the lock: read earlier, the line could still change between this check and the
    // insert.
    const std::optional<RollLabelLine> stored = loadRollLabelLine(c, l.PO, l.ItemNumber);
    if (!stored)
        throw db::RecordChanged(db::RowState::Deleted);
    // If the line was shown with item 17 and now holds 21, the roll is refused. Two empty IDs
    // compare equal, so a line without an item can still get a roll.
    if (stored->ItemID != l.ItemID)
        throw db::RecordChanged(db::RowState::Changed);
    QString vendor, location;
    db::Query order(c, u"SELECT Vendor, ShipToLocation FROM PurchaseOrder WHERE PO = ?"_s);
    order.exec({l.PO});
    if (order.next()) {
        vendor = order.text(u"Vendor"_s);
        location = order.text(u"ShipToLocation"_s);
    }
    // POID and PORow tie the roll to its line; loadPurchaseOrderLines sums by them and
    // checkLineRemoval searches by them. With Received and Deleted at 0, the roll is among those
    // loadOrderRolls returns as not yet received. A missing weight or price is stored as 0, but a
    // missing item stays NULL.
    const qint64 id = db::insertRowReturningId(
        c, u"RollSN"_s,
        {{u"ALU"_s, u""_s},
         {u"ItemID"_s, l.ItemID ? QVariant(*l.ItemID) : QVariant()},
         {u"ItemName"_s, rollTextOf(l.ItemName)},
         {u"Description"_s, rollTextOf(l.ItemDescription)},
         {u"CategoryName"_s, rollTextOf(l.ItemCategory)},
         {u"Vendor"_s, rollTextOf(vendor)},
         {u"VendorPartNumber"_s, rollTextOf(l.VendorPartNumber)},
         {u"Weight"_s, QVariant::fromValue(l.WeightEach.value_or(Money()))},
         {u"CostPerYard"_s, QVariant::fromValue(l.PriceEach.value_or(Money()))},
         {u"Yards"_s, QVariant::fromValue(roll.yards)},
         {u"ReceiverNumber"_s, rollTextOf(roll.receiverNumber)},
         {u"POID"_s, l.PO},
         {u"PORow"_s, l.ItemNumber},
         {u"Location"_s, rollTextOf(location)},
         {u"PrintedDate"_s, now},
         {u"PrintedBy"_s, rollTextOf(user)},
         {u"Received"_s, 0},
         {u"Shipped"_s, 0},
         {u"WarehouseLocation"_s, u""_s},
         {u"Deleted"_s, 0}});
    // The ALU is the record's own ID as text, such as "5021" for 5021, and the ID is known only
    // after the insert. Doing this before the commit means the blank placeholder is never
    // committed.
    db::exec(c, u"UPDATE RollSN SET ALU = ? WHERE ID = ?"_s, {QString::number(id), id});
    tx.commit();
    return id;
}

} // namespace purchasing
