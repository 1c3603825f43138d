/*
 * Builds the bound SQL behind the purchase order search and the receipt and order pickers, and
 * turns result rows into structs. The list builders run no query: each returns a description of
 * what to select, filter and sort by, for the platform's list code to execute.
 * loadPurchaseOrderItemList is the exception and reads its rows here. Rows are read by column
 * position, so a select list and the enum or indexes that read it have to change together.
 */
#include "purchasing/rules/PurchaseOrderLists.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// The text must hold exactly one placeholder, since exactly one value goes with it.
db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

// A statement's query, its values bound.
void bindAll(db::Query& q, const db::BoundStatement& s)
{
    // Binding is positional: the values must stand in the same order as the question marks in the
    // text.
    for (const QVariant& v : s.values)
        q.bind(v);
}

} // namespace

// The sort columns run parallel to the eleven selected columns, with an empty entry holding the
// ETA's place; adding a column means changing the select list, the sort list and the enum in
// readPurchaseOrderListLine alike. With a date range that ends before the access date, the lower
// bound passes the upper one and no order matches. An order whose PODate is NULL fails the
// comparison and is not found either.
db::KeysetList purchaseOrderSearchList(const PurchaseOrderFilter& f)
{
    // The access date bounds every search; a chosen start before it starts at it.
    const db::BoundStatement dates =
        f.byPODate ? db::BoundStatement{u"PODate >= ? AND PODate <= ?"_s, {std::max(f.startDate, f.accessDate), f.endDate}}
                   : condition(u"PODate >= ?"_s, f.accessDate);
    // Each unset filter contributes a statement without text or values. The number is cast to text
    // so that digits match anywhere in it: "12" finds 12, 112 and 1250. The escape clause has to
    // stay with the pattern from likeContains, which relies on it to take typed wildcards
    // literally.
    const db::BoundStatement where = db::allOf({
        f.vendor.isEmpty() ? db::BoundStatement{} : condition(u"Vendor = ?"_s, db::nameKey(f.vendor)),
        f.status.isEmpty() ? db::BoundStatement{} : condition(u"Status = ?"_s, f.status),
        dates,
        f.poNumber.isEmpty() ? db::BoundStatement{}
                             : condition(u"CAST(PO AS TEXT) LIKE ?"_s + QString::fromLatin1(db::LikeEscape),
                                         db::likeContains(f.poNumber)),
    });
    // The ETA is free text: the grid sorts it as shown.
    return {db::Keyset(u"PO, Vendor, PODate, ShipDate, ETA, TrackNumber, Status, Total, ShipToLocation, TotalCubes, "
                       "TotalWeight"_s,
                       u"PurchaseOrder"_s, where),
            {{u"Vendor"_s}, {u"PO"_s}},
            {u"PO"_s, u"Vendor"_s, u"PODate"_s, u"ShipDate"_s, QString(), u"TrackNumber"_s, u"Status"_s, u"Total"_s,
             u"ShipToLocation"_s, u"TotalCubes"_s, u"TotalWeight"_s},
            u"PO"_s};
}

PurchaseOrderListLine readPurchaseOrderListLine(const db::Query& q)
{
    // Read by position, in the order selected.
    enum Col { PO, Vendor, PODate, ShipDate, ETA, TrackNumber, Status, Total, ShipToLocation, TotalCubes, TotalWeight };
    PurchaseOrderListLine o;
    o.PO = q.value(PO).toInt();
    o.Vendor = q.text(Vendor);
    o.PODate = db::toDate(q.value(PODate));
    o.ShipDate = db::toDate(q.value(ShipDate));
    o.ETA = q.text(ETA);
    o.TrackNumber = q.text(TrackNumber);
    o.Status = q.text(Status);
    // Kept optional so that an order without a stored total stays distinct from one that totals 0.
    o.Total = q.optionalMoney(Total);
    o.ShipToLocation = q.text(ShipToLocation);
    o.TotalCubes = q.optionalMoney(TotalCubes);
    o.TotalWeight = q.optionalMoney(TotalWeight);
    return o;
}

// The left join keeps a line whose item no longer exists, with an empty name. The name is the
// item's current one, whereas loadPurchaseOrderLines reads the copy stored with the line, so the
// two can differ after a rename.
db::BoundStatement purchaseOrderItemListStatement(int po)
{
    // The clerk knows an item by its name, not its number.
    return {u"SELECT p.ItemNumber, i.Name, p.VendorPartNumber, p.Quantity, p.Received, p.PriceEach, p.PriceExt, "
            "p.WeightEach, p.WeightExt, p.DueDate, p.Note, p.DueDate2 FROM PurchaseOrderItems p "
            "LEFT JOIN Item i ON i.ID = p.Item WHERE p.PO = ? ORDER BY p.ItemNumber"_s,
            {po}};
}

QList<PurchaseOrderItemListLine> loadPurchaseOrderItemList(db::Connection& c, int po)
{
    const db::BoundStatement s = purchaseOrderItemListStatement(po);
    db::Query q(c, s.sql);
    bindAll(q, s);
    q.exec();
    // Must follow the select list of purchaseOrderItemListStatement, column for column.
    enum Col { ItemNumber, ItemName, VendorPartNumber, Quantity, Received, PriceEach, PriceExt, WeightEach, WeightExt,
               DueDate, Note, DueDate2 };
    QList<PurchaseOrderItemListLine> out;
    while (q.next()) {
        PurchaseOrderItemListLine l;
        l.ItemNumber = q.value(ItemNumber).toInt();
        l.ItemName = q.text(ItemName);
        l.VendorPartNumber = q.text(VendorPartNumber);
        l.Quantity = q.optionalMoney(Quantity);
        l.Received = q.optionalMoney(Received);
        l.PriceEach = q.optionalMoney(PriceEach);
        l.PriceExt = q.optionalMoney(PriceExt);
        l.WeightEach = q.optionalMoney(WeightEach);
        l.WeightExt = q.optionalMoney(WeightExt);
        l.DueDate = q.text(DueDate);
        l.Note = q.text(Note);
        l.DueDate2 = db::toDate(q.value(DueDate2));
        out.append(std::move(l));
    }
    return out;
}

// The history holds a row per line received, so three lines received together would show three
// times without DISTINCT.
db::EntryList purchaseOrderReceipts(const QDate& accessDate)
{
    // A receipt is the lines received together: one entry for all of them.
    return {{db::Keyset(u"DISTINCT PO, ReceiptDate, PODateCount"_s, u"PurchaseOrderReceiptHistory"_s,
                        {u"ReceiptDate >= ?"_s, {accessDate}}),
             {{u"PO"_s, false, true}, {u"ReceiptDate"_s, false, true}, {u"PODateCount"_s}},
             {},
             u"PODateCount"_s},
            [](const db::Query& q) {
                const PurchaseOrderReceipt r{q.value(0).toInt(), db::toDate(q.value(1)), q.value(2).toInt()};
                return core::ListEntry{
                    u"%1  -  %2  -  %3"_s.arg(r.PO).arg(format::shortDate(r.ReceiptDate)).arg(r.PODateCount),
                    QVariant::fromValue(r)};
            },
            [](const QVariant& key) {
                // All three parts are needed to name one receipt, because PODateCount alone
                // repeats across orders and days.
                const auto r = key.value<PurchaseOrderReceipt>();
                return db::BoundStatement{u"PO = ? AND ReceiptDate = ? AND PODateCount = ?"_s,
                                          {r.PO, r.ReceiptDate, r.PODateCount}};
            },
            // Typed digits begin the order's number.
            [](const QString& typed) { return db::numbersBeginning(u"PO"_s, typed, false); }};
}

db::EntryList purchaseOrderNumbers(const QDate& accessDate)
{
    // Only the date restricts the list: orders of every status are offered, while one with a NULL
    // PODate is left out.
    return db::numberList(u"PurchaseOrder"_s, u"PO"_s, {u"PODate >= ?"_s, {accessDate}}, false);
}

} // namespace purchasing
