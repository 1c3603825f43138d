#include "ledger/InventoryRebuild.h"

#include "ledger/OrderCommitment.h"
#include "ledger/SaveLocks.h"
#include "ledger/StockLedger.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace ledger {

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

// The grouped sums behind the three figures, each keyed by the ItemLocation
// row it belongs to.

// committed: what the lines of orders at the location that are not void
// still hold (ledger::lineCommitment); only open lines hold anything, and
// their index (ix_orderitems_open) spares reading the shipped ones
const QString Committed =
    u"SELECT k.Item, k.Location, SUM("_s + lineCommitmentSql(u"oi.Quantity"_s, u"oi.Shipped"_s)
    + u") AS v "
      "FROM ItemLocation k JOIN OrderItems oi ON oi.Item = k.Item "
      "JOIN Orders o ON o.ID = oi.OrderID AND k.Location = o.Location "
      "WHERE o.Status <> 'Void' AND "_s
    + openLineCondition(u"oi.Quantity"_s, u"oi.Shipped"_s) + u" GROUP BY k.Item, k.Location"_s;

// on order: ordered less received on purchase orders shipping to it that are not void
const QString OnOrder =
    u"SELECT k.Item, k.Location, SUM(COALESCE(pi.Quantity, 0) - COALESCE(pi.Received, 0)) AS v "
    "FROM ItemLocation k JOIN PurchaseOrderItems pi ON pi.Item = k.Item "
    "JOIN PurchaseOrder p ON p.PO = pi.PO AND k.Location = p.ShipToLocation "
    "WHERE p.Status <> 'Void' GROUP BY k.Item, k.Location"_s;

// manual movements: the log rows that do not mirror a document, read
// through their own index (ix_adjustments_manual, under this condition)
const QString ManualMovements =
    u"SELECT k.Item, k.Location, SUM(COALESCE(a.AdjQty, 0)) AS v "
    "FROM ItemLocation k JOIN Adjustments a ON a.Item = CAST(k.Item AS VARCHAR(20)) AND k.Location = a.Location "
    "WHERE "_s + ledgerNotes::manualMovementCondition(u"a.Notes"_s) + u" GROUP BY k.Item, k.Location"_s;

// received there on purchase orders that are not void
const QString Received =
    u"SELECT k.Item, k.Location, SUM(COALESCE(h.Received, 0)) AS v "
    "FROM ItemLocation k JOIN PurchaseOrderReceiptHistory h ON h.Item = k.Item "
    "JOIN PurchaseOrder p ON p.PO = h.PO AND k.Location = p.ShipToLocation "
    "WHERE p.Status <> 'Void' GROUP BY k.Item, k.Location"_s;

// shipped from there (the shipment's location, else the order's) on orders that are not void
const QString Shipped =
    u"SELECT k.Item, k.Location, SUM(si.Qty) AS v "
    "FROM ShipmentItems si JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.ItemNumber = si.OrderLineItem "
    "JOIN Orders o ON o.ID = si.OrderID LEFT JOIN Shipment s ON s.ID = si.ShipmentID "
    "JOIN ItemLocation k ON k.Item = oi.Item AND k.Location = COALESCE(NULLIF(s.Location, ''), o.Location) "
    "WHERE o.Status <> 'Void' GROUP BY k.Item, k.Location"_s;

// One figure of every ItemLocation row, as `Value`: the sum of the grouped
// terms (each 0 where it has no row) of `terms`, signed.
QString stockFigure(const QList<std::pair<QChar, QString>>& terms)
{
    QString sum, joins;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        const QString alias = u"t%1"_s.arg(i);
        if (!sum.isEmpty() || terms[i].first == u'-')
            sum += u" %1 "_s.arg(terms[i].first);
        sum += u"COALESCE(%1.v, 0)"_s.arg(alias);
        joins += u" LEFT JOIN (%1) %2 ON %2.Item = il.Item AND %2.Location = il.Location"_s.arg(terms[i].second, alias);
    }
    return u"SELECT il.Item, il.Location, ROUND(%1, 4) AS Value FROM ItemLocation il"_s.arg(sum) + joins;
}

// The step that stores one figure of every ItemLocation row.
RebuildStep stockStep(const QString& column, const QList<std::pair<QChar, QString>>& terms, const QString& caption)
{
    const QString figures = stockFigure(terms);
    return {u"ItemLocation.%1"_s.arg(column), figures, {u"Value"_s},
            u"UPDATE ItemLocation SET %1 = f.Value FROM (%2) f "
            "WHERE ItemLocation.Item = f.Item AND ItemLocation.Location = f.Location AND ItemLocation.%1 <> f.Value"_s
                .arg(column, figures),
            caption};
}

// The committed figure of every ItemLocation row.
RebuildStep committedStep()
{
    return stockStep(u"SpokenFor"_s, {{u'+', Committed}}, u"Stock spoken for"_s);
}

} // namespace

std::vector<RebuildStep> rebuildSteps()
{
    // The shipped yards of every line first: the on-hand figure and the
    // order lines' shipped quantities are summed from them. The on-hand
    // figure, the longest step, comes next, so the progress shown still
    // moves through the steps after it.
    return {
        {u"ShipmentItems.Qty"_s, ShipmentLineYards, {u"Yards"_s},
         u"UPDATE ShipmentItems SET Qty = f.Yards FROM (%1) f "
         "WHERE ShipmentItems.ShipmentID = f.ShipmentID AND ShipmentItems.OrderLineItem = f.OrderLineItem "
         "AND ShipmentItems.Qty <> f.Yards"_s.arg(ShipmentLineYards),
         u"Yards of the shipment lines"_s},
        stockStep(u"Quantity"_s, {{u'+', ManualMovements}, {u'+', Received}, {u'-', Shipped}}, u"Stock on hand"_s),
        {u"OrderItems.Shipped"_s, OrderLineShipped, {u"Yards"_s},
         u"UPDATE OrderItems SET Shipped = f.Yards FROM (%1) f "
         "WHERE OrderItems.OrderID = f.OrderID AND OrderItems.ItemNumber = f.ItemNumber "
         "AND OrderItems.Shipped <> f.Yards"_s.arg(OrderLineShipped),
         u"Shipped yards of the order lines"_s},
        committedStep(),
        {u"PurchaseOrderItems.Received"_s, PurchaseLineReceived, {u"Yards"_s},
         u"UPDATE PurchaseOrderItems SET Received = f.Yards FROM (%1) f "
         "WHERE PurchaseOrderItems.PO = f.PO AND PurchaseOrderItems.ItemNumber = f.ItemNumber "
         "AND PurchaseOrderItems.Received <> f.Yards"_s.arg(PurchaseLineReceived),
         u"Received yards of the purchase order lines"_s},
        stockStep(u"OnOrder"_s, {{u'+', OnOrder}}, u"Stock on order"_s),
    };
}

int RecalculateCommittedStock(db::Connection& c)
{
    return db::exec(c, committedStep().update);
}

int RecalculateInventoryNumbers(db::Connection& c, const RebuildProgress& progress)
{
    const std::vector<RebuildStep> steps = rebuildSteps();
    const int total = int(steps.size());
    db::Transaction tx(c);
    // Waiting for the postings here, before anything is read, lets each
    // finish or wait for the rebuild as a whole.
    lockStockTables(c);
    if (c.dialect().isPostgres()) {
        // For this transaction only: the grouped sums keep their groups in
        // memory instead of spilling them to disk, and the statements, each
        // run once, are not compiled first (compiling cost more than it saved).
        c.execDirect(u"SET LOCAL work_mem = '64MB'"_s);
        c.execDirect(u"SET LOCAL jit = off"_s);
    }
    if (progress)
        progress(0, total);
    for (int i = 0; i < total; ++i) {
        db::exec(c, steps[std::size_t(i)].update);
        if (progress)
            progress(i + 1, total);
    }
    const int stockRows = db::scalar(c, u"SELECT COUNT(*) FROM ItemLocation"_s).toInt();
    tx.commit();
    return stockRows;
}

} // namespace ledger
