// The shipping documents: packing slip and bill of lading.
#include "reports/Documents.h"

#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"
#include "reports/ReportFrame.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace reports {

namespace {

// A bill of lading weighs each skid at 40.
constexpr double SkidWeight = 40;

// The columns both documents list, from the shipment's ship-to block to its bill-to block.
const char* const ShipmentAddressColumns =
    "Shipment.ShipTo, Shipment.ShipToAddress1, Shipment.ShipToAddress2, Shipment.ShipToCity, Shipment.ShipToState, "
    "Shipment.ShipToZip, Orders.ShipToPhone, Shipment.BillTo, Shipment.BillToAddress1, Shipment.BillToAddress2, "
    "Shipment.BillToCity, Shipment.BillToState, Shipment.BillToZip, ";

// The quantity ordered, prices and weights come from the order line, and only QtyShipped from the
// shipment line. All of them repeat on every roll row: a line with three rolls carries its
// QtyShipped three times, so a plain sum over the rows would count it threefold. The text ends in
// a comma, so another column must follow it.
const char* const LineColumns =
    "OrderItems.ItemNumber, OrderItems.ItemName, OrderItems.ItemDescription AS Description, OrderItems.Quantity AS QtyOrdered, "
    "ShipmentItems.Qty AS QtyShipped, OrderItems.PriceEach, OrderItems.PriceExt, OrderItems.WeightEach, OrderItems.WeightExt, "
    "ShipmentItemsDetail.Rolls, ShipmentItemsDetail.YardsPerRoll, ";

// The shipments' stock lines, one row per roll sub-line (a line without rolls gives one row).
const char* const ShipmentLineJoins =
    "FROM Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
    "LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID "
    "LEFT JOIN ShipmentItems ON Shipment.ID = ShipmentItems.ShipmentID "
    "LEFT JOIN OrderItems ON ShipmentItems.OrderID = OrderItems.OrderID AND ShipmentItems.OrderLineItem = OrderItems.ItemNumber "
    "LEFT JOIN Item ON OrderItems.Item = Item.ID "
    "LEFT JOIN ShipmentItemsDetail ON ShipmentItems.ShipmentID = ShipmentItemsDetail.ShipmentID "
    "AND ShipmentItems.OrderLineItem = ShipmentItemsDetail.OrderLineItem ";

// The texts of the first column of the rows that are not empty, joined by "/".
QString slashList(const report::DataTable& rows)
{
    // Keeps the order of the rows and drops no duplicates; both are left to the query's ORDER BY
    // and DISTINCT. Rows "1001", NULL and "1002" give "1001/1002", and no rows give an empty text.
    QStringList parts;
    for (const QVariantList& row : rows.rows) {
        // A NULL turns into an empty text here, so the test below skips it together with blank
        // ones.
        const QString text = row.value(0).toString().trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(u'/');
}

} // namespace

// Prints one shipment, a row per roll. The invoice is joined from the outside, so a shipment not
// yet invoiced still lists its lines, with a NULL InvoiceID. The test on Item.NonInventory also
// drops lines without a catalogue item, since NULL = 0 is not true.
void PrintPackingSlip(int shipmentId, bool preview, int copies)
{
    ReportFrame(u"PrintPackingSlip"_s).run([&](ReportFrame& f) {
        auto r = f.open(
            u"SELECT Shipment.ID, "_s + QLatin1String(ShipmentAddressColumns)
                + u"Orders.BillToPhone, Shipment.Location, Shipment.ShipDate, Shipment.ShipMethod, Shipment.TrackNumber, "
                  "Shipment.FOB, Shipment.Memo, Orders.ID AS OrderID, Orders.OrderNumber, Orders.OrderDate, Orders.SalesType, "
                  "Orders.ShipFrom, Orders.ShipFromAddress, Orders.ShipFromCity, Orders.ShipFromState, Orders.ShipFromZip, "
                  "\"user\".Name, "_s
                + QLatin1String(LineColumns) + u"ShipmentItemsDetail.RollNumber, Invoice.ID AS InvoiceID "_s
                + QLatin1String(ShipmentLineJoins)
                + u"LEFT JOIN Invoice ON Shipment.ID = Invoice.Shipment "
                  "WHERE Shipment.ID = ? AND Item.NonInventory = 0 "
                  "ORDER BY OrderItems.ItemNumber, ShipmentItemsDetail.ID"_s,
            {shipmentId});
        r->setCaption(u"Packing slip for shipment %1"_s.arg(shipmentId));
        r->setText(u"txtFooter"_s, AppState.PackingSlipFooter);
        // The report is handed over here, so its caption and texts must be set before.
        f.output(std::move(r), preview, copies);
    });
}

// Puts several shipments on one document. The order numbers, invoice numbers and skids are
// gathered by queries of their own, because the main query repeats a shipment's values on each of
// its line and roll rows.
void PrintBillOfLading(const QList<int>& shipments, bool preview, int copies)
{
    ReportFrame(u"PrintBillOfLading"_s).run([&](ReportFrame& f) {
        // Each of the four queries below contains this list exactly once, so the same ids can be
        // bound to all of them.
        const QString in = placeholders(shipments.size());
        const QVariantList ids = boundList(shipments);

        // DISTINCT matters when two of the shipments belong to one order: its number is then
        // printed once.
        const QString orderNumbers = slashList(
            f.query(u"SELECT DISTINCT Orders.OrderNumber FROM Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
                    "WHERE Shipment.ID IN (%1) ORDER BY Orders.OrderNumber"_s.arg(in),
                    ids));
        const QString invoiceNumbers =
            slashList(f.query(u"SELECT DISTINCT ID FROM Invoice WHERE Shipment IN (%1) ORDER BY ID"_s.arg(in), ids));
        // The skids are kept as typed; a shipment without any adds nothing.
        double skids = 0;
        // No DISTINCT here, unlike the two queries above: two shipments with 2 skids each must
        // count as 4. Summing over the main query's rows instead would count a shipment's skids
        // once for every line and roll.
        for (const QVariantList& row : f.query(u"SELECT Shipment.Skids FROM Shipment WHERE Shipment.ID IN (%1)"_s.arg(in), ids).rows)
            if (!row.value(0).isNull())
                skids += format::NumericOrZero(row.value(0).toString());

        // The final arg() applies only to the last literal, the one holding %1, since a member
        // call binds before the plus signs. Sorting by order and item number ahead of the shipment
        // brings together the parts of an order line that went out on different shipments.
        auto r = f.open(
            u"SELECT Shipment.ID, "_s + QLatin1String(ShipmentAddressColumns)
                + u"Shipment.Location, Location.Address1 AS LocA1, Location.City AS LocCity, Location.State AS LocState, "
                  "Location.Zip AS LocZip, Shipment.ShipDate, Shipment.ShipMethod, Shipment.TrackNumber, Shipment.FOB, "
                  "Shipment.Memo, Shipment.Skids, Orders.ID AS OrderID, Orders.OrderNumber, Orders.OrderDate, "
                  "Orders.SalesType, \"user\".Name, "_s
                + QLatin1String(LineColumns)
                + u"Orders.FreightTerms, Orders.TPBillTo, Orders.TPBillToA1, Orders.TPBillToA2, Orders.TPBillToCity, "
                  "Orders.TPBillToState, Orders.TPBillToZip, Orders.TPContact, Orders.TPPhone, Orders.TPFax, Orders.ShipFrom, "
                  "Orders.ShipFromAddress, Orders.ShipFromCity, Orders.ShipFromState, Orders.ShipFromZip, "
                  "COALESCE(ShipmentItemsDetail.RollNumber, '') AS RollNumber "_s
                + QLatin1String(ShipmentLineJoins)
                + u"LEFT JOIN Location ON Shipment.Location = Location.Name "
                  "WHERE Shipment.ID IN (%1) AND Item.NonInventory = 0 "
                  "ORDER BY Orders.ID, OrderItems.ItemNumber, Shipment.ID, ShipmentItemsDetail.ID"_s.arg(in),
            ids);
        f.writeFieldDefFile(*r, u"BOLReport.ttx"_s);
        QStringList list;
        for (int id : shipments)
            list << QString::number(id);
        // Shipments are listed in the caller's order, while order and invoice numbers are sorted
        // by their queries. For 12 and 15 this text is "12,15" and the caption below ends in
        // "shipments 12, 15".
        r->setText(u"txtShipments"_s, list.join(u','));
        r->setCaption((shipments.size() == 1 ? u"Bill of lading for shipment %1"_s : u"Bill of lading for shipments %1"_s)
                          .arg(list.join(u", "_s)));
        r->setText(u"txtOrderNumbers"_s, orderNumbers);
        r->setText(u"txtSkids"_s, format::generalNumber(skids));
        // This is the weight of the skids alone, without the goods: 3 skids give 120. The formula
        // is addressed by its number, not by a name as the texts are.
        r->setFormulaText(7, format::generalNumber(skids * SkidWeight));
        r->setText(u"txtInvoiceNumbers"_s, invoiceNumbers);
        f.output(std::move(r), preview, copies);
    });
}

} // namespace reports
