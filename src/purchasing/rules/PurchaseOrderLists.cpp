#include "purchasing/rules/PurchaseOrderLists.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

// A statement's query, its values bound.
void bindAll(db::Query& q, const db::BoundStatement& s)
{
    for (const QVariant& v : s.values)
        q.bind(v);
}

} // namespace

db::BoundStatement purchaseOrderSearchStatement(const PurchaseOrderFilter& f)
{
    // The access date bounds every search; a chosen start before it starts at it.
    const db::BoundStatement dates =
        f.byPODate ? db::BoundStatement{u"PODate >= ? AND PODate <= ?"_s, {std::max(f.startDate, f.accessDate), f.endDate}}
                   : condition(u"PODate >= ?"_s, f.accessDate);
    const db::BoundStatement where = db::allOf({
        f.vendor.isEmpty() ? db::BoundStatement{} : condition(u"Vendor = ?"_s, db::nameKey(f.vendor)),
        f.status.isEmpty() ? db::BoundStatement{} : condition(u"Status = ?"_s, f.status),
        dates,
        f.poNumber.isEmpty() ? db::BoundStatement{}
                             : condition(u"CAST(PO AS TEXT) LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
                                         db::likeContains(f.poNumber)),
    });
    return u"SELECT PO, Vendor, PODate, ShipDate, ETA, TrackNumber, Status, Total, ShipToLocation, TotalCubes, "
           "TotalWeight FROM PurchaseOrder WHERE "_s
           + where + u" ORDER BY Vendor NULLS FIRST, PO"_s;
}

QList<PurchaseOrderListLine> loadPurchaseOrderList(db::Connection& c, const PurchaseOrderFilter& filter)
{
    const db::BoundStatement s = purchaseOrderSearchStatement(filter);
    db::Query q(c, s.sql);
    bindAll(q, s);
    q.exec();
    QList<PurchaseOrderListLine> out;
    while (q.next()) {
        PurchaseOrderListLine o;
        o.PO = q.toInt(u"PO"_s);
        o.Vendor = q.text(u"Vendor"_s);
        o.PODate = q.date(u"PODate"_s);
        o.ShipDate = q.date(u"ShipDate"_s);
        o.ETA = q.text(u"ETA"_s);
        o.TrackNumber = q.text(u"TrackNumber"_s);
        o.Status = q.text(u"Status"_s);
        o.Total = q.optionalMoney(u"Total"_s);
        o.ShipToLocation = q.text(u"ShipToLocation"_s);
        o.TotalCubes = q.optionalMoney(u"TotalCubes"_s);
        o.TotalWeight = q.optionalMoney(u"TotalWeight"_s);
        out.append(o);
    }
    return out;
}

db::BoundStatement purchaseOrderItemListStatement(int po)
{
    return {u"SELECT ItemNumber, Item, VendorPartNumber, Quantity, Received, PriceEach, PriceExt, WeightEach, "
            "WeightExt, DueDate, Note, DueDate2 FROM PurchaseOrderItems WHERE PO = ? ORDER BY ItemNumber"_s,
            {po}};
}

QList<PurchaseOrderItemListLine> loadPurchaseOrderItemList(db::Connection& c, int po)
{
    const db::BoundStatement s = purchaseOrderItemListStatement(po);
    db::Query q(c, s.sql);
    bindAll(q, s);
    q.exec();
    QList<PurchaseOrderItemListLine> out;
    while (q.next()) {
        PurchaseOrderItemListLine l;
        l.ItemNumber = q.toInt(u"ItemNumber"_s);
        l.Item = q.optionalInt(u"Item"_s);
        l.VendorPartNumber = q.text(u"VendorPartNumber"_s);
        l.Quantity = q.optionalMoney(u"Quantity"_s);
        l.Received = q.optionalMoney(u"Received"_s);
        l.PriceEach = q.optionalMoney(u"PriceEach"_s);
        l.PriceExt = q.optionalMoney(u"PriceExt"_s);
        l.WeightEach = q.optionalMoney(u"WeightEach"_s);
        l.WeightExt = q.optionalMoney(u"WeightExt"_s);
        l.DueDate = q.text(u"DueDate"_s);
        l.Note = q.text(u"Note"_s);
        l.DueDate2 = q.date(u"DueDate2"_s);
        out.append(l);
    }
    return out;
}

QList<core::ListEntry> purchaseOrderReceipts(db::Connection& c, const QDate& accessDate)
{
    db::Query q(c, u"SELECT DISTINCT PO, ReceiptDate, PODateCount FROM PurchaseOrderReceiptHistory "
                   "WHERE ReceiptDate >= ? ORDER BY PO, ReceiptDate, PODateCount"_s);
    q.exec({accessDate});
    QList<core::ListEntry> out;
    while (q.next()) {
        const PurchaseOrderReceipt r{q.toInt(u"PO"_s), q.date(u"ReceiptDate"_s), q.toInt(u"PODateCount"_s)};
        out.append({u"%1  -  %2  -  %3"_s.arg(r.PO).arg(format::shortDate(r.ReceiptDate)).arg(r.PODateCount),
                    QVariant::fromValue(r)});
    }
    return out;
}

QList<core::ListEntry> purchaseOrderNumbers(db::Connection& c, const QDate& accessDate)
{
    db::Query q(c, u"SELECT PO FROM PurchaseOrder WHERE PODate >= ? ORDER BY PO"_s);
    q.exec({accessDate});
    QList<core::ListEntry> out;
    while (q.next()) {
        const int po = q.toInt(u"PO"_s);
        out.append({QString::number(po), po});
    }
    return out;
}

} // namespace purchasing
