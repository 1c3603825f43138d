// What has been bought and what is on the way: rolls in stock by vendor,
// receipts, purchase orders per vendor and the open purchase lines.
#include "reports/PurchasingReports.h"

#include "platform/db/Dialect.h"
#include "platform/format/Dates.h"
#include "reports/ReportFrame.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The section of both period reports that lists each row.
const QString DetailSection = u"Section10"_s;

// Fills the heading of both period reports, so each layout needs these three text objects. The
// vendor is written as the caller passed it, not in the nameKey form used for the query, and the
// choice of all vendors is shown by its own text.
void setPeriodTexts(report::Report& r, const QDate& from, const QDate& to, const QString& vendor)
{
    r.setText(u"txtFromDate"_s, format::shortDate(from));
    r.setText(u"txtToDate"_s, format::shortDate(to));
    r.setText(u"txtVendor"_s, vendor);
}

} // namespace

// Lists the rolls still in stock. The two flags treat an empty value differently: a roll with no
// Shipped value counts as not shipped, and a roll with no yards left is dropped even if it was
// never marked as shipped.
void ShowRollInventoryByVendorReport()
{
    ReportFrame(u"ShowRollInventoryByVendorReport"_s).run([&](ReportFrame& f) {
        // A roll's vendor is its own, else its purchase order's; a roll with
        // neither is listed under an empty vendor, first. A roll whose Deleted
        // flag is empty is left out with the deleted ones.
        const QString vendor =
            u"CASE WHEN COALESCE(RollSN.Vendor, '') = '' THEN COALESCE(PurchaseOrder.Vendor, '') ELSE RollSN.Vendor END"_s;
        // The vendor expression is put in for both %1 markers, so the rows are sorted by the same
        // vendor they show. A roll with no vendor of its own, received on an order of vendor B, is
        // listed and sorted under B.
        f.output(f.open(u"SELECT %1 AS Vendor, RollSN.ItemName, RollSN.ID, RollSN.POID, RollSN.PORow, RollSN.Yards, "
                        "RollSN.ReceiverNumber, RollSN.ReceivedDate, RollSN.ReceivedBy "
                        "FROM RollSN LEFT JOIN PurchaseOrder ON RollSN.POID = PurchaseOrder.PO "
                        "WHERE RollSN.Deleted = 0 AND (RollSN.Shipped = 0 OR RollSN.Shipped IS NULL) AND RollSN.Yards > 0 "
                        "ORDER BY %1, RollSN.ItemName NULLS FIRST, RollSN.POID NULLS FIRST, RollSN.PORow NULLS FIRST, "
                        "RollSN.ID"_s.arg(vendor)));
    });
}

// Lists what was received from one vendor. The rows start from the receipt history, so an order
// with no receipts is missing even when the period is taken by order date.
void ShowPurchasingReport(const PurchasingReportOptions& o)
{
    ReportFrame(u"ShowPurchasingReport"_s).run([&](ReportFrame& f) {
        // A marker can stand for a value but not for a column, so the column name is put into the
        // text, chosen from these two fixed names. For an order of 20 January received on 5
        // February, a February report lists the receipt by receipt date but not by order date.
        const QString period = o.byReceiptDate ? u"PurchaseOrderReceiptHistory.ReceiptDate"_s : u"PurchaseOrder.PODate"_s;
        auto r = f.open(
            u"SELECT PurchaseOrderReceiptHistory.PO, PurchaseOrder.Vendor, PurchaseOrder.PODate, PurchaseOrder.TrackNumber, "
            "PurchaseOrder.ShipDate, PurchaseOrder.ETA, PurchaseOrder.Status, PurchaseOrder.Memo, "
            "PurchaseOrderReceiptHistory.ReceiptDate, PurchaseOrderReceiptHistory.PODateCount, "
            "PurchaseOrderReceiptHistory.ItemNumber, PurchaseOrderReceiptHistory.ItemName, Item.Description, "
            "PurchaseOrderReceiptHistory.VendorPartNumber, PurchaseOrderReceiptHistory.Received, "
            "PurchaseOrderReceiptHistory.PriceEach, PurchaseOrderReceiptHistory.PriceExt "
            "FROM PurchaseOrderReceiptHistory LEFT JOIN PurchaseOrder ON PurchaseOrderReceiptHistory.PO = PurchaseOrder.PO "
            "LEFT JOIN Item ON PurchaseOrderReceiptHistory.Item = Item.ID "
            "WHERE PurchaseOrder.Vendor = ? AND %1 BETWEEN ? AND ? "
            "ORDER BY PurchaseOrderReceiptHistory.ItemName NULLS FIRST, PurchaseOrder.PO, PurchaseOrderReceiptHistory.ReceiptDate, "
            "PurchaseOrderReceiptHistory.PODateCount, PurchaseOrderReceiptHistory.ItemNumber"_s.arg(period),
            {db::nameKey(o.vendor), o.fromDate, o.toDate});
        // The period and vendor texts are set whether or not the rows are shown.
        setPeriodTexts(*r, o.fromDate, o.toDate, o.vendor);
        // The query returns the same rows either way; without details only their section is
        // hidden.
        r->suppressSection(DetailSection, !o.showDetails);
        f.output(std::move(r));
    });
}

// Lists whole purchase orders by order date, received or not, one row each, with both end dates
// included. Void orders are left out, and so is an order whose status is NULL, because a
// comparison with NULL is not true in SQL.
void ShowVendorPurchasesReport(const QString& vendor, const QDate& fromDate, const QDate& toDate, bool detail)
{
    ReportFrame(u"ShowVendorPurchasesReport"_s).run([&](ReportFrame& f) {
        QString sql = u"SELECT PO.Vendor, PO.PO, PO.PODate, PO.ShipDate, PO.ShipToLocation, PO.ETA, PO.Subtotal, PO.Freight, "
                      "PO.Misc, PO.Total, PO.Status, COALESCE(PO.Memo, '') AS Memo, PO.TrackNumber FROM PurchaseOrder PO "
                      "WHERE PO.Status <> 'Void' AND PO.PODate >= ? AND PO.PODate <= ?"_s;
        QVariantList values{fromDate, toDate};
        // For all vendors the condition is left out altogether. Otherwise the condition and its
        // value are added together, so the markers and values stay in step after the two dates.
        if (vendor != sentinel::AllVendors) {
            sql += u" AND PO.Vendor = ?"_s;
            values << db::nameKey(vendor);
        }
        auto r = f.open(sql + u" ORDER BY PO.Vendor NULLS FIRST, PO.PO"_s, values);
        setPeriodTexts(*r, fromDate, toDate, vendor);
        r->suppressSection(DetailSection, !detail);
        f.output(std::move(r));
    });
}

// Lists the lines of open purchase orders with the quantity still to come. An empty vendor list
// means all vendors, while all locations is asked for by its own special value. Fully received
// lines are listed too, with a balance of 0, and a line ordered at 100 with 120 received shows
// -20.
void ShowOpenPOReport(const QStringList& vendors, const QString& location)
{
    ReportFrame(u"ShowOpenPOReport"_s).run([&](ReportFrame& f) {
        // A purchase order without lines is listed once, with a balance of 0.
        QString sql = u"SELECT PO.Vendor, PO.PO, PO.PODate, PO.ShipDate, PO.ShipToLocation, PO.ETA, PO.Total, PO.Status, "
                      "COALESCE(PO.Memo, '') AS Memo, PO.TrackNumber, POI.ItemNumber, POI.ItemName, "
                      "COALESCE(POI.Quantity, 0) AS Quantity, COALESCE(POI.Received, 0) AS Received, "
                      "COALESCE(POI.Quantity, 0) - COALESCE(POI.Received, 0) AS Balance, POI.PriceEach, POI.DueDate, POI.Note, "
                      "POI.DueDate2 FROM PurchaseOrder PO LEFT JOIN PurchaseOrderItems POI ON PO.PO = POI.PO "
                      "WHERE PO.Status = 'Open'"_s;
        QVariantList values;
        // Skipping the condition for an empty list gives the report over all vendors and also
        // avoids an IN without values.
        if (!vendors.isEmpty()) {
            sql += u" AND PO.Vendor IN (%1)"_s.arg(placeholders(vendors.size()));
            values += boundList(vendors);
        }
        // The location is that of the whole order, not of a line, so an order's lines are kept or
        // dropped together. An order with no location appears only when all locations are chosen.
        if (location != sentinel::AllLocations) {
            sql += u" AND PO.ShipToLocation = ?"_s;
            values << db::nameKey(location);
        }
        // The sort is added last, after the optional conditions, and keeps the lines of each order
        // together under its vendor.
        f.output(f.open(sql + u" ORDER BY PO.Vendor NULLS FIRST, PO.PO, POI.ItemNumber NULLS FIRST"_s, values));
    });
}

} // namespace reports
