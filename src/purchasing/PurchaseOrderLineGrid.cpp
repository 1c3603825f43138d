/*
 * Shows an order's lines in a grid and reads back the figures typed under "Received". One table
 * binding columns to line fields serves the full fill, the rewrite of a single row and the append,
 * so a line looks the same whichever way it arrives. showOrderLines() has to run before the other
 * methods are of use, as it sets up the columns and the header row they count on. Typed figures
 * stay in the cells until a caller asks for them; nothing here writes them to an order.
 */
#include "purchasing/PurchaseOrderLineGrid.h"

#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"

using namespace Qt::StringLiterals;

namespace purchasing {

namespace {

// Built on the first call and shared by all grids afterwards, since it holds member pointers and
// no line's data. A new column needs a field here and a text at the matching place in
// lineHeaders().
const grid::RecordColumns<PurchaseOrderLine>& lineColumns()
{
    static const grid::RecordColumns<PurchaseOrderLine> columns =
        grid::RecordColumns<PurchaseOrderLine>()
            .field(linecol::Number, &PurchaseOrderLine::ItemNumber)
            .field(linecol::Item, &PurchaseOrderLine::ItemName)
            .field(linecol::PartNo, &PurchaseOrderLine::VendorPartNumber)
            .field(linecol::Qty, &PurchaseOrderLine::Quantity)
            .field(linecol::Received, &PurchaseOrderLine::Received, format::fields::Received)
            .field(linecol::PriceEach, &PurchaseOrderLine::PriceEach)
            .field(linecol::PriceExt, &PurchaseOrderLine::PriceExt)
            .field(linecol::WeightEach, &PurchaseOrderLine::WeightEach)
            .field(linecol::WeightExt, &PurchaseOrderLine::WeightExt)
            .field(linecol::ID, &PurchaseOrderLine::Item)
            .field(linecol::DueDate, &PurchaseOrderLine::DueDate)
            .field(linecol::Notes, &PurchaseOrderLine::Note)
            .field(linecol::ETA, &PurchaseOrderLine::DueDate2)
            .field(linecol::Printed, &PurchaseOrderLine::Printed);
    return columns;
}

} // namespace

PurchaseOrderLineGrid::PurchaseOrderLineGrid(QWidget* form)
{
    vsfgItems = new grid::Grid(form);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Cells);
    vsfgItems->setEditable(true);
}

QStringList PurchaseOrderLineGrid::lineHeaders()
{
    return {u"#"_s,           u"Item"_s,        u"Part No."_s,    u"Qty"_s,
            u"Received"_s,    u"Price Each"_s,  u"Price Ext."_s,  u"Weight Each"_s,
            u"Weight Ext."_s, u"ID"_s,          u"Due Date"_s,    u"Notes"_s,
            u"ETA"_s,         u"Printed"_s};
}

void PurchaseOrderLineGrid::showOrderLines(const QList<PurchaseOrderLine>& lines, bool costsShown)
{
    // Redrawing stays off until the last step, so the half-built grid is not painted; a return
    // added in between would have to turn it on again.
    vsfgItems->setRedraw(false);
    vsfgItems->setRows(0);
    vsfgItems->setCols(linecol::Count);
    vsfgItems->setFixedRows(1);
    // The header goes in first and takes row 0, so lines[0] lands in row 1: two lines make three
    // rows.
    vsfgItems->addRow(lineHeaders());
    lineColumns().setColKinds(*vsfgItems);
    vsfgItems->addRows(lineColumns().cells(lines));
    vsfgItems->setColHidden(linecol::ID, true);
    vsfgItems->setColsAlignment(linecol::Number, linecol::ID, Qt::AlignCenter);
    vsfgItems->setColFormat(linecol::PriceEach, QString::fromUtf16(format::GridMoneyFormat));
    vsfgItems->setColFormat(linecol::PriceExt, QString::fromUtf16(format::GridMoneyFormat));
    for (int col : {linecol::WeightEach, linecol::WeightExt})
        vsfgItems->setColFormat(col, QString::fromUtf16(format::WeightFormat));
    // Works only once the columns are set, as showCostColumns() does nothing on a grid that is too
    // narrow.
    showCostColumns(costsShown);
    shadeReceived();
    vsfgItems->autoSizeCols();
    vsfgItems->setRedraw(true);
}

void PurchaseOrderLineGrid::showLineAt(int row, const PurchaseOrderLine& line)
{
    // The row counts the header, unlike the editor's Held::line: the line held there as 0 is row 1
    // here.
    lineColumns().write(*vsfgItems, row, line);
}

void PurchaseOrderLineGrid::appendLine(const PurchaseOrderLine& line)
{
    vsfgItems->addCells(lineColumns().cells(line));
    vsfgItems->autoSizeCols();
    // The earlier shading ended at the former last row. With three lines it covered rows 1 to 3;
    // the fourth makes rows() 5, and rows 1 to 4 are shaded.
    shadeReceived();
}

void PurchaseOrderLineGrid::showCostColumns(bool shown)
{
    // Before the first fill the cost columns may not exist, and the call is then dropped, not
    // remembered; showOrderLines() takes the choice again as costsShown.
    if (vsfgItems->cols() > linecol::PriceExt) {
        vsfgItems->setColHidden(linecol::PriceEach, !shown);
        vsfgItems->setColHidden(linecol::PriceExt, !shown);
    }
}

bool PurchaseOrderLineGrid::allReceivedAreNumbers() const
{
    // Starts below the header, whose text is no number. A grid without lines gives true.
    for (int row = 1; row < vsfgItems->rows(); ++row)
        if (!vsfgItems->value(row, linecol::Received).number())
            return false;
    return true;
}

std::optional<Money> PurchaseOrderLineGrid::typedReceived(int row) const
{
    // Reads the same cell as allReceivedAreNumbers(), so after that has returned true, and until
    // something else is typed, each line's row gives a figure.
    return vsfgItems->value(row, linecol::Received).number();
}

void PurchaseOrderLineGrid::shadeReceived()
{
    // With the header alone the range would run backwards, from row 1 to row 0.
    if (vsfgItems->rows() > 1)
        vsfgItems->setCellBackColor(1, linecol::Received, vsfgItems->rows() - 1, linecol::Received,
                                    grid::EditableShade);
}

} // namespace purchasing
