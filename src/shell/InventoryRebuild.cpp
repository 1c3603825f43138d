#include "shell/InventoryRebuild.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Each figure is computed by one grouped query over its documents, keyed as
// the table it is stored in; the rows are then joined to that table and only
// the ones that differ are written. The queries group by the stored rows' own
// keys, so names compare as the columns do (without regard to case) and each
// stored row meets at most one computed row. Sums are rounded to the columns'
// four places: SQLite adds its numbers in binary floating point, and a stock
// of 0.30000000000000004 would fail every comparison with 0.3.

// Yards of the rolls behind each shipment line.
const QString ShipmentLineYards = u"SELECT ShipmentID, OrderLineItem, "
                                   "ROUND(SUM(COALESCE(Rolls, 0) * COALESCE(YardsPerRoll, 0)), 4) AS Yards "
                                   "FROM ShipmentItemsDetail GROUP BY ShipmentID, OrderLineItem"_s;

// Yards shipped on each order line, 0 without shipments.
const QString OrderLineShipped = u"SELECT oi.OrderID, oi.ItemNumber, ROUND(COALESCE(SUM(si.Qty), 0), 4) AS Yards "
                                  "FROM OrderItems oi LEFT JOIN ShipmentItems si "
                                  "ON si.OrderID = oi.OrderID AND si.OrderLineItem = oi.ItemNumber "
                                  "GROUP BY oi.OrderID, oi.ItemNumber"_s;

// Yards received on each purchase order line, 0 without receipts.
const QString PurchaseLineReceived = u"SELECT pi.PO, pi.ItemNumber, ROUND(COALESCE(SUM(h.Received), 0), 4) AS Yards "
                                      "FROM PurchaseOrderItems pi LEFT JOIN PurchaseOrderReceiptHistory h "
                                      "ON h.PO = pi.PO AND h.ItemNumber = pi.ItemNumber "
                                      "GROUP BY pi.PO, pi.ItemNumber"_s;

// The three figures of every ItemLocation row.
const QString StockFigures =
    u"SELECT il.Item, il.Location, ROUND(COALESCE(sf.v, 0), 4) AS SpokenFor, ROUND(COALESCE(oo.v, 0), 4) AS OnOrder, "
    "ROUND(COALESCE(ma.v, 0) + COALESCE(rc.v, 0) - COALESCE(sh.v, 0), 4) AS Quantity "
    "FROM ItemLocation il "
    // committed: ordered less shipped on orders at the location that are not void
    "LEFT JOIN (SELECT k.Item, k.Location, SUM(COALESCE(oi.Quantity, 0) - COALESCE(oi.Shipped, 0)) AS v "
    "FROM ItemLocation k JOIN OrderItems oi ON oi.Item = k.Item "
    "JOIN Orders o ON o.ID = oi.OrderID AND k.Location = o.Location "
    "WHERE o.Status <> 'Void' GROUP BY k.Item, k.Location) sf "
    "ON sf.Item = il.Item AND sf.Location = il.Location "
    // on order: ordered less received on purchase orders shipping to it that are not void
    "LEFT JOIN (SELECT k.Item, k.Location, SUM(COALESCE(pi.Quantity, 0) - COALESCE(pi.Received, 0)) AS v "
    "FROM ItemLocation k JOIN PurchaseOrderItems pi ON pi.Item = k.Item "
    "JOIN PurchaseOrder p ON p.PO = pi.PO AND k.Location = p.ShipToLocation "
    "WHERE p.Status <> 'Void' GROUP BY k.Item, k.Location) oo "
    "ON oo.Item = il.Item AND oo.Location = il.Location "
    // manual movements: the log rows that do not mirror a document
    "LEFT JOIN (SELECT k.Item, k.Location, SUM(COALESCE(a.AdjQty, 0)) AS v "
    "FROM ItemLocation k JOIN Adjustments a ON a.Item = CAST(k.Item AS VARCHAR(20)) AND k.Location = a.Location "
    "WHERE LOWER(SUBSTR(a.Notes, 1, 4)) NOT IN ('ship', 'purc', 'orde') GROUP BY k.Item, k.Location) ma "
    "ON ma.Item = il.Item AND ma.Location = il.Location "
    // received there on purchase orders that are not void
    "LEFT JOIN (SELECT k.Item, k.Location, SUM(COALESCE(h.Received, 0)) AS v "
    "FROM ItemLocation k JOIN PurchaseOrderReceiptHistory h ON h.Item = k.Item "
    "JOIN PurchaseOrder p ON p.PO = h.PO AND k.Location = p.ShipToLocation "
    "WHERE p.Status <> 'Void' GROUP BY k.Item, k.Location) rc "
    "ON rc.Item = il.Item AND rc.Location = il.Location "
    // shipped from there (the shipment's location, else the order's) on orders that are not void
    "LEFT JOIN (SELECT k.Item, k.Location, SUM(si.Qty) AS v "
    "FROM ShipmentItems si JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.ItemNumber = si.OrderLineItem "
    "JOIN Orders o ON o.ID = si.OrderID LEFT JOIN Shipment s ON s.ID = si.ShipmentID "
    "JOIN ItemLocation k ON k.Item = oi.Item AND k.Location = COALESCE(NULLIF(s.Location, ''), o.Location) "
    "WHERE o.Status <> 'Void' GROUP BY k.Item, k.Location) sh "
    "ON sh.Item = il.Item AND sh.Location = il.Location"_s;

} // namespace

std::vector<RebuildStep> rebuildSteps()
{
    return {
        {u"ShipmentItems.Qty"_s, ShipmentLineYards, {u"Yards"_s},
         u"UPDATE ShipmentItems SET Qty = f.Yards FROM (%1) f "
         "WHERE ShipmentItems.ShipmentID = f.ShipmentID AND ShipmentItems.OrderLineItem = f.OrderLineItem "
         "AND ShipmentItems.Qty <> f.Yards"_s.arg(ShipmentLineYards)},
        {u"OrderItems.Shipped"_s, OrderLineShipped, {u"Yards"_s},
         u"UPDATE OrderItems SET Shipped = f.Yards FROM (%1) f "
         "WHERE OrderItems.OrderID = f.OrderID AND OrderItems.ItemNumber = f.ItemNumber "
         "AND OrderItems.Shipped <> f.Yards"_s.arg(OrderLineShipped)},
        {u"PurchaseOrderItems.Received"_s, PurchaseLineReceived, {u"Yards"_s},
         u"UPDATE PurchaseOrderItems SET Received = f.Yards FROM (%1) f "
         "WHERE PurchaseOrderItems.PO = f.PO AND PurchaseOrderItems.ItemNumber = f.ItemNumber "
         "AND PurchaseOrderItems.Received <> f.Yards"_s.arg(PurchaseLineReceived)},
        {u"ItemLocation"_s, StockFigures, {u"SpokenFor"_s, u"OnOrder"_s, u"Quantity"_s},
         u"UPDATE ItemLocation SET SpokenFor = f.SpokenFor, OnOrder = f.OnOrder, Quantity = f.Quantity FROM (%1) f "
         "WHERE ItemLocation.Item = f.Item AND ItemLocation.Location = f.Location "
         "AND (ItemLocation.SpokenFor <> f.SpokenFor OR ItemLocation.OnOrder <> f.OnOrder "
         "OR ItemLocation.Quantity <> f.Quantity)"_s.arg(StockFigures)},
    };
}

void RecalculateInventoryNumbers(db::Connection& c, const RebuildProgress& progress)
{
    const std::vector<RebuildStep> steps = rebuildSteps();
    const int total = int(steps.size());
    db::Transaction tx(c, db::Transaction::Immediate);
    if (c.dialect().isPostgres()) {
        // Postings read and write these in this order; waiting for them here,
        // before anything is read, lets each finish or wait for the rebuild
        // as a whole. Readers are not held up.
        c.execDirect(u"LOCK TABLE ShipmentItems, OrderItems, PurchaseOrderItems, ItemLocation IN EXCLUSIVE MODE"_s);
    }
    for (int i = 0; i < total; ++i) {
        db::exec(c, steps[std::size_t(i)].update);
        if (progress)
            progress(i + 1, total);
    }
    tx.commit();
}

} // namespace shell
