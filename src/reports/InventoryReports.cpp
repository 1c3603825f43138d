// Stock reports: availability now and as of a day, the stock movements of a
// location, the lines shipped from it, the reorder list, and a customer's
// available stock in its own part numbers.
#include "reports/InventoryReports.h"

#include "ledger/StockLedger.h"
#include "platform/db/Dialect.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "reports/AvailabilityFill.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace reports {

namespace {

// The record of the available inventory report shows hidden zero rows through this formula.
constexpr int AvailableZeroFormula = 7;
// Counterpart of the constant above for the as-of report, whose condition tests {@Quantity}
// instead of {@Available}.
constexpr int AsOfZeroFormula = 5;

// Order by name or by category, inactive items first.
QString inactiveFirst(bool byName, const QString& table)
{
    // The dot is part of the prefix: an empty table gives the bare column Inactive, while "Item"
    // gives Item.Inactive, needed where joined tables could make a plain name ambiguous.
    const QString t = table.isEmpty() ? QString() : table + u'.';
    // The null placement is spelled out because databases differ in where they sort nulls.
    // Inactive values 1, 0 and null come out in that order, and the single argument fills every
    // %1.
    return byName ? u" ORDER BY %1Inactive DESC NULLS LAST, %1Name NULLS FIRST"_s.arg(t)
                  : u" ORDER BY %1Inactive DESC NULLS LAST, %1Category NULLS FIRST, %1Name NULLS FIRST"_s.arg(t);
}

} // namespace

// Starts from Item and left joins two subqueries, so an item without stock or rolls at the
// locations is still returned. Each subquery is reduced to one row per item before the join:
// joined directly, an item with 2 stock rows and 3 rolls would give 6 rows and inflate both sums.
void ShowAvailableInventoryReport(const QStringList& locations, bool includeZero, bool byName, bool activeOnly)
{
    ReportFrame(u"ShowAvailableInventoryReport"_s).run([&](ReportFrame& f) {
        // Sums are rounded to the figures' four places: SQLite adds in
        // binary floating point, and a zero must stay a zero.
        const QString in = placeholders(locations.size());
        const QVariantList names = boundList(locations);
        // RollYards counts rolls that are received and neither shipped nor deleted. A null flag
        // reads as 0, so a roll with a null Received is left out while a null Shipped does not
        // exclude it. The location list stands twice in the text, hence names + names: two
        // locations need four bound values.
        auto r = f.open(
            u"SELECT ID, Name, Category, Description, Image, Vendor, VendorPartNumber, FactoryCost, LandedCost, FOBPrice, "
            "WarehousePrice, Weight, ReorderPoint, Stock.SpokenFor, Inactive, DateEntered, EnteredBy, Stock.Quantity, "
            "Stock.OnOrder, COALESCE(Roll.TotalYards, 0) AS RollYards FROM Item "
            "LEFT JOIN (SELECT Item, ROUND(SUM(SpokenFor), 4) AS SpokenFor, ROUND(SUM(Quantity), 4) AS Quantity, "
            "ROUND(SUM(OnOrder), 4) AS OnOrder FROM ItemLocation WHERE Location IN (%1) GROUP BY Item) Stock "
            "ON Stock.Item = Item.ID "
            "LEFT JOIN (SELECT ItemID, ROUND(SUM(Yards), 4) AS TotalYards FROM RollSN WHERE COALESCE(Received, 0) = 1 "
            "AND COALESCE(Shipped, 0) = 0 AND COALESCE(Deleted, 0) = 0 AND Location IN (%1) GROUP BY ItemID) Roll "
            "ON Roll.ItemID = Item.ID"_s.arg(in)
                + (activeOnly ? u" WHERE Inactive = 0"_s : QString()) + inactiveFirst(byName, {}),
            names + names);
        r->setText(u"txtLocation"_s, quotedList(locations));
        // The query returns the zero rows either way; they are suppressed in the layout, by its
        // own {@Available} formula.
        if (!includeZero)
            r->setFormulaText(AvailableZeroFormula, u"if {@Available}=0 then true"_s);
        // The report is handed over here, so its texts and formulas have to be set before this
        // line.
        f.output(std::move(r));
    });
}

// Gives one row per item and location, where the available inventory report adds the locations
// together. ItemLocation leads the joins, so an item without a stock row at a location is not
// listed there even if it has movements. With 100 adjusted in, 50 received and 30 shipped by the
// day, Qty is 120.
void ShowAvailableInventoryAsOfReport(const AvailableInventoryAsOfOptions& o)
{
    ReportFrame(u"ShowAvailableInventoryAsOfReport"_s).run([&](ReportFrame& f) {
        // On hand at the end of the day as the stock rebuild counts it: the
        // manual movements, plus the receipts of purchase orders that are not
        // void, less the shipments of orders that are not void (taken out
        // where they shipped from, else at the order's location). A shipment
        // line reaches its order by its own order number.
        const QString in = placeholders(o.locations.size());
        const QVariantList names = boundList(o.locations);
        // One expression serves both the SELECT and the GROUP BY of the shipments subquery. They
        // must stay identical, so that each location and item yields one row for the join.
        const QString shippedFrom = u"COALESCE(NULLIF(Shipment.Location, ''), Orders.Location)"_s;
        // The two literals are filled separately: %1 is the location list in the first and the
        // shipping location expression in the second, where the list is %2. Receipts and shipments
        // are summed for all locations; the final WHERE narrows them.
        QString sql =
            u"SELECT ItemLocation.Location, Item.ID, Item.Name, Item.Category, Item.Description, Item.FactoryCost, "
            "Item.LandedCost, Item.FOBPrice, Item.WarehousePrice, Item.Inactive, "
            "ROUND(COALESCE(Adj.Qty, 0) + COALESCE(Rec.Qty, 0) - COALESCE(Shp.Qty, 0), 4) AS Qty "
            "FROM ItemLocation LEFT JOIN Item ON ItemLocation.Item = Item.ID "
            "LEFT JOIN (SELECT Location, Item, SUM(COALESCE(AdjQty, 0)) AS Qty FROM Adjustments "
            "WHERE EntryDate <= ? AND Location IN (%1) AND "_s.arg(in)
            + ledger::ledgerNotes::manualMovementCondition(u"Notes"_s)
            + u" GROUP BY Location, Item) Adj "
              "ON Adj.Location = ItemLocation.Location AND Adj.Item = CAST(ItemLocation.Item AS VARCHAR(20)) "
              "LEFT JOIN (SELECT PurchaseOrder.ShipToLocation AS Location, PurchaseOrderReceiptHistory.Item, "
              "SUM(COALESCE(PurchaseOrderReceiptHistory.Received, 0)) AS Qty FROM PurchaseOrderReceiptHistory "
              "JOIN PurchaseOrder ON PurchaseOrderReceiptHistory.PO = PurchaseOrder.PO "
              "WHERE PurchaseOrderReceiptHistory.ReceiptDate <= ? AND PurchaseOrder.Status <> 'Void' "
              "GROUP BY PurchaseOrder.ShipToLocation, PurchaseOrderReceiptHistory.Item) Rec "
              "ON Rec.Location = ItemLocation.Location AND Rec.Item = ItemLocation.Item "
              "LEFT JOIN (SELECT %1 AS Location, ShipmentItems.Item, SUM(COALESCE(ShipmentItems.Qty, 0)) AS Qty "
              "FROM ShipmentItems JOIN Shipment ON ShipmentItems.ShipmentID = Shipment.ID "
              "JOIN Orders ON ShipmentItems.OrderID = Orders.ID "
              "WHERE Orders.Status <> 'Void' AND Shipment.ShipDate <= ? GROUP BY %1, ShipmentItems.Item) Shp "
              "ON Shp.Location = ItemLocation.Location AND Shp.Item = ItemLocation.Item "
              "WHERE ItemLocation.Location IN (%2)"_s.arg(shippedFrom, in);
        // A stock row whose item is missing has a null InActive and fails this test; without the
        // filter it stays, with empty item columns.
        if (o.activeOnly)
            sql += u" AND Item.InActive = 0"_s;
        sql += inactiveFirst(o.byName, u"Item"_s) + u", ItemLocation.Location"_s;
        // Values follow the placeholders: the adjustments' date and locations, the dates of
        // receipts and shipments, then the outer locations. Two locations make 1 + 2 + 2 + 2 = 7
        // values.
        auto r = f.open(sql, QVariantList{o.asOfDate} + names + QVariantList{o.asOfDate, o.asOfDate} + names);
        r->setText(u"txtLocation"_s, format::shortDate(o.asOfDate) + u" - "_s + quotedList(o.locations));
        if (!o.includeZero)
            r->setFormulaText(AsOfZeroFormula, u"if {@Quantity}=0 then true"_s);
        f.output(std::move(r));
    });
}

// Builds the statement step by step. Placeholders are positional, so each optional condition must
// append its text and its value together, in the same order.
void ShowItemHistoryReport(const ItemHistoryOptions& o)
{
    ReportFrame(u"ShowItemHistoryReport"_s).run([&](ReportFrame& f) {
        // Both lower bounds stay: nothing before the user's access date shows.
        // The log holds the item's ID as text.
        QString sql = u"SELECT Adjustments.ID, Adjustments.EntryDate, Adjustments.Item, Adjustments.Location, Adjustments.AdjQty, "
                      "Adjustments.AdjAcFor, Adjustments.AdjOrder, Adjustments.Notes, Adjustments.AdjBy, Item.Name "
                      "FROM Adjustments LEFT JOIN Item ON "_s
                      + AppState.db().dialect().idTextMatches(u"Adjustments.Item"_s, u"Item.ID"_s)
                      + u" WHERE Adjustments.AdjQty IS NOT NULL AND Adjustments.EntryDate >= ? AND Adjustments.Location = ?"_s;
        // The later of the two lower bounds decides: with access from day 10 and a fromDate of day
        // 5, the list starts at day 10.
        QVariantList values{AppState.CurrentUserAccessDate, db::nameKey(o.location)};
        // The name only tells whether one item was chosen; the ID does the selecting, bound as
        // text to match the log's column.
        if (o.itemName != sentinel::AllItems) {
            sql += u" AND Adjustments.Item = ?"_s;
            values << QString::number(o.itemId);
        }
        // Movements whose item no longer exists are kept by the left join, but this filter and the
        // category filter drop them, since their Item columns are null.
        if (!o.search.isEmpty()) {
            sql += u" AND Item.Name LIKE ?"_s + QLatin1String(db::LikeEscape);
            values << db::likeContains(o.search);
        }
        if (o.category != sentinel::AllCategories) {
            sql += u" AND Item.Category = ?"_s;
            values << db::nameKey(o.category);
        }
        // Tests the movement's own quantity, not the item's present stock.
        if (o.onHandOnly)
            sql += u" AND Adjustments.AdjQty <> 0"_s;
        // Both days are included, and the ID orders movements that share an entry date.
        sql += u" AND Adjustments.EntryDate >= ? AND Adjustments.EntryDate <= ? ORDER BY Adjustments.EntryDate, Adjustments.ID"_s;
        values << o.fromDate << o.toDate;
        auto r = f.open(sql, values);
        r->setText(u"txtLocation"_s, o.location);
        f.output(std::move(r));
    });
}

// Returns one row per shipment line, and one with empty item columns for a shipment without lines.
// Quantity is what the order line asked for, Shipped what this shipment took of it. The order
// header is found through the shipment, the order line through the shipment line's own order and
// line number.
void ShowShipmentDetailReport(ShipmentDetailOptions& o)
{
    ReportFrame(u"ShowShipmentDetailReport"_s).run([&](ReportFrame& f) {
        // Has to run before fromDate is bound and printed, so that the query and the heading use
        // the same start.
        f.clampStart(o.fromDate);
        const bool byType = o.customerType != sentinel::AllTypes;
        QString sql =
            u"SELECT Orders.Customer, Orders.OrderNumber, Shipment.ID AS ShipmentID, Shipment.ShipDate, Shipment.Location, "
            "Orders.ID, Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, "
            "Shipment.ShipToState, Shipment.ShipToZip, Shipment.Invoiced, OrderItems.ItemNumber, OrderItems.ItemName, "
            "OrderItems.ItemDescription, OrderItems.Quantity, ShipmentItems.Qty AS Shipped, OrderItems.PriceEach, "
            "OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, CAST(? AS NUMERIC(19, 4)) AS PricePerYard "
            "FROM Shipment LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID "
            "LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
            "LEFT JOIN OrderItems ON ShipmentItems.OrderID = OrderItems.OrderID "
            "AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber"_s;
        // The price comes first because its placeholder is in the SELECT list, ahead of every
        // condition. The same figure is repeated on each row.
        QVariantList values{o.pricePerYard};
        // Testing CustomerType in the WHERE cancels the left join's effect: an order whose
        // customer name matches no Customer row is dropped. Without a type the table is not joined
        // and such orders stay.
        if (byType) {
            sql += u" LEFT JOIN Customer ON Orders.Customer = Customer.Name WHERE Customer.CustomerType = ? AND"_s;
            values << db::nameKey(o.customerType);
        } else {
            sql += u" WHERE"_s;
        }
        // Continues either branch, which is why one ends in AND and the other in WHERE. Shipment
        // lines without a matching order line sort first within their shipment, by their own line
        // number.
        sql += u" Shipment.ShipDate >= ? AND Shipment.ShipDate <= ? AND Shipment.Location = ? "
               "ORDER BY Shipment.ShipDate, Shipment.ID, OrderItems.ItemNumber NULLS FIRST, ShipmentItems.OrderLineItem"_s;
        values << o.fromDate << o.toDate << db::nameKey(o.location);
        auto r = f.open(sql, values);
        r->setText(u"txtSelection"_s,
                   o.location + u": "_s + format::shortDate(o.fromDate) + u" - "_s + format::shortDate(o.toDate));
        f.output(std::move(r));
    });
}

// The query applies no reorder rule; it only delivers ReorderPoint beside the stock figures. The
// location test belongs in the join: in a WHERE it would remove the items that have no stock row
// there.
void ShowReorderReport(const QString& location)
{
    ReportFrame(u"ShowReorderReport"_s).run([&](ReportFrame& f) {
        // Every item, with empty figures where it has no stock row there.
        auto r = f.open(u"SELECT ID, Name, Category, Description, Image, Vendor, VendorPartNumber, FactoryCost, LandedCost, "
                        "FOBPrice, WarehousePrice, Weight, ReorderPoint, ItemLocation.SpokenFor, Inactive, DateEntered, "
                        "EnteredBy, ItemLocation.Quantity, ItemLocation.OnOrder "
                        "FROM Item LEFT JOIN ItemLocation ON ItemLocation.Item = Item.ID AND ItemLocation.Location = ? "
                        "ORDER BY Name"_s,
                        {db::nameKey(location)});
        r->setText(u"txtLocation"_s, location);
        f.output(std::move(r));
    });
}

// Works in two steps instead of one query: the stock is filled for the customer and location, then
// loaded and given to the layout.
void ShowCustomerAvailableInventoryReport(const QString& customerName, int customerId, const QString& location)
{
    Q_UNUSED(customerName)
    ReportFrame(u"ShowCustomerAvailableInventoryReport"_s).run([&](ReportFrame& f) {
        // Must precede the load, which is given neither customer nor location and so depends on
        // what this call prepared on the same database.
        fillAvailableInventory(AppState.db(), {customerId, location, false});
        f.output(f.layout(loadAvailableInventory(AppState.db())));
    });
}

} // namespace reports
