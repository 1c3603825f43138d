/*
 * Reads a saved shipment back from the database and lays its stored entries into rows that already
 * hold the order's lines. loadSavedShipment supplies the header and loadSavedEntries a flat list
 * sorted by order line; placeSavedEntries walks that list once and leans on its order. For a
 * reversal, negateRolls belongs after the placing, which would otherwise overwrite the negated
 * counts.
 */
#include "shipping/rules/SavedShipment.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace shipping {

std::optional<SavedShipment> loadSavedShipment(db::Connection& c, int shipmentId)
{
    // Orders and Invoice are joined from the left, so a shipment without an invoice is still
    // found, and nullopt is left to mean that no Shipment row has the id.
    db::Query q(c, u"SELECT Shipment.ID AS ID, Shipment.OrderID AS OrderID, Orders.Customer AS OrderCustomer, "
                   "Orders.OrderNumber AS OrderNumber, Orders.OrderDate AS OrderDate, Orders.Freight AS OrderFreight, "
                   "Orders.Miscellaneous AS OrderMisc, Shipment.Location AS Location, Shipment.ShipDate AS ShipDate, "
                   "Shipment.FOB AS FOB, Shipment.Freight AS Freight, Shipment.Miscellaneous AS Miscellaneous, "
                   "Shipment.ShipMethod AS ShipMethod, Shipment.ShipTo AS ShipTo, "
                   "Shipment.ShipToAddress1 AS ShipToAddress1, Shipment.ShipToAddress2 AS ShipToAddress2, "
                   "Shipment.ShipToCity AS ShipToCity, Shipment.ShipToState AS ShipToState, "
                   "Shipment.ShipToZip AS ShipToZip, Shipment.BillTo AS BillTo, "
                   "Shipment.BillToAddress1 AS BillToAddress1, Shipment.BillToAddress2 AS BillToAddress2, "
                   "Shipment.BillToCity AS BillToCity, Shipment.BillToState AS BillToState, "
                   "Shipment.BillToZip AS BillToZip, Shipment.TrackNumber AS TrackNumber, Shipment.Memo AS Memo, "
                   "Shipment.TaxPercent AS TaxPercent, Shipment.DiscountPercent AS DiscountPercent, "
                   "Shipment.Skids AS Skids, Shipment.Revision AS Revision, Shipment.Invoiced AS Invoiced, "
                   "Shipment.Version AS Version, Shipment.ReversalOf AS ReversalOf, Invoice.TermName AS TermName "
                   "FROM Shipment LEFT JOIN Orders ON Shipment.OrderID = Orders.ID "
                   "LEFT JOIN Invoice ON Invoice.Shipment = Shipment.ID WHERE Shipment.ID = ?"_s);
    q.exec({shipmentId});
    if (!q.next())
        return std::nullopt;
    SavedShipment s;
    s.ID = q.toInt(u"ID"_s);
    s.OrderID = q.toInt(u"OrderID"_s);
    s.OrderNumber = q.text(u"OrderNumber"_s);
    s.OrderDate = q.date(u"OrderDate"_s);
    s.OrderFreight = q.optionalMoney(u"OrderFreight"_s);
    s.OrderMisc = q.optionalMoney(u"OrderMisc"_s);
    ShipmentFields& f = s.fields;
    f.Customer = q.text(u"OrderCustomer"_s);
    f.ShipDate = q.date(u"ShipDate"_s);
    f.Freight = q.optionalMoney(u"Freight"_s);
    f.Miscellaneous = q.optionalMoney(u"Miscellaneous"_s);
    f.TaxPercent = q.optionalMoney(u"TaxPercent"_s);
    f.DiscountPercent = q.optionalMoney(u"DiscountPercent"_s);
    f.Location = q.text(u"Location"_s);
    f.FOB = q.text(u"FOB"_s);
    f.Skids = q.text(u"Skids"_s);
    // Each pair names a column and the ShipmentFields member it fills. A column added to that list
    // must also be selected above under the same name.
    for (const auto& [column, text] : addressAndNoteColumns())
        f.*text = q.text(QString::fromLatin1(column));
    s.Revision = q.optionalInt(u"Revision"_s);
    s.Invoiced = q.flag(u"Invoiced"_s);
    s.TermName = q.text(u"TermName"_s);
    s.Version = q.toInt64(u"Version"_s);
    s.ReversalOf = q.optionalInt(u"ReversalOf"_s);
    return s;
}

namespace {

// The roll a stored serial names: its digits as the shipment wrote them
// ("1234", never "SN00001234" or "01234"), of a roll the shipment holds.
std::optional<qint64> heldRoll(db::Query& find, const QString& rollNumber, int shipmentId)
{
    bool ok = false;
    const qint64 id = rollNumber.toLongLong(&ok);
    if (!ok || id <= 0 || QString::number(id) != rollNumber)
        return std::nullopt;
    // The caller's one prepared query is run again for each entry. A roll whose ShipmentID is
    // another shipment's gives no row, so the entry keeps its RollNumber text but gets no serial.
    find.exec({id, shipmentId});
    return find.next() ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

QList<SavedEntry> loadSavedEntries(db::Connection& c, int shipmentId)
{
    // Starting from ShipmentItems keeps a line without detail rows, which comes back once with a
    // null DetailID. A line with several details repeats its Qty on each: 100 yards in two entries
    // give Qty 100 twice, so Qty must not be summed over the list.
    db::Query q(c, u"SELECT ShipmentItems.OrderLineItem AS OrderLineItem, ShipmentItems.Qty AS Qty, "
                   "ShipmentItemsDetail.ID AS DetailID, ShipmentItemsDetail.Rolls AS Rolls, "
                   "ShipmentItemsDetail.YardsPerRoll AS YardsPerRoll, ShipmentItemsDetail.RollNumber AS RollNumber, "
                   "ShipmentItemsDetail.PONumber AS PONumber FROM ShipmentItems "
                   "LEFT JOIN ShipmentItemsDetail ON ShipmentItems.ShipmentID = ShipmentItemsDetail.ShipmentID "
                   "AND ShipmentItems.OrderLineItem = ShipmentItemsDetail.OrderLineItem "
                   "WHERE ShipmentItems.ShipmentID = ? ORDER BY ShipmentItems.OrderLineItem, ShipmentItemsDetail.ID"_s);
    q.exec({shipmentId});
    QList<SavedEntry> out;
    while (q.next()) {
        SavedEntry e;
        e.OrderLineItem = q.toInt(u"OrderLineItem"_s);
        e.detail = !q.isNull(u"DetailID"_s);
        e.Qty = q.optionalMoney(u"Qty"_s);
        e.Rolls = q.optionalMoney(u"Rolls"_s);
        e.YardsPerRoll = q.optionalMoney(u"YardsPerRoll"_s);
        e.RollNumber = q.text(u"RollNumber"_s);
        e.PONumber = q.text(u"PONumber"_s);
        out.append(e);
    }
    // Looked up once the entries are read: one statement runs at a time.
    // Only the rolls the shipment holds: one its reversal gave back (shipped,
    // split or counted since, maybe) or one only typed into a roll row, which
    // no save marked, is not the shipment's, and an edit would ship it.
    db::Query roll(c, u"SELECT ID FROM RollSN WHERE ID = ? AND ShipmentID = ?"_s);
    for (SavedEntry& e : out)
        e.serial = heldRoll(roll, e.RollNumber, shipmentId);
    return out;
}

void placeSavedEntries(ShipmentLines& lines, const QList<SavedEntry>& entries)
{
    QList<ShipmentRow>& rows = lines.rows;
    std::optional<int> previousLine;
    for (const SavedEntry& e : entries) {
        const int line = e.OrderLineItem;
        qsizetype at = 0;
        // Searched from the top for each entry, because inserted roll rows shift the indexes of
        // the lines below them.
        while (at < rows.size() && !(rows.at(at).isOrderLine() && rows.at(at).ItemNumber == line))
            ++at;
        const bool firstOfLine = previousLine != line;
        previousLine = line;
        if (at == rows.size())
            continue;
        if (!e.detail) {
            // One roll of the whole quantity: a line of 120 yards becomes 1 roll of 120. A missing
            // Qty counts as 0 yards.
            rows[at].Rolls = Money::fromWhole(1);
            rows[at].YardsPerRoll = e.Qty.value_or(Money());
        } else if (firstOfLine && e.RollNumber.isEmpty() && e.PONumber.isEmpty()) {
            rows[at].Rolls = e.Rolls;
            rows[at].YardsPerRoll = e.YardsPerRoll;
        } else {
            // Below the line's roll rows placed so far, so they keep their stored order.
            qsizetype last = at;
            // Stops at the last row before the next order line. With the line at index 2 and roll
            // rows at 3 and 4, last ends at 4 and the new row goes below it.
            while (last + 1 < rows.size() && !rows.at(last + 1).isOrderLine())
                ++last;
            // The reference is taken after the insertion, which may move the rows in memory.
            ShipmentRow& roll = rows[lines.insertRollRow(int(last))];
            roll.Rolls = e.Rolls;
            roll.YardsPerRoll = e.YardsPerRoll;
            roll.ItemName = e.RollNumber;
            roll.VendorPartNumber = e.PONumber;
            // An entry without a held roll still gets its row, just no place in the serial list; a
            // roll named twice is listed once.
            if (e.serial && !lines.serials.contains(*e.serial))
                lines.serials.append(*e.serial);
        }
    }
    for (ShipmentRow& r : rows)
        if (!r.Rolls)
            r.Rolls = Money();
}

void negateRolls(ShipmentLines& lines)
{
    // Yards per roll keep their sign, so 3 rolls of 50 become -3 of 50, or -150 yards. A second
    // call would turn the counts back.
    for (ShipmentRow& r : lines.rows)
        r.Rolls = -r.Rolls.value_or(Money());
}

} // namespace shipping
