/*
 * Keeps an order's lines in a grid and turns them back into records. One column table maps grid
 * columns to OrderLine fields, and filling, appending, overwriting and reading all go through it,
 * so a value returns to the field it came from. Rows count the header and list indexes do not,
 * which removeLine has to convert. It also pairs rows with vsfgCopy by position, so keepSavedLines
 * must get the stored lines in the order the grid shows them.
 */
#include "orders/OrderLineGrid.h"

#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"

using namespace Qt::StringLiterals;

namespace orders {

QStringList lineHeaders()
{
    // The texts follow linecol::Col one for one, 18 for its Count; one moved or left out would
    // caption the wrong column.
    return {u"#"_s,          u"Item"_s,        u"Part No."_s,    u"Description"_s,  u"Qty"_s,
            u"Shipped"_s,    u"Price Each"_s,  u"Price Ext."_s,  u"Weight Each"_s,  u"Weight Ext."_s,
            u"ID"_s,         u"Cost Each"_s,   u"CostExt"_s,     u"Category"_s,     u"YardsPerRoll"_s,
            u"Promise Date"_s, u"Item Status"_s, u"Exp Ship"_s};
}

const grid::RecordColumns<OrderLine>& lineColumns()
{
    using namespace linecol;
    // Built on the first call and shared by later ones, so the returned reference stays valid for
    // callers to keep.
    static const grid::RecordColumns<OrderLine> columns = grid::RecordColumns<OrderLine>()
                                                              .field(ItemNumber, &OrderLine::ItemNumber)
                                                              .field(Item, &OrderLine::ItemName)
                                                              .field(VendorPartNumber, &OrderLine::VendorPartNumber)
                                                              .field(Description, &OrderLine::ItemDescription)
                                                              .field(Qty, &OrderLine::Quantity)
                                                              .field(Shipped, &OrderLine::Shipped)
                                                              .field(PriceEach, &OrderLine::PriceEach)
                                                              .field(PriceExt, &OrderLine::PriceExt)
                                                              .field(WeightEach, &OrderLine::WeightEach)
                                                              .field(WeightExt, &OrderLine::WeightExt)
                                                              .field(ItemID, &OrderLine::Item)
                                                              .field(CostEach, &OrderLine::CostEach)
                                                              .field(CostExt, &OrderLine::CostExt)
                                                              .field(Category, &OrderLine::Category)
                                                              .field(YardsPerRoll, &OrderLine::YardsPerRoll)
                                                              .field(PromiseDate, &OrderLine::PromiseDate)
                                                              .field(ItemStatus, &OrderLine::ItemStatus)
                                                              .field(ExpShip, &OrderLine::ExpectedShipDate);
    return columns;
}

void fillLineGrid(grid::Grid& g, const QList<OrderLine>& lines)
{
    using namespace linecol;
    g.setRedraw(false);
    g.setRows(0);
    g.setCols(Count);
    g.setFixedRows(1);
    // The header goes in as an ordinary row and becomes row 0, so the first order line is row 1.
    g.addRow(lineHeaders());
    lineColumns().setColKinds(g);
    g.addRows(lineColumns().cells(lines));
    for (int col : {VendorPartNumber, ItemID, CostEach, CostExt, Category, YardsPerRoll})
        g.setColHidden(col, true);
    g.setColsAlignment(ItemNumber, CostExt, Qt::AlignCenter, true);
    const QString money = QString::fromUtf16(format::GridMoneyFormat);
    for (int col : {PriceEach, PriceExt, CostEach, CostExt})
        g.setColFormat(col, money);
    for (int col : {WeightEach, WeightExt})
        g.setColFormat(col, QString::fromUtf16(format::WeightFormat));
    // Fitted last, because the formats set above change how wide a figure is.
    g.autoSizeCols();
    g.setRedraw(true);
}

OrderLineGrid::OrderLineGrid(QWidget* form)
{
    vsfgItems = new grid::Grid(form);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Row);
}

QList<OrderLine> OrderLineGrid::lines() const
{
    return lineColumns().readAll(*vsfgItems);
}

int OrderLineGrid::lineCount() const
{
    return vsfgItems->rows() - vsfgItems->fixedRows();
}

bool OrderLineGrid::isLineRow(int row) const
{
    // With three lines, rows 1 to 3 pass, while 0, 4 and the -1 of selectNoLine fail.
    return row >= vsfgItems->fixedRows() && row < vsfgItems->rows();
}

OrderLine OrderLineGrid::lineAt(int row) const
{
    // The row is not checked here; callers test isLineRow first.
    return lineColumns().read(*vsfgItems, row);
}

void OrderLineGrid::setLines(const QList<OrderLine>& given)
{
    // Works on a copy, so the caller's lines keep their own extensions.
    QList<OrderLine> worked;
    worked.reserve(given.size());
    for (const OrderLine& l : given)
        worked.append(withExtensions(l));
    showLines(worked);
}

void OrderLineGrid::showLines(const QList<OrderLine>& lines)
{
    fillLineGrid(*vsfgItems, lines);
}

void OrderLineGrid::appendLine(const OrderLine& line)
{
    // The line's number is stored as given, so the caller must have set it to the row it will
    // take.
    vsfgItems->addCells(lineColumns().cells(line));
    vsfgItems->autoSizeCols();
    // The clerk sees the line just entered, however long the order.
    vsfgItems->showRow(vsfgItems->rows() - 1);
}

void OrderLineGrid::writeLine(int row, const OrderLine& line)
{
    lineColumns().write(*vsfgItems, row, line);
    vsfgItems->autoSizeCols();
    vsfgItems->showRow(row);
}

void OrderLineGrid::removeLine(int row)
{
    // With three stored lines and one added, removing row 2 gives index 1: the second stored line
    // moves to vsfgDeleteItems, and the two left in vsfgCopy still match the first two rows.
    const int index = row - vsfgItems->fixedRows();
    // The stored lines are the first ones, each paired with its snapshot row.
    if (index < vsfgCopy.size())
        vsfgDeleteItems.append(vsfgCopy.takeAt(index));
    QList<OrderLine> kept = lines();
    kept.removeAt(index);
    // Lines before the gap keep their numbers; the one now at index 1 becomes number 2.
    for (qsizetype i = index; i < kept.size(); ++i)
        kept[i].ItemNumber = int(i) + 1;
    showLines(kept);
}

void OrderLineGrid::selectNoLine()
{
    vsfgItems->setCurrentCell(-1, -1);
}

void OrderLineGrid::keepSavedLines(const QList<OrderLine>& stored)
{
    // Removals recorded against the earlier snapshot mean nothing for the new one. After an empty
    // list, removeLine records no removals.
    vsfgDeleteItems.clear();
    vsfgCopy = stored;
}

} // namespace orders
