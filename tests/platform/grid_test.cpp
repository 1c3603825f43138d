/*
 * Drives a grid widget through its own calls and through real clicks and keys on the Qt view
 * inside it, then checks that both sides agree. Grid row 0 is the header, which the view's model
 * leaves out, so grid row n is model row n - 1 unless the grid was given no fixed row. SetUp gives
 * each case a freshly filled grid, but within a case later steps act on the rows that earlier ones
 * left, so their order matters. Signals are counted with spies, and printing ends in captured jobs
 * whose PDF text is read back.
 */
#include "CapturedPrints.h"
#include "QtPrinters.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridPrinter.h"

#include <QApplication>
#include <QHeaderView>
#include <functional>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include "Text.h"

#include <gtest/gtest.h>

using testing_support::qs;

namespace {

using grid::Grid;


// A stock grid as the item screens fill it: header row, then lines whose
// figures and IDs are values.
class GridTest : public ::testing::Test {
protected:
    // The first row added becomes the header, so the captions must go in before the lines. The
    // cases rely on these positions: Bolt at Main is row 1, Bolt at Annex row 2 and Crepe row 3.
    void SetUp() override
    {
        vsfgStock.setObjectName(QStringLiteral("vsfgStock"));
        vsfgStock.resize(600, 400);
        vsfgStock.setCols(5);
        vsfgStock.addRow(qs("Item\tLocation\tOn Hand\tCommitted\tID"));
        vsfgStock.addCells({qs("Bolt"), qs("Main"), Money::fromWhole(10), Money::fromWhole(4), 7});
        // Committed is left empty here, not zero, and the item and ID repeat those of the row
        // above, which gives the subtotals a group of two.
        vsfgStock.addCells({qs("Bolt"), qs("Annex"), Money::fromCents(225), grid::Value(), 7});
        // Units are ten-thousandths, so 12345000 is 1234.5. The sixth field has no column to go to
        // in a grid of five.
        vsfgStock.addCells({qs("Crepe"), qs("Main"), Money::fromUnits(12345000), Money::fromWhole(1), 9, qs("extra field")});
        vsfgStock.show();
    }
    Grid vsfgStock;
};

TEST_F(GridTest, RowsCountTheHeaderAndCellsHoldText)
{
    EXPECT_EQ(vsfgStock.rows(), 4);
    // Four grid rows are three model rows, because the view shows the captions in its header and
    // not as a line.
    EXPECT_EQ(vsfgStock.view()->model()->rowCount(), 3);
    EXPECT_EQ(vsfgStock.text(0, 2), qs("On Hand"));
    EXPECT_EQ(vsfgStock.view()->horizontalHeader()->model()->headerData(2, Qt::Horizontal).toString(), qs("On Hand"));
    EXPECT_EQ(vsfgStock.text(3, 4), qs("9")); // the sixth field was dropped
    EXPECT_EQ(vsfgStock.text(2, 3), qs(""));
    EXPECT_TRUE(vsfgStock.value(2, 3).isNull());
    EXPECT_EQ(vsfgStock.value(3, 2), grid::Value(Money::fromUnits(12345000)));
    EXPECT_EQ(vsfgStock.text(9, 9), qs("")); // outside: empty, no crash

    vsfgStock.setColFormat(2, qs("$#,###.##"));
    // A # after the point shows a digit only where there is one, so 1234.5 gets no trailing zero.
    // The format touches the shown text alone; text() stays plain.
    EXPECT_EQ(vsfgStock.shownText(3, 2), qs("$1,234.5"));
    EXPECT_EQ(vsfgStock.text(3, 2), qs("1234.5"));

    // "Header only" and "no rows at all" are different states.
    vsfgStock.setRows(1);
    EXPECT_EQ(vsfgStock.rows(), 1);
    EXPECT_TRUE(vsfgStock.view()->horizontalHeader()->isVisible());
    // setRows(1) kept the header row, while clear() takes that too, so even the caption in row 0
    // now reads as empty.
    vsfgStock.clear();
    EXPECT_EQ(vsfgStock.rows(), 0);
    EXPECT_EQ(vsfgStock.text(0, 2), qs(""));
    // On screen the columns keep their captions while there are no rows.
    EXPECT_TRUE(vsfgStock.view()->horizontalHeader()->isVisible());
    EXPECT_EQ(vsfgStock.view()->model()->headerData(2, Qt::Horizontal).toString(), qs("On Hand"));
    // With no rows left, the next one added takes row 0 and is the header again. Its two fields do
    // not shrink the grid, which keeps its five columns.
    EXPECT_EQ(vsfgStock.addRow(qs("Item\tLocation")), 0);
    EXPECT_EQ(vsfgStock.cols(), 5);
}

TEST_F(GridTest, GridWithoutAHeaderCountsFromZero)
{
    Grid vsfgCopy;
    vsfgCopy.setFixedRows(0);
    vsfgCopy.setCols(2);
    // Without a fixed row the first row added is a line like the others, so grid rows and model
    // rows carry the same numbers here.
    EXPECT_EQ(vsfgCopy.addRow(qs("a\tb")), 0);
    EXPECT_EQ(vsfgCopy.addRow(qs("c\td")), 1);
    EXPECT_EQ(vsfgCopy.view()->model()->rowCount(), 2);
    EXPECT_EQ(vsfgCopy.text(1, 1), qs("d"));
}

TEST_F(GridTest, EditingAsksFirstAndReportsAfter)
{
    vsfgStock.setEditable(true);
    QList<std::pair<int, int>> asked;
    // The hook gets grid numbering, so model row 0 arrives as row 1. It refuses each column but 3
    // and notes every question, which lets the test check that refused edits were asked about too.
    vsfgStock.setBeforeEdit([&](int row, int col, bool& cancel) {
        asked.append({row, col});
        cancel = col != 3;
    });
    QSignalSpy after(&vsfgStock, &Grid::afterEdit);
    QTableView* view = vsfgStock.view();

    // A closed editor may stay among the viewport's children until Qt deletes it, so only a
    // visible one counts as open.
    auto openEditor = [&] {
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return static_cast<QLineEdit*>(nullptr);
    };
    view->setCurrentIndex(view->model()->index(0, 2)); // row 1, "On Hand": refused
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(openEditor(), nullptr);

    view->setCurrentIndex(view->model()->index(0, 3)); // row 1, "Committed": allowed
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Selecting the old text first makes the typed letters replace the 4 instead of joining it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, qs("abc"));
    EXPECT_EQ(editor->text(), qs("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits after the key
    EXPECT_EQ(vsfgStock.text(1, 3), qs("abc"));
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after[0][0].toInt(), 1);
    EXPECT_EQ(after[0][1].toInt(), 3);
    // One question for each F2 and none for the keys typed in the editor. This must be checked
    // before the tick box steps, which ask the hook again and would lengthen the list.
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{1, 2}, {1, 3}}));

    // Tick boxes go through the same hooks and hold "True"/"False".
    vsfgStock.setColCheckBox(3, true);
    EXPECT_TRUE(view->model()->setData(view->model()->index(1, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(vsfgStock.text(2, 3), qs("True"));
    EXPECT_TRUE(vsfgStock.isChecked(2, 3));
    EXPECT_FALSE(view->model()->setData(view->model()->index(1, 2), Qt::Checked, Qt::CheckStateRole));
    // The accepted tick added one report to that of the typed edit; the refused one added none.
    EXPECT_EQ(after.count(), 2);
}

TEST_F(GridTest, SortingMovesWholeRowsWithTheirLooks)
{
    // This becomes row 4, with On Hand left empty, so the sort below has an empty cell to place
    // among the figures.
    vsfgStock.addRow(qs("Alpaca\tMain\t\t0\t3"));
    vsfgStock.setRowBackColor(3, QColor(255, 255, 192));
    vsfgStock.setCellBackColor(1, 3, 4, 3, grid::EditableShade);
    vsfgStock.sort(2, Qt::AscendingOrder);
    // Numbers by value, the empty cell first.
    QStringList order;
    for (int r = 1; r < vsfgStock.rows(); ++r)
        order << vsfgStock.text(r, 2);
    // Compared as text these would stand as 10, 1234.5, 2.25, so this order shows that the figures
    // were compared by value.
    EXPECT_EQ(order, (QStringList{qs(""), qs("2.25"), qs("10"), qs("1234.5")}));
    // The colour was set on row 3 and is found on row 4: it belongs to the line, not to the
    // position. The header stays in row 0 and takes no part in the sort.
    EXPECT_EQ(vsfgStock.cellBackColor(4, 0), QColor(255, 255, 192)); // Crepe kept its colour
    EXPECT_EQ(vsfgStock.text(0, 0), qs("Item"));

    vsfgStock.setSortOnHeaderClick(true);
    QSignalSpy sorted(&vsfgStock, &Grid::afterSort);
    // Five pixels into the section lands on the caption itself, clear of the edge where a press
    // would resize the column.
    const int x = vsfgStock.view()->horizontalHeader()->sectionViewportPosition(0) + 5;
    QTest::mouseClick(vsfgStock.view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(vsfgStock.text(1, 0), qs("Alpaca"));
    QTest::mouseClick(vsfgStock.view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(vsfgStock.text(1, 0), qs("Crepe"));
    // The spy was made after the sort by call, so the two are the two header clicks, the first
    // ascending and the second descending.
    EXPECT_EQ(sorted.count(), 2);

    // Dates sort as dates, other text without regard to case.
    Grid dates;
    dates.setCols(1);
    for (const char* t : {"Date", "12/1/2014", "1/5/2015", "2/1/2014"})
        dates.addRow(qs(t));
    dates.sort(0, Qt::DescendingOrder);
    // Descending as text would put 2/1/2014 first and 1/5/2015 last, the reverse of what the dates
    // give.
    EXPECT_EQ(dates.text(1, 0), qs("1/5/2015"));
    EXPECT_EQ(dates.text(3, 0), qs("2/1/2014"));
}

// The header marks a column only while the rows stand in its order: a
// grid starts without a mark, a sort puts it on, and rows the grid did not
// sort (a new list, rows added, inserted or moved, a row's sorted cell
// written afresh) take it off. A further click after that starts ascending.
TEST_F(GridTest, TheHeaderMarksASortOnlyWhileTheRowsStandInItsOrder)
{
    QHeaderView* header = vsfgStock.view()->horizontalHeader();
    // Folds two header properties into one number, the marked column or -1 for no mark. The
    // section alone would not do, since the header can hold one while the mark is hidden.
    const auto mark = [&] { return header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1; };
    vsfgStock.setSortOnHeaderClick(true);
    EXPECT_EQ(mark(), -1) << "no mark before a sort";
    EXPECT_EQ(vsfgStock.sortCol(), -1);

    const auto click = [&](int col) {
        const int x = header->sectionViewportPosition(col) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    // Expects no mark on the item column beforehand: a click on a column already sorted ascending
    // would reverse it and fail the order check. Each change in the table therefore has to take
    // the mark off before the next round begins.
    const auto sortedByItem = [&] {
        click(0);
        EXPECT_EQ(mark(), 0);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    };
    const grid::SourceRow satin{{qs("Satin"), qs("Main"), Money::fromWhole(1), Money::fromWhole(0), 11}, {}};
    // The changes run in this order on one grid, each on the rows the last one left. The source
    // functions count down as i rises, so their lists do not arrive in ascending order.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a new list", [&] {
             vsfgStock.setRows(1);
             vsfgStock.addCells({qs("Zephyr"), qs("Main"), Money::fromWhole(3), Money::fromWhole(0), 12});
             vsfgStock.addCells({qs("Alpaca"), qs("Main"), Money::fromWhole(2), Money::fromWhole(0), 13});
         }},
        {"a row added", [&] { vsfgStock.addRow(qs("Aida\tMain\t1\t0\t14")); }},
        {"rows added", [&] { vsfgStock.addRows(QList<QStringList>{{qs("Abaca"), qs("Main")}}); }},
        {"a row inserted", [&] { vsfgStock.insertRow(1, {qs("Zibeline"), qs("Main")}); }},
        {"a row moved", [&] { vsfgStock.moveRow(1, vsfgStock.rows() - 1); }},
        {"a row's item written afresh", [&] { vsfgStock.replaceRow(1, satin); }},
        {"a list from a source", [&] {
             vsfgStock.setRows(1);
             vsfgStock.setRowSource({3, [](int i) {
                                         return grid::SourceRow{{qs("Row %1").arg(3 - i)}, {}};
                                     }});
         }},
        // Each way to a new list on its own, with nothing added after it.
        {"the list emptied", [&] { vsfgStock.setRows(1); }},
        {"a source given in place of the rows", [&] {
             vsfgStock.setRowSource({2, [](int i) { return grid::SourceRow{{qs("Row %1").arg(2 - i)}, {}}; }});
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // A list with no lines can be sorted and marked as well: the round after the emptied list
        // starts on a grid that holds its header and nothing else.
        sortedByItem();
        c.change();
        EXPECT_EQ(mark(), -1);
        EXPECT_EQ(vsfgStock.sortCol(), -1);
        // The next round's click starts again, ascending.
    }

    // What keeps the order keeps the mark: a row written afresh with the
    // same item, a row removed, a second click reversing.
    sortedByItem();
    // The other cells are Satin's and differ from the row they replace. The item alone is the
    // same, which shows that the mark depends on the sorted column and not on the whole row.
    grid::SourceRow same = satin;
    same.cells[0] = grid::Cell(vsfgStock.text(1, 0));
    vsfgStock.replaceRow(1, same);
    vsfgStock.removeRow(1);
    EXPECT_EQ(mark(), 0);
    click(0);
    EXPECT_EQ(mark(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(GridTest, SubtotalsStandAboveTheirGroupsAndFold)
{
    // Hidden before the subtotals go in, so that the checks further down can tell whether the
    // column stays hidden when the rows are rebuilt.
    vsfgStock.setColHidden(4, true);
    grid::SubtotalRule rule;
    rule.groupCol = 0;
    rule.sumCols = {2, 3};
    rule.copyCols = {4};
    vsfgStock.subtotal(rule);
    // The header, three lines and two summaries: Bolt's summary is row 1 above rows 2 and 3, and
    // Crepe's is row 4 above row 5.
    ASSERT_EQ(vsfgStock.rows(), 6);
    EXPECT_TRUE(vsfgStock.isSummaryRow(1));
    // On Hand is 10 + 2.25, and the empty Committed cell adds nothing to the 4. Location is
    // neither summed nor copied, so it stays empty, and the ID is copied from the group.
    EXPECT_EQ(vsfgStock.rowCells(1), (QStringList{qs("Bolt"), qs(""), qs("12.25"), qs("4.00"), qs("7")}));
    EXPECT_EQ(vsfgStock.cellBackColor(1, 0), grid::EditableShade);
    EXPECT_TRUE(vsfgStock.isSummaryRow(4));
    EXPECT_EQ(vsfgStock.text(4, 2), qs("1234.50"));
    EXPECT_TRUE(vsfgStock.isColHidden(4));
    EXPECT_TRUE(vsfgStock.view()->isColumnHidden(4));

    vsfgStock.setAllCollapsed(true);
    QTableView* view = vsfgStock.view();
    // Model rows 0 and 3 are the summaries, which stay in sight when folded; the lines under them
    // are hidden.
    EXPECT_FALSE(view->isRowHidden(0));
    EXPECT_TRUE(view->isRowHidden(1));
    EXPECT_TRUE(view->isRowHidden(2));
    EXPECT_FALSE(view->isRowHidden(3));
    // The fold button in the item column opens one group.
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    // The button is at the left edge of the summary's first cell, so the click goes 6 pixels in,
    // at half the row's height.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, cell.height() / 2));
    EXPECT_FALSE(vsfgStock.isGroupCollapsed(1));
    EXPECT_FALSE(view->isRowHidden(1));
    // The first group is open now and the second is still folded, so the click acted on its own
    // group alone.
    EXPECT_TRUE(view->isRowHidden(4));

    // A fresh search removes the summary lines first.
    vsfgStock.removeSubtotals();
    EXPECT_EQ(vsfgStock.rows(), 4);
    // Removing the summaries undoes the folding too. Model row 1 is now the Annex line, no longer
    // a line under a summary.
    EXPECT_FALSE(view->isRowHidden(1));
}

TEST_F(GridTest, SelectionPositionsAndClipText)
{
    vsfgStock.setSelection(grid::Selection::ListBox);
    QSignalSpy moves(&vsfgStock, &Grid::afterRowColChange);
    QTableView* view = vsfgStock.view();
    auto cellPoint = [&](int gridRow, int col) { return view->visualRect(view->model()->index(gridRow - 1, col)).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellPoint(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(3, 1));
    // The Shift click stretches the selection without moving its start, so row() stays at the
    // first click and selectionEndRow() gives the far end.
    EXPECT_EQ(vsfgStock.row(), 1);
    EXPECT_EQ(vsfgStock.selectionEndRow(), 3);
    EXPECT_EQ(vsfgStock.selectedRows(), (QList<int>{1, 2, 3}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellPoint(2, 0));
    EXPECT_EQ(vsfgStock.selectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(vsfgStock.mouseRow(), 2);
    // The row taken out by the Ctrl click is skipped, the header is left out, and rows are joined
    // by CR LF with none after the last.
    EXPECT_EQ(vsfgStock.selectionClipText(), qs("Bolt\tMain\t10\t4\t7\r\nCrepe\tMain\t1234.5\t1\t9"));
    ASSERT_GE(moves.count(), 1);
    // The third argument of the first report is the row that was entered, 1 for the first click.
    EXPECT_EQ(moves[0][2].toInt(), 1);

    // The whole grid's text has the header in front, and the Annex line's empty cell still gets
    // its tab, so later fields stay in their columns. The result is optional, hence the fallback
    // to an empty string.
    EXPECT_EQ(vsfgStock.clipText().value_or(QString()), qs("Item\tLocation\tOn Hand\tCommitted\tID\r\nBolt\tMain\t10\t4\t7\r\n"
                                      "Bolt\tAnnex\t2.25\t\t7\r\nCrepe\tMain\t1234.5\t1\t9"));
    EXPECT_EQ(vsfgStock.findRow(qs("cr"), 0), 3);
    // The third argument is the row to start from and is itself searched: from row 2 the answer is
    // 2, although row 1 matches as well. Letter case is ignored, and no match gives -1.
    EXPECT_EQ(vsfgStock.findRow(qs("bolt"), 0, 2), 2);
    EXPECT_EQ(vsfgStock.findRow(qs("x"), 0), -1);

    vsfgStock.setCurrentCell(2, 1);
    EXPECT_EQ(vsfgStock.row(), 2);
    EXPECT_EQ(vsfgStock.col(), 1);
}

TEST_F(GridTest, MouseDownCanCancelAndDragARow)
{
    int dropped = -1;
    // Runs while the press is being handled. Setting cancel keeps the grid from treating the press
    // as a click, and the drag started here ends at the release, which hands the drop row to the
    // callback. A press on the header starts no drag.
    vsfgStock.setBeforeMouseDown([&](Qt::MouseButton button, int row, int, bool& cancel) {
        if (button != Qt::RightButton || row < 1)
            return;
        cancel = true;
        vsfgStock.startRowDrag(row, [&](int p) { dropped = p; });
    });
    QTableView* view = vsfgStock.view();
    const QPoint from = view->visualRect(view->model()->index(0, 0)).center();
    const QPoint to = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, from);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, to);
    EXPECT_EQ(dropped, 3);
    // The dragged row now stands at row 3, where it was dropped, and the rows it passed have moved
    // up by one, so Annex is first.
    EXPECT_EQ(vsfgStock.text(3, 1), qs("Main"));
    EXPECT_EQ(vsfgStock.text(3, 2), qs("10"));
    EXPECT_EQ(vsfgStock.text(1, 1), qs("Annex"));

    vsfgStock.moveRow(3, 1);
    EXPECT_EQ(vsfgStock.text(1, 2), qs("10"));
    vsfgStock.removeRow(1);
    EXPECT_EQ(vsfgStock.rows(), 3);
    vsfgStock.insertRow(1, {qs("New")});
    EXPECT_EQ(vsfgStock.text(1, 0), qs("New"));
}

// Removing rows keeps the current row on the line the view highlights, so a
// second Delete takes the line the user sees.
TEST_F(GridTest, CurrentRowFollowsRemovedRows)
{
    vsfgStock.setCurrentCell(3, 0);
    vsfgStock.removeRow(1);
    // Row 3 was current and a row above it went, so the number drops to 2 while the line stays
    // Crepe.
    EXPECT_EQ(vsfgStock.row(), 2);
    EXPECT_EQ(vsfgStock.text(vsfgStock.row(), 0), qs("Crepe"));

    vsfgStock.setCurrentCell(1, 0);
    vsfgStock.removeRow(1);
    ASSERT_EQ(vsfgStock.rows(), 2);
    // This time the current row itself was removed. The grid and the view must settle on the same
    // line, compared here with the model's row turned into a grid row.
    EXPECT_EQ(vsfgStock.view()->currentIndex().row() + 1, vsfgStock.row());
    EXPECT_EQ(vsfgStock.text(vsfgStock.row(), 0), qs("Crepe"));
}

TEST_F(GridTest, RedrawOffFillsManyRowsAtOnce)
{
    // Everything up to the matching call is done with drawing off, including the hidden row and
    // the column fit, and all of it has to hold once drawing is on again.
    vsfgStock.setRedraw(false);
    vsfgStock.setRows(1);
    for (int i = 0; i < 3000; ++i)
        vsfgStock.addRow(QStringLiteral("Item %1\tMain\t%2\t1\t%1").arg(i).arg(i * 0.5));
    vsfgStock.setRowHidden(5, true);
    vsfgStock.autoSizeCols();
    vsfgStock.setRedraw(true);
    EXPECT_EQ(vsfgStock.rows(), 3001);
    EXPECT_EQ(vsfgStock.view()->model()->rowCount(), 3000);
    EXPECT_TRUE(vsfgStock.view()->isRowHidden(4));
    // The last items have the longest names, so the fit must have measured past the rows that are
    // on screen.
    EXPECT_GT(vsfgStock.view()->columnWidth(0), vsfgStock.view()->fontMetrics().horizontalAdvance(qs("Item 2999")));
    vsfgStock.setTopRow(1500);
    EXPECT_EQ(vsfgStock.topRow(), 1500);
}

// A grid that fits its columns keeps every cell and heading whole: a row
// written afresh, a row added, a cell changed, and the grid shown again in
// another font widen what no longer fits; nothing else narrows a column.
TEST_F(GridTest, FittedColumnsStayWholeAfterRowsChange)
{
    // Set before the fit, because a column is measured by what it shows: 12345678 takes the width
    // of $12,345,678.00.
    vsfgStock.setColFormat(2, QStringLiteral("$#,##0.00"));
    vsfgStock.autoSizeCols();
    QTableView* view = vsfgStock.view();
    auto whole = [&](int col) {
        const int header = view->horizontalHeader()->sectionSizeHint(col);
        // QTableView makes sizeHintForColumn protected, while the base class has it public. The
        // cast gets past that, and being virtual the call still reaches the table's own version.
        return view->columnWidth(col) >= std::max(header, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(col));
    };
    // Gives the first column that is too narrow, or -1 when none is, so a failure names the
    // column.
    auto allWhole = [&] {
        for (int c = 0; c < vsfgStock.cols(); ++c)
            if (!whole(c))
                return c;
        return -1;
    };
    ASSERT_EQ(allWhole(), -1);
    // A figure in a column with no format of its own shows as a quantity.
    vsfgStock.setValue(1, 3, Money::fromWhole(7200));
    EXPECT_EQ(vsfgStock.shownText(1, 3), qs("7,200"));
    // The changes pile up on one grid. Each makes some content wider than before, and none calls
    // autoSizeCols again, so the grid has to widen the column by itself.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a figure written afresh", [&] { vsfgStock.setValue(1, 2, Money::fromWhole(12'345'678)); }},
        {"a row replaced", [&] {
             vsfgStock.replaceRow(2, {{qs("Bolt"), qs("Annex of the North Warehouse, Ünalan Döşeme"), Money(), Money(), 7}, {}});
         }},
        {"a row added", [&] { vsfgStock.addCells({qs("Crêpe de Chine, heavy, long-named"), qs("Main"), Money(), Money(), 9}); }},
        {"a heading renamed", [&] { vsfgStock.setText(0, 3, qs("Committed to Orders Not Shipped")); }},
        {"a larger font", [&] {
             vsfgStock.hide();
             QFont f = view->font();
             f.setPointSize(f.pointSize() * 2);
             view->setFont(f);
             vsfgStock.show();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        // Lets events that are still waiting run before the widths are measured.
        QApplication::processEvents();
        EXPECT_EQ(allWhole(), -1);
    }
    // A grid that was not asked to fit shows its headings whole and keeps
    // the widths it was given for its cells.
    Grid plain;
    plain.setCols(2);
    plain.addRow(qs("Item\tReceiver Number of the Roll"));
    // Twips are 1440 to the inch, so this is five sixths of an inch, and the 300 below is about a
    // fifth, far too little for the long heading.
    plain.setColWidthTwips(0, 1200);
    plain.setColWidthTwips(1, 300);
    const int given = plain.view()->columnWidth(0);
    plain.addRow(qs("A long description of a bolt of cloth\t1"));
    // The long description does not widen its column; in the second column the heading wins over
    // the width that was asked for.
    EXPECT_EQ(plain.view()->columnWidth(0), given);
    EXPECT_GE(plain.view()->columnWidth(1), plain.view()->horizontalHeader()->sectionSizeHint(1));
}

TEST_F(GridTest, PrintsShownRowsAfterTheDialog)
{
    testing_support::CapturedPrints prints;
    vsfgStock.setColHidden(4, true);
    vsfgStock.setRowHidden(2, true);
    vsfgStock.setRowBold(3, true);
    // Answers the first dialog with a refusal, so the first print call gives false and leaves no
    // job. The second call, made with the same options, goes through.
    prints.answerDialog(false);
    grid::GridPrint options{qs("Item Navigator - Bolt"), QPageLayout::Portrait, 500};
    EXPECT_FALSE(vsfgStock.print(options));
    EXPECT_TRUE(prints.jobs().empty());
    EXPECT_TRUE(vsfgStock.print(options));
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.jobs()[0].name, qs("Item Navigator - Bolt"));
    EXPECT_EQ(prints.jobs()[0].layout.orientation(), QPageLayout::Portrait);
    // The margin is given in twips and the page layout is asked in inches, so 500 comes back as
    // about 0.347.
    EXPECT_NEAR(prints.jobs()[0].layout.margins(QPageLayout::Inch).left(), 500.0 / 1440, 1e-6);
    EXPECT_NEAR(prints.jobs()[0].layout.margins(QPageLayout::Inch).top(), 500.0 / 1440, 1e-6);
    const QString text = testing_support::CapturedPrints::pdfText(prints.jobs()[0].pdfPath);
    EXPECT_TRUE(text.contains(qs("On Hand")));
    EXPECT_TRUE(text.contains(qs("Crepe")));
    EXPECT_FALSE(text.contains(qs("Annex")));
    // The search minds letter case, and neither the title nor the shown cells contain ID in
    // capitals, so it could come only from the hidden column's caption.
    EXPECT_FALSE(text.contains(qs("ID")));

    // Long grids run over several pages, header repeated.
    for (int i = 0; i < 200; ++i)
        vsfgStock.addRow(QStringLiteral("Row %1\tMain\t1\t1\t1").arg(i));
    // Builds the document straight from the grid, with no dialog and no job, so the page count can
    // be read directly.
    const ui::PrintDocument doc = grid::gridDocument(vsfgStock, options);
    EXPECT_GT(doc.pageCount, 2);
    // A count printout of a wide grid goes landscape.
    EXPECT_EQ(grid::gridDocument(vsfgStock, {qs("Inventory Count"), QPageLayout::Landscape}).layout.orientation(),
              QPageLayout::Landscape);
}

} // namespace
