/*
 * Builds the lists shown under the stock grids of the item inquiries, each from one SQL statement
 * for one item. A list function passes its statement, bound values, headers and a row converter to
 * runInquiryList, which runs the query and collects the cells. Most lists use the converter from
 * inquiryColumns, which reads result columns strictly by position. The order of the SELECT
 * columns, the headers, the kinds and the column enums in the header must therefore change
 * together.
 */
#include "items/InquiryLists.h"

#include "ledger/Barcodes.h"
#include "ledger/StockLedger.h"
#include "platform/db/Query.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace items {

namespace {

// Runs a list's statement and turns each result row into its cells.
InquiryList runInquiryList(db::Connection& c, const QString& sql, std::initializer_list<QVariant> values,
                           QStringList headers, const std::function<grid::Cells(const db::Query&)>& row)
{
    // The values fill the ? marks in the order given, so a statement with the item before the date
    // needs them in that order.
    db::Query q(c, sql);
    q.exec(values);
    InquiryList list{std::move(headers), {}};
    // A query without rows still gives a list with its headers and an empty row set.
    while (q.next())
        list.rows << row(q);
    return list;
}

// The cells of result columns 0, 1, 2 … (one per grid column, in order), each read as its kind.
std::function<grid::Cells(const db::Query&)> inquiryColumns(std::initializer_list<grid::Value::Kind> kinds)
{
    // The kinds are copied into a vector because the array behind an initializer_list does not
    // outlive the call, while the returned function is used later. For the same reason the lambda
    // captures the vector by value.
    std::vector<grid::Value::Kind> cols(kinds);
    return [cols](const db::Query& q) {
        grid::Cells cells;
        cells.reserve(qsizetype(cols.size()));
        // The index serves as both result column and grid column: with kinds {CText, CID}, result
        // column 0 becomes a text cell and column 1 an integer cell.
        for (size_t i = 0; i < cols.size(); ++i)
            cells << inquiryCell(q.value(int(i)), cols[i]);
        return cells;
    };
}

// Short names for the cell kinds, so that a list's kinds can be read against its SELECT. CNum
// serves quantities and yards as well as money amounts.
constexpr grid::Value::Kind CText = grid::Value::Kind::Text;
constexpr grid::Value::Kind CNum = grid::Value::Kind::Money;
constexpr grid::Value::Kind CID = grid::Value::Kind::Integer;
constexpr grid::Value::Kind CDate = grid::Value::Kind::Date;
constexpr grid::Value::Kind CStamp = grid::Value::Kind::DateTime;

} // namespace

InquiryList openOrderLines(db::Connection& c, int itemId, const QDate& earliest)
{
    // The tolerance drops remainders left by fractional quantities: 10 ordered and 9.9995 shipped
    // leave 0.0005, which is not listed, while 10 ordered and 12 shipped leave -2, which is. A
    // NULL quantity, shipped figure or status makes the condition unknown and keeps the row out.
    // The LEFT JOIN keeps orders whose sales rep has no user row; their rep column comes back
    // NULL. An order with two open lines for the item appears twice, with the same totals each
    // time.
    return runInquiryList(
        c,
        u"SELECT Orders.Location, Orders.OrderNumber, Orders.Customer, Orders.BillToPhone, Orders.OrderDate, "
        "Orders.RequestedShipDate, Orders.ETA, (OrderItems.Quantity - OrderItems.Shipped) AS QtyOpen, Orders.Status, "
        "Orders.SalesType, \"user\".Name AS RepName, Orders.Terms, Orders.SubTotal, Orders.Freight, "
        "Orders.Miscellaneous, Orders.Total, Orders.Memo, Orders.ID "
        "FROM OrderItems JOIN Orders ON Orders.ID = OrderItems.OrderID "
        "LEFT JOIN \"user\" ON \"user\".ID = Orders.SalesRep "
        "WHERE OrderItems.Item = ? AND Orders.OrderDate >= ? AND Orders.Status <> 'Void' "
        "AND NOT ((OrderItems.Quantity - OrderItems.Shipped) < 0.001 AND (OrderItems.Quantity - OrderItems.Shipped) > -0.001) "
        "ORDER BY Orders.OrderDate, Orders.ID, OrderItems.ItemNumber"_s,
        {itemId, earliest},
        {u"Location"_s, u"Order"_s, u"Customer"_s, u"Phone"_s, u"Order Date"_s, u"Req. Ship Date"_s, u"ETA"_s,
         u"Qty Open"_s, u"Status"_s, u"Sales Type"_s, u"Sales Rep"_s, u"Term"_s, u"Subtotal"_s, u"Freight"_s, u"Misc"_s,
         u"Total"_s, u"Memo"_s, QString()},
        // The sales rep by name, not by the user ID the order stores.
        inquiryColumns({CText, CText, CText, CText, CDate, CDate, CText, CNum, CText, CText, CText, CText, CNum, CNum, CNum, CNum,
                        CText, CID}));
}

InquiryList openPurchaseLines(db::Connection& c, int itemId, const QDate& earliest)
{
    // The open quantity is compared with exactly zero, so 10 ordered and 9.9995 received is still
    // listed here, unlike in openOrderLines. A line received beyond its quantity shows a negative
    // figure. DueDate is read as text, whereas PODate and ShipDate are read as dates.
    return runInquiryList(
        c,
        u"SELECT PurchaseOrder.PO, PurchaseOrder.Vendor, PurchaseOrder.PODate, PurchaseOrder.ShipDate, "
        "PurchaseOrder.ETA, PurchaseOrder.Status, PurchaseOrder.ShipToLocation, PurchaseOrder.SubTotal, "
        "PurchaseOrder.Freight, PurchaseOrder.Misc, PurchaseOrder.Total, PurchaseOrder.Memo, "
        "(PurchaseOrderItems.Quantity - PurchaseOrderItems.Received) AS QtyOnOrder, PurchaseOrderItems.DueDate, "
        "PurchaseOrderItems.Note "
        "FROM PurchaseOrderItems JOIN PurchaseOrder ON PurchaseOrder.PO = PurchaseOrderItems.PO "
        "WHERE PurchaseOrderItems.Item = ? AND PurchaseOrder.PODate >= ? AND PurchaseOrder.Status <> 'Void' "
        "AND PurchaseOrderItems.Quantity - PurchaseOrderItems.Received <> 0 "
        "ORDER BY PurchaseOrder.PO, PurchaseOrderItems.ItemNumber"_s,
        {itemId, earliest},
        {u"PO"_s, u"Vendor"_s, u"Order Date"_s, u"Ship Date"_s, u"ETA"_s, u"Status"_s, u"Ship Location"_s,
         u"Subtotal"_s, u"Freight"_s, u"Miscellaneous"_s, u"Total"_s, u"Memo"_s, u"Qty Open"_s, u"Due Date"_s,
         u"Notes"_s},
        inquiryColumns({CID, CText, CDate, CDate, CText, CText, CText, CNum, CNum, CNum, CNum, CText, CNum, CText, CText}));
}

InquiryList rollsOnHand(db::Connection& c, int itemId)
{
    // The statement reads eleven columns but the list shows nine, because two pairs are joined
    // into one cell each; this is why the list has its own row function instead of inquiryColumns.
    // NULLS FIRST fixes where rolls without a location or yards stand, and the ID settles ties so
    // that the order is the same at every run.
    return runInquiryList(
        c,
        u"SELECT ID, ALU, ReceiverNumber, POID, PORow, Yards, ReceivedDate, Location, WarehouseLocation, PrintedBy, "
        "PrintedDate FROM RollSN WHERE ItemID = ? AND Shipped = 0 AND Received = 1 AND Deleted = 0 "
        "ORDER BY Location NULLS FIRST, Yards NULLS FIRST, WarehouseLocation NULLS FIRST, ID"_s,
        {itemId},
        {u"SN"_s, u"ALU"_s, u"Receiver Number"_s, u"PO/Line"_s, u"Yards"_s, u"Received Date"_s, u"Location"_s,
         u"Warehouse Location"_s, u"Printed"_s},
        [](const db::Query& q) {
            // Gives only the display text of a result column, for the joined cells. POID 120 with
            // PORow 3 reads 120/3. The separators are added whatever the two parts hold, so a roll
            // with neither part filled still shows the slash or the dash.
            auto text = [&](int i, grid::Value::Kind kind) { return inquiryCell(q.value(i), kind).text; };
            // The serial as the roll's label prints it; the cell's value is the ID.
            const qint64 serial = q.value(0).toLongLong();
            return grid::Cells{grid::Cell(grid::Value(serial), ledger::rollSerialText(serial)),
                               inquiryCell(q.value(1), CText),
                               inquiryCell(q.value(2), CText),
                               text(3, CText) + u"/"_s + text(4, CText),
                               inquiryCell(q.value(5), CNum),
                               inquiryCell(q.value(6), CStamp),
                               inquiryCell(q.value(7), CText),
                               inquiryCell(q.value(8), CText),
                               text(9, CText) + u" - "_s + text(10, CStamp)};
        });
}

InquiryList shipmentLines(db::Connection& c, int itemId, const QDate& earliest)
{
    // Negative quantities pass the test and are listed; only zero and NULL are left out. Shipment
    // ID and order line settle the order of rows that share a ship date.
    return runInquiryList(
        c,
        u"SELECT Shipment.Location, Shipment.Customer, Shipment.ID, Shipment.OrderID, Shipment.ShipDate, "
        "ShipmentItems.OrderLineItem, ShipmentItems.Qty, Shipment.Memo "
        "FROM ShipmentItems JOIN Shipment ON ShipmentItems.ShipmentID = Shipment.ID "
        "WHERE ShipmentItems.Item = ? AND Shipment.ShipDate >= ? AND ShipmentItems.Qty <> 0 "
        "ORDER BY Shipment.ShipDate, Shipment.ID, ShipmentItems.OrderLineItem"_s,
        {itemId, earliest},
        {u"Location"_s, u"Customer"_s, u"Shipment"_s, u"OrderID"_s, u"Ship Date"_s, u"Line Item"_s, u"Qty"_s,
         u"Memo"_s},
        inquiryColumns({CText, CText, CID, CID, CDate, CID, CNum, CText}));
}

InquiryList purchaseReceipts(db::Connection& c, int itemId, const QDate& earliest)
{
    // Receipts are joined on both the purchase order and the line number. On the order alone, an
    // item standing on two lines would show every receipt twice. A line received in lots of 4 and
    // 6 gives two rows. The date limit tests the purchase order's date, not the receipt's, so a
    // recent receipt on an order dated before the limit is not shown.
    return runInquiryList(
        c,
        u"SELECT PurchaseOrder.ShipToLocation, PurchaseOrder.PO, PurchaseOrder.Vendor, PurchaseOrder.PODate, "
        "PurchaseOrder.ShipDate, POH.ReceiptDate, POH.Received "
        "FROM PurchaseOrderItems JOIN PurchaseOrder ON PurchaseOrderItems.PO = PurchaseOrder.PO "
        "LEFT JOIN PurchaseOrderReceiptHistory POH ON PurchaseOrderItems.PO = POH.PO "
        "AND PurchaseOrderItems.ItemNumber = POH.ItemNumber "
        "WHERE PurchaseOrderItems.Item = ? AND PurchaseOrder.PODate >= ? "
        "ORDER BY PurchaseOrder.ShipDate NULLS FIRST, PurchaseOrder.PO, PurchaseOrderItems.ItemNumber, "
        "POH.ReceiptDate NULLS FIRST, POH.PODateCount NULLS FIRST"_s,
        {itemId, earliest},
        {u"Ship Location"_s, u"PO"_s, u"Vendor"_s, u"Order Date"_s, u"Ship Date"_s, u"Receipt Date Date"_s, u"Qty"_s},
        inquiryColumns({CText, CID, CText, CDate, CDate, CDate, CNum}));
}

// The item ID is bound as text here, 42 as "42", where the other lists bind the integer. The notes
// condition is SQL text joined into the statement, so the column name handed to
// manualMovementCondition has to be one that this SELECT's table knows.
InquiryList manualAdjustments(db::Connection& c, int itemId, const QDate& earliest)
{
    // The same test of the notes as the stock rebuild's: what the rebuild
    // counts as a manual movement is what the history lists.
    return runInquiryList(
        c,
        u"SELECT Location, ID, EntryDate, AdjQty, Notes, AdjBy FROM Adjustments WHERE Item = ? AND EntryDate >= ? AND "_s
            + ledger::ledgerNotes::manualMovementCondition(u"Notes"_s) + u" ORDER BY EntryDate, ID"_s,
        {QString::number(itemId), earliest},
        {u"Location"_s, u"ID"_s, u"Date"_s, u"Qty"_s, u"Notes"_s, u"Adj. By"_s},
        inquiryColumns({CText, CID, CDate, CNum, CText, CText}));
}

} // namespace items
