/*
 * Turns a grid into a printable document in two phases. gridDocument first copies what the pages
 * need into a shared Sheet, works out one scale for the whole job and splits the rows into pages.
 * The paintPage callback it returns then draws one page from that Sheet and does not go back to
 * the grid. Sizes stay in screen pixels from start to end; only the painter's scale turns them
 * into printer dots.
 */
#include "platform/grid/GridPrinter.h"

#include "platform/grid/Grid.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace grid {

namespace {

// A snapshot of what the grid shows, taken when the job is built.
struct Sheet {
    QList<int> cols;
    QList<double> widths; // screen pixels
    QList<int> rows;      // grid rows shown, header excluded
    QList<double> heights;
    double headerHeight = 0;
    QFont font;
    QStringList header;
    std::vector<QStringList> cells; // shown text per printed row
    std::vector<GridModel::Row> looks;
    std::vector<int> aligns;        // per printed row x column, flattened
    QList<int> headerAligns;
    QList<QList<int>> pages;        // indexes into rows
    double shrink = 1;
};

constexpr double ScreenDpi = 96.0;

} // namespace

ui::PrintDocument gridDocument(const Grid& grid, const GridPrint& options)
{
    auto sheet = std::make_shared<Sheet>();
    const QTableView* view = grid.view();
    const GridModel* model = grid.model();
    sheet->font = view->font();
    // Fixed in pixels so that the text scales with the painter just as the column widths do; a
    // point size would be resolved against the printer's own resolution and then scaled on top.
    sheet->font.setPixelSize(QFontInfo(view->font()).pixelSize());
    const double padding = 8;
    for (int c = 0; c < grid.cols(); ++c) {
        if (grid.isColHidden(c))
            continue;
        sheet->cols << c;
        sheet->widths << std::max(view->columnWidth(c), 10);
        sheet->header << (grid.fixedRows() > 0 && grid.rows() > 0 ? grid.text(0, c) : QString());
        sheet->headerAligns << model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    }
    const double rowHeight = view->verticalHeader()->defaultSectionSize();
    sheet->headerHeight = grid.fixedRows() > 0 && grid.rows() > 0 ? rowHeight : 0;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        // Grid rows and view rows are numbered apart: hidden state, height and display data go by
        // v, while grid calls and model->row() take r.
        const int v = model->toView(r);
        if (view->isRowHidden(v))
            continue;
        sheet->rows << r;
        sheet->heights << std::max<double>(view->rowHeight(v), rowHeight);
        QStringList shown;
        for (int c : sheet->cols) {
            const QModelIndex i = model->index(v, c);
            shown << (model->column(c).checkBox ? (grid.isChecked(r, c) ? QStringLiteral("\u2611") : QStringLiteral("\u2610"))
                                                : model->data(i, Qt::DisplayRole).toString());
            // Appended row by row, so printed row i, column k sits at i * columns + k: with 4
            // shown columns, row 2, column 1 is entry 9.
            sheet->aligns.push_back(model->data(i, Qt::TextAlignmentRole).toInt());
        }
        sheet->cells.push_back(shown);
        sheet->looks.push_back(model->row(r));
    }

    ui::PrintDocument doc;
    doc.name = options.documentName;
    // A twip is 1/1440 inch, so 720 gives a margin of half an inch.
    const double margin = options.marginTwips / 1440.0;
    doc.layout = QPageLayout(QPageSize(QPageSize::Letter), options.orientation, QMarginsF(margin, margin, margin, margin),
                             QPageLayout::Inch);
    // Pages by the printable height, in screen pixels once shrunk to the page width.
    const QRectF paintInches = doc.layout.paintRect(QPageLayout::Inch);
    double total = 0;
    for (double w : sheet->widths)
        total += w;
    const double pageWidthPx = paintInches.width() * ScreenDpi;
    // Shrinks but never enlarges. With 7.5 inches printable (720 pixels) and columns adding up to
    // 960, the factor is 0.75; a printable height of 10 inches then holds 960 / 0.75 = 1280 pixels
    // of rows.
    sheet->shrink = total > pageWidthPx ? pageWidthPx / total : 1.0;
    const double pageHeightPx = paintInches.height() * ScreenDpi / sheet->shrink;
    QList<int> page;
    double used = sheet->headerHeight;
    for (int i = 0; i < sheet->rows.size(); ++i) {
        // A page takes at least one row, so a row taller than the page does not leave an empty
        // page before it.
        if (!page.isEmpty() && used + sheet->heights[i] > pageHeightPx) {
            sheet->pages << page;
            page.clear();
            used = sheet->headerHeight;
        }
        page << i;
        used += sheet->heights[i];
    }
    // Added even when empty: a grid without shown rows still gives one page, with just the header
    // if there is one.
    sheet->pages << page;
    doc.pageCount = int(sheet->pages.size());
    const int nCols = int(sheet->cols.size());

    doc.paintPage = [sheet, padding, nCols](const ui::PrintPage& p) {
        QPainter& painter = p.painter;
        // At 600 dots per inch and a shrink of 0.75, one screen pixel becomes 600 / 96 * 0.75 =
        // 4.6875 dots.
        painter.scale(p.dotsPerInch / ScreenDpi * sheet->shrink, p.dotsPerInch / ScreenDpi * sheet->shrink);
        painter.setFont(sheet->font);
        // Width 0 makes a cosmetic pen: the lines stay one dot wide whatever the scale.
        const QPen gridPen(QColor(160, 160, 160), 0);
        auto drawRow = [&](double y, double h, const QStringList& texts, auto alignOf, const QColor& back,
                           const QHash<int, QColor>* cellBack, const QColor& fore, bool bold) {
            double x = 0;
            QFont f = sheet->font;
            f.setBold(bold);
            painter.setFont(f);
            for (int k = 0; k < nCols; ++k) {
                const QRectF cell(x, y, sheet->widths[k], h);
                QColor fill = back;
                // Cell colours are keyed by grid column, not by printed position, and win over the
                // row's colour.
                if (cellBack && cellBack->contains(sheet->cols[k]))
                    fill = cellBack->value(sheet->cols[k]);
                if (fill.isValid())
                    painter.fillRect(cell, fill);
                painter.setPen(gridPen);
                painter.drawRect(cell);
                painter.setPen(fore.isValid() ? fore : QColor(Qt::black));
                painter.drawText(cell.adjusted(padding / 2, 0, -padding / 2, 0), alignOf(k) | Qt::TextWordWrap, texts[k]);
                x += sheet->widths[k];
            }
        };
        double y = 0;
        if (sheet->headerHeight > 0) {
            drawRow(y, sheet->headerHeight, sheet->header, [&](int k) { return sheet->headerAligns[k]; },
                    QColor(224, 224, 224), nullptr, QColor(), true);
            y += sheet->headerHeight;
        }
        // The numbers in a page index the Sheet's lists, not the grid's rows, which differ once
        // there is a header or a hidden row.
        for (int i : sheet->pages[p.index]) {
            const GridModel::Row& look = sheet->looks[size_t(i)];
            drawRow(y, sheet->heights[i], sheet->cells[size_t(i)],
                    [&](int k) { return sheet->aligns[size_t(i) * size_t(nCols) + size_t(k)]; }, look.back,
                    &look.cellBack, look.fore, look.bold);
            y += sheet->heights[i];
        }
    };
    return doc;
}

bool printGrid(const Grid& grid, const GridPrint& options)
{
    return ui::PrintService::printWithDialog(gridDocument(grid, options));
}

} // namespace grid
