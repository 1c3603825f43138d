// The vendor documents: purchase order and receipt.
#include "reports/Documents.h"

#include "platform/format/Dates.h"
#include "reports/ReportFrame.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Ends with a comma, so another column must follow. The vendor's name is not among these columns
// because both documents take it from the purchase order, which keeps it on the page when no
// Vendor row matches and these columns are NULL.
const char* const VendorColumns = "Vendor.Address1, Vendor.Address2, Vendor.City, Vendor.State, Vendor.Zip, Vendor.Country, "
                                  "Vendor.Phone, Vendor.Fax, Vendor.Email, Vendor.Website, ";

// The objects of both layouts that show prices and amounts carry this tag;
// the frame hides them from users without "Item Entry".
const QString PriceTag = u"cost"_s;

} // namespace

// Prints one purchase order with its lines. `hidePrices` is both a request and a result: the
// caller may ask for a copy without prices, and it comes back true when the user may not see them,
// whatever was asked.
void PrintPurchaseOrder(int po, int copies, bool preview, bool& hidePrices)
{
    ReportFrame(u"PrintPurchaseOrder"_s).run([&](ReportFrame& f) {
        // The left joins keep an order without lines as a single row whose line columns are NULL.
        // The description comes from the current Item record, while the name, quantities and
        // prices come from the order's own lines.
        auto r = f.open(
            u"SELECT PurchaseOrder.PO, PurchaseOrder.Vendor, "_s + QLatin1String(VendorColumns)
                + u"PurchaseOrder.PODate, PurchaseOrder.TrackNumber, PurchaseOrder.ShipDate, PurchaseOrder.ShipToLocation, "
                  "PurchaseOrder.ShipTo, PurchaseOrder.ShipToAddress1, PurchaseOrder.ShipToAddress2, PurchaseOrder.ShipToCity, "
                  "PurchaseOrder.ShipToState, PurchaseOrder.ShipToZip, PurchaseOrder.ETA, PurchaseOrder.SubTotal, "
                  "PurchaseOrder.Freight, PurchaseOrder.Misc, PurchaseOrder.Total, PurchaseOrder.TotalWeight, "
                  "PurchaseOrder.Status, PurchaseOrder.Memo, PurchaseOrderItems.ItemNumber, PurchaseOrderItems.ItemName, "
                  "Item.Description, PurchaseOrderItems.VendorPartNumber, PurchaseOrderItems.Quantity, "
                  "PurchaseOrderItems.Received, PurchaseOrderItems.PriceEach, PurchaseOrderItems.PriceExt, "
                  "PurchaseOrderItems.WeightEach, PurchaseOrderItems.WeightExt "
                  "FROM PurchaseOrder LEFT JOIN Vendor ON PurchaseOrder.Vendor = Vendor.Name "
                  "LEFT JOIN PurchaseOrderItems ON PurchaseOrder.PO = PurchaseOrderItems.PO "
                  "LEFT JOIN Item ON PurchaseOrderItems.Item = Item.ID "
                  "WHERE PurchaseOrder.PO = ? ORDER BY PurchaseOrderItems.ItemNumber"_s,
            {po});
        r->setCaption(u"Purchase order %1"_s.arg(po));
        // The flag is only ever raised here. A user with the permission keeps the choice passed
        // in, so false stays false; without the permission false becomes true. The check has to
        // come before the flag is used below.
        if (!shell::HasPermission(perm::ItemEntry))
            hidePrices = true;
        // The frame already hides the tagged objects from users without the permission, so this is
        // what leaves out the prices for a user who has it but asked for a copy without them.
        if (hidePrices)
            r->suppressTag(PriceTag);
        f.output(std::move(r), preview, copies);
    });
}

// Prints one receipt of a purchase order, found by three values together: the order, the receipt
// date and the count within that date. The date alone is not enough, since an order can have more
// than one receipt on a day. The lines, quantities and prices come from the receipt history, so
// lines of the order that were not in this receipt are absent, while the status, memo and
// addresses are those the order has now.
void PrintPurchaseOrderReceipt(int po, const QDate& receiptDate, int poDateCount, bool preview)
{
    ReportFrame(u"PrintPurchaseOrderReceipt"_s).run([&](ReportFrame& f) {
        // The frame hides the prices from users without "Item Entry".
        auto r = f.open(u"SELECT PurchaseOrderReceiptHistory.PO, PurchaseOrder.Vendor, "_s + QLatin1String(VendorColumns)
                            + u"PurchaseOrder.PODate, PurchaseOrder.TrackNumber, PurchaseOrder.ShipDate, "
                              "PurchaseOrder.ShipToLocation, PurchaseOrder.ShipToAddress1, PurchaseOrder.ShipToAddress2, "
                              "PurchaseOrder.ShipToCity, PurchaseOrder.ShipToState, PurchaseOrder.ShipToZip, PurchaseOrder.ETA, "
                              "PurchaseOrder.Status, PurchaseOrder.Memo, PurchaseOrderReceiptHistory.ReceiptDate, "
                              "PurchaseOrderReceiptHistory.PODateCount, PurchaseOrderReceiptHistory.ItemNumber, "
                              "PurchaseOrderReceiptHistory.ItemName, Item.Description, "
                              "PurchaseOrderReceiptHistory.VendorPartNumber, PurchaseOrderReceiptHistory.Received, "
                              "PurchaseOrderReceiptHistory.PriceEach, PurchaseOrderReceiptHistory.PriceExt, "
                              "PurchaseOrderReceiptHistory.WeightEach, PurchaseOrderReceiptHistory.WeightExt "
                              "FROM PurchaseOrderReceiptHistory "
                              "LEFT JOIN PurchaseOrder ON PurchaseOrderReceiptHistory.PO = PurchaseOrder.PO "
                              "LEFT JOIN Vendor ON PurchaseOrder.Vendor = Vendor.Name "
                              "LEFT JOIN Item ON PurchaseOrderReceiptHistory.Item = Item.ID "
                              "WHERE PurchaseOrderReceiptHistory.PO = ? AND PurchaseOrderReceiptHistory.ReceiptDate = ? "
                              "AND PurchaseOrderReceiptHistory.PODateCount = ? "
                              "ORDER BY PurchaseOrderReceiptHistory.ItemNumber"_s,
                        {po, receiptDate, poDateCount});
        // Each arg call fills the lowest marker still left, so the order of the calls matters. For
        // the second receipt of a day on order 512 the caption reads "Purchase order 512, receipt
        // 2 of" and then the date: the last part is the day, not a number of receipts.
        r->setCaption(u"Purchase order %1, receipt %2 of %3"_s.arg(po).arg(poDateCount).arg(format::shortDate(receiptDate)));
        // The number of copies is fixed at one, unlike the purchase order, where the caller
        // chooses it.
        f.output(std::move(r), preview, 1);
    });
}

} // namespace reports
