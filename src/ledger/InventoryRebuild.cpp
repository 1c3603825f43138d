#include "ledger/InventoryRebuild.h"

#include "ledger/OrderCommitment.h"
#include "ledger/SaveLocks.h"
#include "ledger/StockLedger.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteSetting.h"
#include "platform/db/Transaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// Each figure is computed by grouped queries over its documents, keyed as
// the table it is stored in; only the rows whose figure differs are
// written. Names compare as the columns do (without regard to case), and
// each stored row meets at most one computed row. Sums are rounded to the
// columns' four places: SQLite adds its numbers in binary floating point,
// and a stock of 0.30000000000000004 would fail every comparison with 0.3.

// SQLite: whether `stored` differs from `sum` rounded to the columns' four
// places, as `stored <> ROUND(sum, 4)` is. SQLite rounds by printing the
// number and reading it back, as much work as the rest of a line step; most
// stored figures are their unrounded sum already, and a sum that is a number
// of four places is its own rounding, so those are compared without it. A
// sum is such a number when it is a whole number of ten-thousandths: times
// 10,000, it lies within a rounding of that whole number.
QString ofFourPlaces(const QString& sum)
{
    return u"CAST(ABS(%1) * 10000 + 0.5 AS INTEGER) / 10000.0 = ABS(%1)"_s.arg(sum);
}

QString differsFromRounded(const QString& stored, const QString& sum)
{
    return u"CASE WHEN %1 = %2 AND %3 THEN 0 ELSE %1 <> ROUND(%2, 4) END"_s.arg(stored, sum, ofFourPlaces(sum));
}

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

// The documents' rows behind the three stock figures, most of them written
// twice: joined to the ItemLocation row they count for and grouped by that
// row (`k`, SQLite), and as the rows themselves with the item and the
// location as the document stores it (`Item`, `Loc`, PostgreSQL). SQLite
// finds each row's stock row by its key, comparing names as the column
// does, and groups by the stock row's rowid: a whole number sorts far faster
// than an item and a name compared without regard to case. On PostgreSQL
// the locations are citext, whose every comparison and hash folds both
// sides anew, so the documents' hundreds of thousands of rows are grouped
// by the stored text, all terms in one grouping (stockFigures); only the
// groups, a few for each item and location, are folded to lower case and
// grouped again (the same equality: citext compares the lower-case forms),
// and meet the stock rows. A term has one or more named values (`v` where
// it has one); a form left empty is not used on that engine.
struct StockTerm {
    QString alias;
    QString byStockRow; // SELECT k.rowid AS StockRow, SUM(...) AS v ... GROUP BY k.rowid
    QString storedRows; // SELECT Item, Loc, ... AS v, a row for each document row
    bool itemAsText = false; // the stored rows' Item is text (the stock log's)
};

// PostgreSQL: a document that is not void. A citext comparison folds both
// sides for every row; this folds the status alone, to the same equality.
QString notVoid(const QString& status)
{
    return u"LOWER(CAST(%1 AS TEXT)) <> 'void'"_s.arg(status);
}

// manual movements: the log rows that do not mirror a document, read
// through their own index (ix_adjustments_manual, under this condition).
// The log's Item is text holding the ID: compared with the ID written out.
StockTerm manualMovements()
{
    const QString manual = ledgerNotes::manualMovementCondition(u"a.Notes"_s);
    return {u"manual"_s,
            u"SELECT k.rowid AS StockRow, SUM(COALESCE(a.AdjQty, 0)) AS v "
            "FROM ItemLocation k JOIN Adjustments a ON a.Item = CAST(k.Item AS VARCHAR(20)) AND k.Location = a.Location "
            "WHERE "_s + manual + u" GROUP BY k.rowid"_s,
            u"SELECT CAST(a.Item AS TEXT) AS Item, CAST(a.Location AS TEXT) AS Loc, a.AdjQty AS v "
            "FROM Adjustments a WHERE "_s + manual,
            true};
}

// received there on purchase orders that are not void
StockTerm received()
{
    return {u"received"_s,
            u"SELECT k.rowid AS StockRow, SUM(COALESCE(h.Received, 0)) AS v "
            "FROM ItemLocation k JOIN PurchaseOrderReceiptHistory h ON h.Item = k.Item "
            "JOIN PurchaseOrder p ON p.PO = h.PO AND k.Location = p.ShipToLocation "
            "WHERE p.Status <> 'Void' GROUP BY k.rowid"_s,
            u"SELECT h.Item, CAST(p.ShipToLocation AS TEXT) AS Loc, h.Received AS v "
            "FROM PurchaseOrderReceiptHistory h JOIN PurchaseOrder p ON p.PO = h.PO WHERE "_s
                + notVoid(u"p.Status"_s)};
}

// What left on hand and what is still committed, on orders that are not
// void. The two engines count both differently, each by what it does
// cheaply. No index holds the lines' shipped yards: the rebuild and every
// shipment posting write them in place (db::FigurePageFill).
//
// SQLite: every shipment line joined to its order line, order and
// shipment, at the location it left from (the shipment's, else the
// order's).
StockTerm shipped()
{
    return {u"shipped"_s,
            u"SELECT k.rowid AS StockRow, SUM(si.Qty) AS v "
            "FROM ShipmentItems si JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.ItemNumber = si.OrderLineItem "
            "JOIN Orders o ON o.ID = si.OrderID LEFT JOIN Shipment s ON s.ID = si.ShipmentID "
            "JOIN ItemLocation k ON k.Item = oi.Item AND k.Location = COALESCE(NULLIF(s.Location, ''), o.Location) "
            "WHERE o.Status <> 'Void' GROUP BY k.rowid"_s,
            {}};
}

// The committed yards of the open lines (SQLite's stock step, and the
// committed figure alone on both engines).
StockTerm committed()
{
    const QString held = lineCommitmentSql(u"oi.Quantity"_s, u"oi.Shipped"_s);
    const QString open = openLineCondition(u"oi.Quantity"_s, u"oi.Shipped"_s);
    return {u"committed"_s,
            u"SELECT k.rowid AS StockRow, SUM("_s + held + u") AS Held "
              "FROM ItemLocation k JOIN OrderItems oi ON oi.Item = k.Item "
              "JOIN Orders o ON o.ID = oi.OrderID AND k.Location = o.Location "
              "WHERE o.Status <> 'Void' AND "_s + open + u" GROUP BY k.rowid"_s,
            u"SELECT oi.Item, CAST(o.Location AS TEXT) AS Loc, "_s + held
                + u" AS Held FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID WHERE "_s + notVoid(u"o.Status"_s)
                + u" AND "_s + open};
}

// PostgreSQL, where joining and grouping every shipment line costs most:
// what the order lines shipped (their Shipped, which the rebuild has just
// recomputed from the same shipment lines) at their order's location, read
// beside the orders in the order of their IDs. Then shippedElsewhere()
// moves the yards of the few lines that left from another location. The
// same rows give what each line still holds (`Held`): a line that is not
// open holds nothing, so every line is read, once, for both figures.
StockTerm linesAtOrders()
{
    return {u"lines"_s, {},
            u"SELECT oi.Item, CAST(o.Location AS TEXT) AS Loc, oi.Shipped AS v, "_s
                + lineCommitmentSql(u"oi.Quantity"_s, u"oi.Shipped"_s)
                + u" AS Held FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID WHERE "_s + notVoid(u"o.Status"_s)};
}

// The shipment lines of orders that are not void that left from another
// location than the order's (the shipment names one, and not the order's;
// one that names none, empty or NULL, left from the order's):
// linesAtOrders() counted their yards at the order's location, and they
// belong where they left. So this is what left there less what left the
// order's location.
// A shipment's lines mostly belong to one order: each order's shipments
// are read from their index (ix_shipmentitems_ordershipment) in the order
// of the orders, beside them, and only the few pairs whose locations differ
// meet their shipment lines. Each pair's two locations are compared as
// stored first: the same text is the same location, and only the few that
// differ are compared without regard to case; the line's item is looked up
// for those alone. The fences keep the planner from joining every shipment
// line to the pairs, or looking the item up twice.
StockTerm shippedElsewhere()
{
    return {u"elsewhere"_s, {},
            u"SELECT x.Item, m.Loc, m.v FROM (SELECT (SELECT oi.Item FROM OrderItems oi "
                  "WHERE oi.OrderID = d.OrderID AND oi.ItemNumber = l.OrderLineItem) AS Item, "
                  "d.LeftFrom, d.OrderedAt, l.Qty FROM (SELECT p.OrderID, p.ShipmentID, "
                  "CAST(s.Location AS TEXT) AS LeftFrom, CAST(o.Location AS TEXT) AS OrderedAt "
                  "FROM (SELECT DISTINCT OrderID, ShipmentID FROM ShipmentItems) p "
                  "JOIN Orders o ON o.ID = p.OrderID JOIN Shipment s ON s.ID = p.ShipmentID "
                  "WHERE CAST(s.Location AS TEXT) <> '' AND "_s
                + notVoid(u"o.Status"_s)
                + u" AND (o.Location IS NULL OR (CAST(o.Location AS TEXT) <> CAST(s.Location AS TEXT) "
                  "AND o.Location <> s.Location))) d "
                  "CROSS JOIN LATERAL (SELECT si.OrderLineItem, si.Qty FROM ShipmentItems si "
                  "WHERE si.OrderID = d.OrderID AND si.ShipmentID = d.ShipmentID OFFSET 0) l OFFSET 0) x "
                  "CROSS JOIN LATERAL (VALUES (x.LeftFrom, x.Qty), (x.OrderedAt, -x.Qty)) m(Loc, v)"_s};
}

// on order: ordered less received on purchase orders shipping to it that are not void
StockTerm onOrder()
{
    return {u"ordered"_s,
            u"SELECT k.rowid AS StockRow, SUM(COALESCE(pi.Quantity, 0) - COALESCE(pi.Received, 0)) AS v "
            "FROM ItemLocation k JOIN PurchaseOrderItems pi ON pi.Item = k.Item "
            "JOIN PurchaseOrder p ON p.PO = pi.PO AND k.Location = p.ShipToLocation "
            "WHERE p.Status <> 'Void' GROUP BY k.rowid"_s,
            u"SELECT pi.Item, CAST(p.ShipToLocation AS TEXT) AS Loc, COALESCE(pi.Quantity, 0) - COALESCE(pi.Received, 0) AS v "
            "FROM PurchaseOrderItems pi JOIN PurchaseOrder p ON p.PO = pi.PO WHERE "_s
                + notVoid(u"p.Status"_s)};
}

// A stock figure: the signed sum of values of the terms ("alias.value"),
// each 0 where its term has no row.
struct StockFigure {
    QString column;
    QList<std::pair<QChar, QString>> parts;
};

// The signed sum of `parts` ("alias.value"), each 0 where it is NULL and
// written as `term` makes it of that.
QString signedSum(const QList<std::pair<QChar, QString>>& parts, const QString& term = u"%1"_s)
{
    QString sum;
    for (const auto& [sign, value] : parts) {
        if (!sum.isEmpty() || sign == u'-')
            sum += u" %1 "_s.arg(sign);
        sum += term.arg(u"COALESCE(%1, 0)"_s.arg(value));
    }
    return sum;
}

// The figures of every ItemLocation row, as one SELECT of Item, Location
// and a column of each figure named as the figure's own column. Every term
// is read once, whichever figures it counts in.
//
// PostgreSQL groups the rows of all terms at once, each row carrying its
// share of every figure, by item and location as stored; then the groups
// by the location folded to lower case, and meets the stock rows once: a
// grouping of its own for each term cost more than the rows it saved. The
// yards, kept to four places, are added as whole ten-thousandths and
// scaled back by a multiplication, exactly: a numeric sum keeps an
// accumulator of its own for each group and costs several times the bigint
// sum. Each value is made a whole number on its own and its sign applied
// to that, so a row does one numeric multiplication a value and no more.
// (A bigint holds any yards below 9 * 10^14.) The folded names compare
// byte by byte ("C"), as equal lower-case text does anyway, so that
// putting the groups and the stock rows in order compares no letters by
// the language's rules.
QString stockFigures(const db::Dialect& d, const QList<StockTerm>& terms, const QList<StockFigure>& figures,
                     bool rounded = true)
{
    if (d.isPostgres()) {
        QStringList shares, sums, values;
        for (const StockTerm& term : terms) {
            QStringList share = {(term.itemAsText ? u"%1.Item"_s : u"CAST(%1.Item AS TEXT)"_s).arg(term.alias) + u" AS Item"_s,
                                 u"%1.Loc AS Loc"_s.arg(term.alias)};
            for (const StockFigure& figure : figures) {
                QList<std::pair<QChar, QString>> own;
                for (const auto& part : figure.parts)
                    if (part.second.startsWith(term.alias + u'.'))
                        own << part;
                share << (own.isEmpty() ? u"CAST(NULL AS BIGINT)"_s : signedSum(own, u"CAST(%1 * 10000 AS BIGINT)"_s))
                        + u" AS "_s + figure.column;
            }
            shares << u"SELECT %1 FROM (%2) %3"_s.arg(share.join(u", "_s), term.storedRows, term.alias);
        }
        QStringList storedSums;
        for (const StockFigure& figure : figures) {
            storedSums << u"SUM(%1) AS %1"_s.arg(figure.column);
            sums << u"SUM(%1) * 0.0001 AS %1"_s.arg(figure.column);
            values << u"ROUND(COALESCE(t.%1, 0), 4) AS %1"_s.arg(figure.column);
        }
        const QString folded = u"LOWER(Loc) COLLATE \"C\""_s;
        return u"SELECT il.StockRow, il.Item, il.Location, %1 FROM (SELECT %2 AS StockRow, Item, Location, "
               "CAST(Item AS TEXT) AS ItemText, LOWER(Location) COLLATE \"C\" AS Loc FROM ItemLocation) il "
               "LEFT JOIN (SELECT Item, %3 AS Loc, %4 FROM (SELECT Item, Loc, %5 FROM (%6) u GROUP BY Item, Loc) g "
               "GROUP BY Item, %3) t ON t.Item = il.ItemText AND t.Loc = il.Loc"_s
            .arg(values.join(u", "_s), d.rowAddress(), folded, sums.join(u", "_s), storedSums.join(u", "_s),
                 shares.join(u" UNION ALL "_s));
    }
    QStringList values;
    for (const StockFigure& figure : figures)
        values << (rounded ? u"ROUND(%1, 4) AS %2"_s : u"%1 AS %2"_s).arg(signedSum(figure.parts), figure.column);
    QString joins;
    for (const StockTerm& term : terms)
        joins += u" LEFT JOIN (%1) %2 ON %2.StockRow = il.rowid"_s.arg(term.byStockRow, term.alias);
    return u"SELECT il.rowid AS StockRow, il.Item, il.Location, %1 FROM ItemLocation il"_s.arg(values.join(u", "_s)) + joins;
}

// The step that stores `figures` in every ItemLocation row, in one pass
// that writes the rows where any of them differs.
RebuildStep stockStep(const db::Dialect& d, const QStringList& planner, const QList<StockTerm>& terms,
                      const QList<StockFigure>& figures, const QString& caption)
{
    // SQLite compares the unrounded sums (differsFromRounded) and rounds
    // only the figures it writes.
    const bool pg = d.isPostgres();
    QStringList columns, sets, differs;
    for (const StockFigure& figure : figures) {
        columns << figure.column;
        sets << (pg ? u"%1 = f.%1"_s : u"%1 = ROUND(f.%1, 4)"_s).arg(figure.column);
        differs << (pg ? u"ItemLocation.%1 <> f.%1"_s.arg(figure.column)
                       : differsFromRounded(u"ItemLocation."_s + figure.column, u"f."_s + figure.column));
    }
    const QString select = stockFigures(d, terms, figures);
    const QString compared = pg ? select : stockFigures(d, terms, figures, false);
    // Each computed row is written back to the row it was read from, found
    // by its address, not by a name compared without regard to case.
    const QString sameRow = u"ItemLocation.%1 = f.StockRow"_s.arg(d.rowAddress());
    return {u"ItemLocation.%1"_s.arg(columns.join(u", "_s)), select, columns,
            u"UPDATE ItemLocation SET %1 FROM (%2) f WHERE %3 AND (%4)"_s.arg(sets.join(u", "_s), compared, sameRow,
                                                                              differs.join(u" OR "_s)),
            caption, planner,
            u"SELECT COUNT(*) FROM ItemLocation, (%1) f WHERE %2 AND (%3)"_s.arg(compared, sameRow, differs.join(u" OR "_s))};
}

// The committed figure of every ItemLocation row.
RebuildStep committedStep(const db::Dialect& d)
{
    const StockTerm term = committed();
    return stockStep(d, {}, {term}, {{u"SpokenFor"_s, {{u'+', term.alias + u".Held"_s}}}}, u"Stock spoken for"_s);
}

const QString StockCaption = u"Stock on hand, spoken for and on order"_s;

// PostgreSQL's plans for the line steps and for the stock step. A hashed
// grouping keeps a numeric sum for each of the hundreds of thousands of
// lines in memory, and a hashed join reads the whole of a wide table such
// as the order lines: the lines are read in key order beside their
// documents' rows (both have indexes in that order), grouped as they come,
// and the few whose figure differs are written by their key. The stock
// step's documents are read beside their orders the same way (a hashed
// join of hundreds of thousands of lines spends its time waiting for the
// memory of the hash table); its tens of thousands of groups are hashed,
// and put in order where they meet the stock rows.
const QStringList LinesInKeyOrder = {u"SET LOCAL enable_hashagg = off"_s, u"SET LOCAL enable_hashjoin = off"_s,
                                     u"SET LOCAL enable_sort = off"_s};
const QStringList StockGroupsByHash = {u"SET LOCAL enable_hashagg = on"_s, u"SET LOCAL enable_hashjoin = off"_s,
                                       u"SET LOCAL enable_sort = on"_s};

// A line step's statement, and the count of the lines it would write.
struct LineWrites {
    QString update;
    QString differing;
    QString sampled = {};
};

// The rows summed for each line (`t`): those of `source` meeting it by
// `condition`, and whether a line without any keeps its figure (`inner`)
// or counts 0.
struct LineRows {
    QString source;    // "ShipmentItemsDetail d"
    QString condition; // "d.ShipmentID = t.ShipmentID AND …"
    bool inner = false;
};

// PostgreSQL: writes `column` of the `table` lines (`t`, grouped by their
// key `keys`) whose figure differs from `yards`, summed over their rows,
// read in the order of their key: no index holds the figure, which is
// written in place (db::FigurePageFill).
LineWrites lineUpdate(const QString& table, const QString& column, const LineRows& rows, const QStringList& keys,
                      const QString& yards)
{
    QStringList grouped, sameLine;
    for (const QString& key : keys) {
        grouped << u"t."_s + key;
        sameLine << u"%1.%2 = f.%2"_s.arg(table, key);
    }
    const QString joined = u"%1 %2 ON %3"_s.arg(rows.inner ? u"JOIN"_s : u"LEFT JOIN"_s, rows.source, rows.condition);
    const QString differing = u"SELECT %3, %5 AS Yards FROM %1 t %2 GROUP BY %3, t.%4 HAVING t.%4 <> %5"_s.arg(
        table, joined, grouped.join(u", "_s), column, yards);
    return {u"UPDATE %1 SET %2 = f.Yards FROM (%3) f WHERE %4"_s.arg(table, column, differing, sameLine.join(u" AND "_s)),
            u"SELECT COUNT(*) FROM (%1) f"_s.arg(differing)};
}

// SQLite: writes `column` of every `table` line whose figure differs from
// its `total`, rounded, in one pass over the lines in the order they are
// stored: each line finds its own rows by their index to compare, again
// to write where it differs, and is written where it stands. Kept aside
// and joined back by their address instead, each line written cost a row
// of a table of its own, a second look-up of the line and a second
// record: with every figure wrong, a seventh more work than this. The
// total is rounded inside the look-up, once, and only where it is not a
// number of four places already (SQLite rounds by printing the number). A
// line without rows (`inner`) sums to NULL, which differs from nothing.
LineWrites correlatedLineUpdate(const QString& table, const QString& column, const LineRows& rows, const QString& total)
{
    const QString rounded = u"(SELECT CASE WHEN %1 THEN %2 ELSE ROUND(%2, 4) END FROM %3 WHERE %4)"_s.arg(
        ofFourPlaces(total), total, rows.source, rows.condition);
    const QString differs = u"t.%1 <> %2"_s.arg(column, rounded);
    // Some thousand lines spread evenly over the table's row numbers, found
    // by them: a few milliseconds however many lines there are.
    const QString last = u"(SELECT MAX(rowid) FROM %1)"_s.arg(table);
    return {u"UPDATE %1 AS t SET %2 = %3 WHERE %4"_s.arg(table, column, rounded, differs),
            u"SELECT COUNT(*) FROM %1 t WHERE %2"_s.arg(table, differs),
            u"WITH RECURSIVE spread(r) AS (SELECT 1 UNION ALL SELECT r + %2 / 1000 + 1 FROM spread WHERE r < %2) "
            "SELECT EXISTS (SELECT 1 FROM spread JOIN %1 t ON t.rowid = spread.r WHERE %3)"_s.arg(table, last, differs)};
}

// The statement that writes the `table` lines' `column` where it differs
// from `sum` over their rows (`t`, keyed by `keys`), in each engine's own
// form.
LineWrites lineWrites(const db::Dialect& d, const QString& table, const QString& column, const LineRows& rows,
                      const QStringList& keys, const QString& sum)
{
    const QString total = rows.inner ? sum : u"COALESCE(%1, 0)"_s.arg(sum);
    if (d.isPostgres())
        return lineUpdate(table, column, rows, keys, u"ROUND(%1, 4)"_s.arg(total));
    return correlatedLineUpdate(table, column, rows, total);
}

RebuildStep lineStep(const QString& target, const QString& figures, const LineWrites& writes, const QString& caption,
                     const QStringList& planner)
{
    return {target, figures, {u"Yards"_s}, writes.update, caption, planner, writes.differing, writes.sampled};
}

// The page cache the rebuild runs with on a SQLite file, in KiB. Where
// every figure was wrong the line steps write every line, millions at ten
// times the business, and the stock step reads them again at once: spilled
// to the log past the connection's cache, they cost it twice its time, and a
// larger cache given once they have spilled saves nothing. So the cache is
// sized before the first step, to hold every line (some 100 bytes a line of
// the three tables with the index of the shipment lines' yards, counted by
// the tables' highest row numbers without reading them), when a sample of
// the lines finds one whose figure is wrong. An unchanged rebuild writes
// nothing and keeps the connection's cache: with the larger one, filled with
// pages read once, it took half as long again at that scale.
qint64 rebuildCacheKiB(db::Connection& c, const std::vector<RebuildStep>& steps)
{
    constexpr qint64 Least = db::ConnectionCacheKiB, BytesPerLine = 100;
    if (!db::SqliteSetting::appliesTo(c))
        return Least;
    const bool writing = std::any_of(steps.begin(), steps.end(), [&](const RebuildStep& step) {
        return !step.sampled.isEmpty() && db::scalar(c, step.sampled).toBool();
    });
    if (!writing)
        return Least;
    const qint64 lines = db::scalar(c, u"SELECT COALESCE((SELECT MAX(rowid) FROM ShipmentItems), 0)"
                                       " + COALESCE((SELECT MAX(rowid) FROM OrderItems), 0)"
                                       " + COALESCE((SELECT MAX(rowid) FROM PurchaseOrderItems), 0)"_s)
                             .toLongLong();
    return db::cacheToHoldKiB(lines * BytesPerLine, Least);
}

} // namespace

std::vector<RebuildStep> rebuildSteps(const db::Dialect& d)
{
    // The lines first: the committed figure is summed from the order lines'
    // shipped yards and the on-order figure from the purchase order lines'
    // received yards, and the stock figures, the longest step, come last.
    //
    // A line's figure is written where it differs. SQLite reads each line
    // once and finds its own rolls, shipments or receipts by their index
    // (correlatedLineUpdate), instead of grouping them all and finding each
    // line again by its key to compare.
    // PostgreSQL reads the lines and their documents' rows side by side in
    // key order (lineUpdate).
    const bool bySet = d.isPostgres();
    const QStringList lineGroups = bySet ? LinesInKeyOrder : QStringList();
    const QStringList stockGroups = bySet ? StockGroupsByHash : QStringList();
    return {
        // a line without rolls meets no rows, so no group, and keeps its yards
        lineStep(u"ShipmentItems.Qty"_s, ShipmentLineYards,
                 lineWrites(d, u"ShipmentItems"_s, u"Qty"_s,
                            {u"ShipmentItemsDetail d"_s, u"d.ShipmentID = t.ShipmentID AND d.OrderLineItem = t.OrderLineItem"_s, true},
                            {u"ShipmentID"_s, u"OrderLineItem"_s}, u"SUM(COALESCE(d.Rolls, 0) * COALESCE(d.YardsPerRoll, 0))"_s),
                 u"Yards of the shipment lines"_s, lineGroups),
        lineStep(u"OrderItems.Shipped"_s, OrderLineShipped,
                 lineWrites(d, u"OrderItems"_s, u"Shipped"_s,
                            {u"ShipmentItems si"_s, u"si.OrderID = t.OrderID AND si.OrderLineItem = t.ItemNumber"_s},
                            {u"OrderID"_s, u"ItemNumber"_s}, u"SUM(si.Qty)"_s),
                 u"Shipped yards of the order lines"_s, lineGroups),
        lineStep(u"PurchaseOrderItems.Received"_s, PurchaseLineReceived,
                 lineWrites(d, u"PurchaseOrderItems"_s, u"Received"_s,
                            {u"PurchaseOrderReceiptHistory h"_s, u"h.PO = t.PO AND h.ItemNumber = t.ItemNumber"_s},
                            {u"PO"_s, u"ItemNumber"_s}, u"SUM(h.Received)"_s),
                 u"Received yards of the purchase order lines"_s, lineGroups),
        bySet ? stockStep(d, stockGroups, {manualMovements(), received(), linesAtOrders(), shippedElsewhere(), onOrder()},
                          {{u"Quantity"_s,
                            {{u'+', u"manual.v"_s}, {u'+', u"received.v"_s}, {u'-', u"lines.v"_s}, {u'-', u"elsewhere.v"_s}}},
                           {u"SpokenFor"_s, {{u'+', u"lines.Held"_s}}},
                           {u"OnOrder"_s, {{u'+', u"ordered.v"_s}}}},
                          StockCaption)
              : stockStep(d, stockGroups, {manualMovements(), received(), shipped(), committed(), onOrder()},
                          {{u"Quantity"_s, {{u'+', u"manual.v"_s}, {u'+', u"received.v"_s}, {u'-', u"shipped.v"_s}}},
                           {u"SpokenFor"_s, {{u'+', u"committed.Held"_s}}},
                           {u"OnOrder"_s, {{u'+', u"ordered.v"_s}}}},
                          StockCaption),
    };
}

QStringList rebuildSettings(const db::Dialect& d)
{
    // For the transaction only: the grouped sums keep their groups in
    // memory instead of spilling them to disk, and the statements, each
    // run once, are not compiled first (compiling cost more than it saved).
    // Nor are they split among parallel workers: starting them and merging
    // their partial groups took longer than one process reading the rows.
    if (d.isPostgres())
        return {u"SET LOCAL work_mem = '64MB'"_s, u"SET LOCAL jit = off"_s,
                u"SET LOCAL max_parallel_workers_per_gather = 0"_s};
    return {};
}

QList<QPair<QString, qint64>> figuresDifferingFromRebuild(db::Connection& c)
{
    QList<QPair<QString, qint64>> out;
    for (const QString& setting : rebuildSettings(c.dialect()))
        c.execDirect(setting);
    for (const RebuildStep& step : rebuildSteps(c.dialect())) {
        for (const QString& setting : step.planner)
            c.execDirect(setting);
        out << qMakePair(step.target, db::scalar(c, step.differing).toLongLong());
    }
    return out;
}

int RecalculateCommittedStock(db::Connection& c)
{
    return db::exec(c, committedStep(c.dialect()).update);
}

int RecalculateInventoryNumbers(db::Connection& c, const RebuildProgress& progress)
{
    const std::vector<RebuildStep> steps = rebuildSteps(c.dialect());
    const int total = int(steps.size());
    const db::SqliteSetting holding(c, u"cache_size"_s, -rebuildCacheKiB(c, steps));
    db::Transaction tx(c);
    // Waiting for the postings here, before anything is read, lets each
    // finish or wait for the rebuild as a whole.
    lockStockTables(c);
    for (const QString& setting : rebuildSettings(c.dialect()))
        c.execDirect(setting);
    if (progress)
        progress(0, total);
    for (int i = 0; i < total; ++i) {
        const RebuildStep& step = steps[std::size_t(i)];
        for (const QString& setting : step.planner)
            c.execDirect(setting);
        db::exec(c, step.update);
        if (progress)
            progress(i + 1, total);
    }
    const int stockRows = db::scalar(c, u"SELECT COUNT(*) FROM ItemLocation"_s).toInt();
    tx.commit();
    return stockRows;
}

} // namespace ledger
