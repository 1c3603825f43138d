#include "shipping/rules/RollScans.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace shipping {

QList<ScannedRoll> loadOrderScans(db::Connection& c, int orderId)
{
    db::Query q(c, u"SELECT BCScanShipment.SN AS SN, BCScanShipment.OrderRow AS OrderRow, RollSN.ItemName AS ItemName, "
                   "RollSN.POID AS POID, RollSN.Yards AS Yards "
                   "FROM BCScanShipment LEFT JOIN RollSN ON BCScanShipment.SN = RollSN.ID "
                   "WHERE BCScanShipment.OrderID = ? AND BCScanShipment.Deleted = 0 "
                   "ORDER BY BCScanShipment.OrderRow DESC NULLS LAST, BCScanShipment.SN DESC"_s);
    q.exec({orderId});
    QList<ScannedRoll> out;
    while (q.next()) {
        ScannedRoll scan;
        scan.SN = q.toInt64(u"SN"_s);
        scan.OrderRow = q.optionalInt(u"OrderRow"_s);
        scan.ItemName = q.text(u"ItemName"_s);
        scan.POID = q.optionalInt(u"POID"_s);
        scan.Yards = q.optionalMoney(u"Yards"_s);
        out.append(scan);
    }
    return out;
}

void clearOrderScans(db::Connection& c, int orderId)
{
    db::exec(c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE OrderID = ?"_s, {orderId});
}

void removeRollFromShipment(db::Connection& c, int shipmentId, qint64 serial)
{
    db::Transaction tx(c);
    // The roll is written: its version rises (RowVersion.h).
    db::exec(c,
             u"UPDATE RollSN SET Shipped = 0, ShipmentID = NULL, ShipDate = NULL, Version = Version + 1 "
             "WHERE ID = ? AND ShipmentID = ?"_s,
             {serial, shipmentId});
    db::exec(c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE SN = ?"_s, {serial});
    db::exec(c,
             u"UPDATE ShipmentItemsDetail SET RollNumber = '', PONumber = '' "
             "WHERE ShipmentID = ? AND RollNumber = ?"_s,
             {shipmentId, QString::number(serial)});
    // Its roll entries changed: an edit opened before this does not write them back.
    db::exec(c, u"UPDATE Shipment SET Version = Version + 1 WHERE ID = ?"_s, {shipmentId});
    tx.commit();
}

bool itemOnPurchaseOrder(db::Connection& c, const QString& po, int itemId)
{
    // The number is compared as the text it is written as: "012" or " 12"
    // names no purchase order.
    bool isNumber = false;
    const qint64 number = po.toLongLong(&isNumber);
    if (!isNumber || QString::number(number) != po)
        return false;
    return db::exists(c, u"SELECT 1 FROM PurchaseOrderItems WHERE PO = ? AND Item = ?"_s, {number, itemId});
}

} // namespace shipping
