#include "items/InquiryGrids.h"

#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace items {

namespace {

// Empties a grid and gives it its columns and header row, repainting off.
void restartInquiryGrid(grid::Grid* g, const QStringList& headers)
{
    g->setRedraw(false);
    g->setRows(0);
    g->setCols(int(headers.size()));
    g->setFixedRows(1);
    g->addRow(headers);
}

} // namespace

void fillInquiryList(grid::Grid* g, const InquiryList& list, const ListLook& look)
{
    ui::WaitCursor wait;
    restartInquiryGrid(g, list.headers);
    g->addRows(list.rows);
    const int cols = g->cols();
    for (int c = 0; c < cols; ++c)
        g->setColHidden(c, look.hidden.contains(c));
    const int lastCentred = look.centredUpTo < 0 ? cols - 1 : look.centredUpTo;
    g->setColsAlignment(0, lastCentred, Qt::AlignCenter);
    for (const auto& [col, pattern] : look.formats)
        g->setColFormat(col, pattern);
    g->autoSizeCols();
    g->setRedraw(true);
}

std::shared_ptr<grid::PageSource> stockPages(db::Connection& c, const StockSearch& search, StockGrid kind)
{
    const bool navigator = kind == StockGrid::Navigator;
    grid::SubtotalRule summary;
    summary.groupCol = stockcol::Item;
    summary.sumCols = {stockcol::OnHand, stockcol::Committed, stockcol::OnOrder};
    if (navigator)
        summary.sumCols << stockcol::RollQty;
    // The summary line names the item's description as well.
    summary.copyCols = {stockcol::ID, stockcol::Description};
    summary.format = QString::fromUtf16(format::GridQuantityFormat);
    // Available on every line; a summary line's from its sums as they are
    // shown, so that its three figures agree.
    // The page's line read last, for the next line of the same item; let go
    // once the page is read, so that no page takes cells from another read.
    auto last = std::make_shared<std::optional<grid::Cells>>();
    auto read = [kind, last](const db::Query& q) {
        grid::Cells line = stockLine(q, kind, last->has_value() ? &**last : nullptr);
        *last = line;
        return line;
    };
    auto available = [last](QList<grid::SourceRow>& rows) {
        last->reset();
        for (grid::SourceRow& row : rows) {
            const grid::Cell onHandCell = row.cells.at(stockcol::OnHand);
            Money onHand = onHandCell.value.number().value_or(Money());
            Money committed = row.cells.at(stockcol::Committed).value.number().value_or(Money());
            if (row.summary) {
                onHand = onHand.roundedHalfAwayFromZero();
                committed = committed.roundedHalfAwayFromZero();
            }
            const Money figure = onHand - committed;
            // Most stock rows have nothing spoken for: their figure on hand
            // is the line's, value and text alike, and is shared.
            row.cells[stockcol::Available] =
                !row.summary && onHandCell.value.money() == figure ? onHandCell : grid::Cell(figure);
        }
    };
    return std::make_shared<grid::OutlinePages>(
        c, stockItemList(search), stockRows(search, kind, c.dialect()), summary, true,
        read, available);
}

void fillStockGrid(grid::Grid* g, db::Connection& connection, const StockSearch& search, StockGrid kind,
                   const StockGridView& view)
{
    ui::WaitCursor wait;
    const bool navigator = kind == StockGrid::Navigator;
    restartInquiryGrid(g, stockHeaders(kind));
    g->setOutlineCol(stockcol::Item);
    g->setPageSource(stockPages(connection, search, kind));

    const int cols = g->cols();
    g->setColsAlignment(stockcol::Item, cols - 1, Qt::AlignCenter);
    for (int c = stockcol::FactoryCost; c <= stockcol::WarehousePrice; ++c)
        g->setColFormat(c, QString::fromUtf16(format::GridMoneyFormat));
    g->setColFormat(stockcol::Weight, QString::fromUtf16(format::WeightFormat));
    if (navigator)
        g->setColFormat(stockcol::RollQty, QString::fromUtf16(format::GridQuantityFormat));
    for (int c = 0; c < cols; ++c) {
        bool hide = c == stockcol::CommittedAgain || c == stockcol::ID;
        if (c == stockcol::FactoryCost || c == stockcol::LandedCost)
            hide = view.hideCosts;
        if (navigator && (c == stockcol::FOBPrice || c == stockcol::WarehousePrice))
            hide = view.hidePricing;
        g->setColHidden(c, hide);
    }
    g->autoSizeCols();
    g->setRedraw(true);
}

} // namespace items
