/*
 * Shows a shipment's rows in a grid and later refreshes the figures worked out for them. One table
 * ties each column to a ShipmentRow field; the fill uses it for the column kinds and the cells,
 * then adds colours and formats, while the later pass rewrites four figures in place. Both count
 * on grid row r showing rows.at(r - 1), with row 0 the header, so the refresh needs the rows in
 * the order they were filled.
 */
#include "shipping/ShipmentGrid.h"

#include "ledger/Barcodes.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"

using namespace Qt::StringLiterals;

namespace shipping {

QStringList shipmentHeaders()
{
    // Position alone binds a text to its column: "Category" is the fourth text and so heads column
    // 3. A column added or moved needs the same change here, in the shipcol numbers and in
    // shipmentColumns().
    return {u"#"_s,           u"Item/Roll"_s,   u"Part No./Vendor PO"_s, u"Category"_s,   u"Ordered"_s,
            u"Total Shipped"_s, u"Rolls"_s,     u"Yards/Roll"_s,         u"This Shipment"_s, u"Price Each"_s,
            u"Price Ext."_s,  u"Weight Each"_s, u"Weight Ext."_s,        u"ID"_s,         u"Description"_s,
            u"Cost Each"_s,   u"Cost Ext"_s,    u"Main Row"_s};
}

QString rollNumberText(const QString& stored)
{
    const std::optional<qint64> serial = ledger::readRollSerial(stored);
    return serial ? ledger::rollSerialText(*serial) : stored;
}

namespace {

// An order-line row shows its item's name, a roll row its roll's serial.
QString itemOrRoll(const ShipmentRow& row)
{
    // An item's name must not go through rollNumberText: an item named "21768" would be read as a
    // serial and shown as "SN00021768".
    return row.isOrderLine() ? row.ItemName : rollNumberText(row.ItemName);
}

} // namespace

const grid::RecordColumns<ShipmentRow>& shipmentColumns()
{
    using namespace shipcol;
    // Built at the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const grid::RecordColumns<ShipmentRow> columns = grid::RecordColumns<ShipmentRow>()
                                                                .field(Number, &ShipmentRow::ItemNumber)
                                                                .field(ItemRoll, &ShipmentRow::ItemName, itemOrRoll)
                                                                .field(PartPO, &ShipmentRow::VendorPartNumber)
                                                                .field(Category, &ShipmentRow::Category)
                                                                .field(Ordered, &ShipmentRow::Quantity)
                                                                .field(TotalShipped, &ShipmentRow::Shipped)
                                                                .field(Rolls, &ShipmentRow::Rolls, format::fields::Rolls)
                                                                .field(YardsPerRoll, &ShipmentRow::YardsPerRoll,
                                                                       format::fields::YardsPerRoll)
                                                                .field(ThisShipment, &ShipmentRow::ThisShipment)
                                                                .field(PriceEach, &ShipmentRow::PriceEach)
                                                                .field(PriceExt, &ShipmentRow::PriceExt)
                                                                .field(WeightEach, &ShipmentRow::WeightEach)
                                                                .field(WeightExt, &ShipmentRow::WeightExt)
                                                                .field(ID, &ShipmentRow::Item)
                                                                .field(Description, &ShipmentRow::ItemDescription)
                                                                .field(CostEach, &ShipmentRow::CostEach)
                                                                .field(CostExt, &ShipmentRow::CostExt)
                                                                .field(MainRow, &ShipmentRow::MainRow);
    return columns;
}

void fillShipmentGrid(grid::Grid& g, const QList<ShipmentRow>& rows)
{
    using namespace shipcol;
    g.setRedraw(false);
    // Dropping the old rows first lets a second fill put the header back in row 0 instead of below
    // what was shown before.
    g.setRows(0);
    g.setCols(Count);
    g.setFixedRows(1);
    g.addRow(shipmentHeaders());
    shipmentColumns().setColKinds(g);
    g.addRows(shipmentColumns().cells(rows));
    // Hidden columns still hold their values: showLineFigures goes on writing CostExt into one of
    // them.
    for (int col : {Category, ID, CostEach, CostExt, MainRow})
        g.setColHidden(col, true);
    // Row 0 is the header, so three rows are coloured as grid rows 1 to 3 from entries 0 to 2; an
    // empty list colours nothing. The shading of an order line runs from Rolls to YardsPerRoll and
    // relies on the two columns standing side by side.
    for (int r = 1; r < g.rows(); ++r) {
        if (rows.at(r - 1).isOrderLine())
            g.setCellBackColor(r, Rolls, r, YardsPerRoll, grid::EditableShade);
        else
            g.setRowBackColor(r, RollRowColor);
    }
    g.setColFormat(PriceEach, QString::fromUtf16(format::GridMoneyFormat));
    g.setColFormat(PriceExt, QString::fromUtf16(format::GridMoneyFormat));
    for (int col : {WeightEach, WeightExt})
        g.setColFormat(col, QString::fromUtf16(format::WeightFormat));
    // Fitted last, since the cells and their formats decide how wide a column has to be.
    g.autoSizeCols();
    g.setRedraw(true);
}

void showLineFigures(grid::Grid& g, const QList<ShipmentRow>& rows)
{
    using namespace shipcol;
    g.setRedraw(false);
    // Bounded by the grid and by the list, so a difference in length reads past the end of
    // neither. Rows are matched by position alone.
    for (int r = 1; r < g.rows() && r <= rows.size(); ++r) {
        const ShipmentRow& row = rows.at(r - 1);
        if (!row.isOrderLine())
            continue;
        g.setValue(r, ThisShipment, grid::Value(row.ThisShipment));
        g.setValue(r, PriceExt, grid::Value(row.PriceExt));
        g.setValue(r, WeightExt, grid::Value(row.WeightExt));
        g.setValue(r, CostExt, grid::Value(row.CostExt));
    }
    g.autoSizeCols();
    g.setRedraw(true);
}

} // namespace shipping
