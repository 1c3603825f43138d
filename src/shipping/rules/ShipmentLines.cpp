/*
 * Keeps the rows as one flat list in which position alone ties a roll to its order line, so
 * inserting, deleting or moving a row can change which line its yards count for. fill puts the
 * order lines in first; loadScans then matches scans to them through lineOfScan and adds roll rows
 * through insertRollRow, building the serial list beside them. updateTotals reads the resulting
 * rows and writes yards and extensions back into the order-line rows. None of the editing methods
 * recalculates, so the figures match the rows only once updateTotals has run again.
 */
#include "shipping/rules/ShipmentLines.h"

#include "ledger/Barcodes.h"
#include "ledger/InvoiceTotals.h"
#include "orders/rules/OrderLine.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/format/Rounding.h"

#include <algorithm>

namespace shipping {

namespace {

Money orZero(const std::optional<Money>& m) { return m.value_or(Money()); }

} // namespace

Money ShipmentRow::yards() const
{
    return orders::extension(orZero(Rolls), orZero(YardsPerRoll));
}

void ShipmentLines::fill(const QList<ShipmentRow>& orderLines)
{
    rows = orderLines;
    serials.clear();
}

void ShipmentLines::clear()
{
    fill({});
}

int ShipmentLines::insertRollRow(int index)
{
    ShipmentRow roll;
    // The insert shifts every row below, so an index past this one or a reference into the list
    // taken earlier no longer holds.
    roll.YardsPerRoll = rows.at(index).YardsPerRoll;
    rows.insert(index + 1, roll);
    return index + 1;
}

ShipmentLines::DeleteResult ShipmentLines::deleteRow(int index)
{
    const ShipmentRow& row = rows.at(index);
    if (row.isOrderLine())
        return DeleteResult::OrderLine;
    // The serial goes before the row, because the reference to the row ends with its removal. Text
    // that matches no listed serial leaves the list as it is.
    for (qsizetype i = 0; i < serials.size(); ++i)
        if (QString::number(serials.at(i)) == row.ItemName) {
            serials.removeAt(i);
            break;
        }
    rows.removeAt(index);
    return DeleteResult::Deleted;
}

bool ShipmentLines::showsRoll(qint64 serial) const
{
    const QString text = QString::number(serial);
    for (const ShipmentRow& row : rows)
        if (!row.isOrderLine() && row.ItemName == text)
            return true;
    return false;
}

std::optional<int> ShipmentLines::lineOfScan(const ScannedRoll& scan) const
{
    // Two empty optionals compare equal, so without this test a scan with no item would match an
    // order line with no item.
    if (!scan.LineItem)
        return std::nullopt;
    const auto ofItem = [&](const ShipmentRow& row) { return row.isOrderLine() && row.Item == scan.LineItem; };
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (ofItem(rows.at(i)) && rows.at(i).ItemNumber == scan.OrderRow)
            return int(i);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (ofItem(rows.at(i)) && orZero(rows.at(i).Quantity) > orZero(rows.at(i).Shipped))
            return int(i);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (ofItem(rows.at(i)))
            return int(i);
    return std::nullopt;
}

ScanLoad ShipmentLines::loadScans(const QList<ScannedRoll>& scans)
{
    serials.clear();
    ScanLoad done;
    // The rolls to place and the number of the line each goes under. They
    // are placed once every scan is matched, highest serial first, each
    // directly under its line: scans recorded for other line numbers may
    // meet under one line, and still stand there in ascending serial order.
    QList<std::pair<ScannedRoll, int>> placed;
    for (const ScannedRoll& scan : scans) {
        if (!scan.OrderRow)
            continue;
        if (scan.Deleted) {
            // Gone from stock since it was scanned: not shipped, and no
            // longer shown by a row an earlier load placed.
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (!rows.at(i).isOrderLine() && rows.at(i).ItemName == QString::number(scan.SN)) {
                    deleteRow(int(i));
                    break;
                }
            done.removed << scan;
            continue;
        }
        // A roll queued earlier in this loop has no row yet, so only the serial list reveals a
        // second scan of it. A roll that an existing row shows skips the matching but still enters
        // the list below.
        if (!serials.contains(scan.SN) && !showsRoll(scan.SN)) {
            const std::optional<int> line = lineOfScan(scan);
            if (!line) {
                done.notFound << scan;
                continue;
            }
            // The line's number is kept instead of its index, since each insert in the last loop
            // shifts the rows. This needs a number on every order-line row.
            placed.append({scan, *rows.at(*line).ItemNumber});
        }
        if (!serials.contains(scan.SN))
            serials << scan.SN;
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first.SN > b.first.SN; });
    // Serials 12, 30 and 21 for one line are inserted as 30, 21, 12, each pushing the previous one
    // down, and so read 12, 21, 30.
    for (const auto& [scan, number] : placed) {
        qsizetype line = 0;
        // The search needs no end test: the number was read from these rows, and no order-line row
        // has been removed since.
        while (rows.at(line).ItemNumber != number)
            ++line;
        ShipmentRow& roll = rows[insertRollRow(int(line))];
        roll.Rolls = Money::fromWhole(1);
        roll.YardsPerRoll = scan.Yards;
        roll.ItemName = QString::number(scan.SN);
        roll.VendorPartNumber = scan.POID ? QString::number(*scan.POID) : QString();
        ++done.inserted;
    }
    return done;
}

ShipmentLines::MoveResult ShipmentLines::moveRollBlock(int top, int bottom, int drop)
{
    const int n = int(rows.size());
    // This also refuses an empty grid, which the calls to first() below rely on.
    if (top < 0 || top > bottom || bottom >= n || drop < 0 || drop >= n)
        return MoveResult::Refused;
    // The move is worked out on a copy, so a refusal leaves the rows untouched.
    QList<ShipmentRow> moved = rows;
    moved.move(top, drop);
    const int k = bottom - top;
    if (drop > top) {
        // Each following row has moved up into `top`; it joins the block below.
        for (int i = 0; i < k && !moved.at(top).ItemNumber; ++i)
            moved.move(top, drop);
    } else {
        // Moving a row up leaves those after it in place, so the next follower is still at top +
        // i. With rows L1, a, L2, b, c, moving 3 to 4 up to 1 gives L1, b, c, a, L2.
        for (int i = 1; i <= k && !moved.at(top + i).ItemNumber; ++i)
            moved.move(top + i, drop + i);
    }
    if (rows.first().isOrderLine() && !moved.first().isOrderLine())
        return MoveResult::Refused;
    rows = moved;
    return MoveResult::Moved;
}

void ShipmentLines::settleQuantities(int index)
{
    ShipmentRow& row = rows[index];
    if (!row.Rolls)
        row.Rolls = Money();
    if (!row.YardsPerRoll)
        row.YardsPerRoll = Money();
}

bool ShipmentLines::typeRollSerial(int index, const QString& typed)
{
    if (typed.trimmed().isEmpty()) {
        rows[index].ItemName.clear();
        return true;
    }
    const std::optional<qint64> serial = ledger::readRollSerial(typed);
    if (!serial)
        return false;
    // showsRoll and deleteRow compare this text with a serial's plain number, so a label kept as
    // typed would match neither.
    rows[index].ItemName = QString::number(*serial);
    return true;
}

std::optional<int> ShipmentLines::lineItem(int index) const
{
    for (int i = index; i >= 0; --i)
        if (rows.at(i).Item)
            return rows.at(i).Item;
    return std::nullopt;
}

QString shipmentTooLargeText()
{
    return QStringLiteral("The total of this shipment is too large to store.");
}

ShipmentTotals ShipmentLines::updateTotals(const ShipmentCharges& charges)
{
    return format::whenTooLarge(shipmentTooLargeText(), [&] { return addUp(charges); });
}

ShipmentTotals ShipmentLines::addUp(const ShipmentCharges& charges)
{
    ShipmentTotals t;
    // Visited from the last row up, so that each order line collects exactly
    // the roll rows below it.
    Money rollYards;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        ShipmentRow& row = rows[i];
        if (!row.isOrderLine()) {
            rollYards += row.yards();
            continue;
        }
        // A line with 2 rolls of 50 and roll rows of 40 and 35 below it comes to 100 + 75 = 175
        // yards. The sum then restarts at zero for the line above.
        const Money yards = row.yards() + rollYards;
        rollYards = Money();
        const Money price = orZero(row.PriceEach);
        row.ThisShipment = yards;
        // Halves go away from zero: 0.001 is added, or taken off when the
        // amount (a reversal's) comes to less than zero.
        row.PriceExt = format::shipmentLineAmount(yards, price);
        row.WeightExt = orders::extension(yards, orZero(row.WeightEach));
        row.CostExt = orders::extension(yards, orZero(row.CostEach));
        t.subtotal += *row.PriceExt;
        t.weight += *row.WeightExt;
        t.totalCost += *row.CostExt;
    }
    // Skids beyond their limit count none until they are corrected (the save refuses them).
    t.weight += orders::extension(Money::fromWhole(SkidWeight),
                                  format::acceptedOrZero(format::fields::Skids, charges.skids));
    t.total = ledger::invoiceTotal({.subtotal = t.subtotal,
                                    .freight = charges.freight,
                                    .miscellaneous = charges.miscellaneous,
                                    .discountPercent = charges.discountPercent,
                                    .taxPercent = charges.taxPercent});
    return t;
}

Money chargeToBill(const Money& orderAmount, const Money& billedBefore)
{
    // With 100 on the order and 60 billed, 40 is left; with 120 billed, nothing is.
    const Money left = orderAmount - billedBefore;
    return left > Money() ? left : Money();
}

} // namespace shipping
