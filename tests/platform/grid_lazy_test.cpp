// The grid's lazy mode: a long list's rows made from a source a page at a
// time as the view shows them, and taken whole by what needs every row.
#include "CapturedPrints.h"
#include "platform/grid/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

// 1000 orders: number n (1..1000), its total n * 1.5, its customer; every
// seventh row yellow; row 250's customer name long, row 260's three lines.
class LazyGrid : public ::testing::Test {
protected:
    static constexpr int Count = 1000;

    void SetUp() override
    {
        g.resize(600, 300);
        g.setCols(3);
        g.addRow(QStringList{u"Order"_s, u"Total"_s, u"Customer"_s});
        g.setRowSource({Count, [this](int i) {
                            ++made;
                            const int n = i + 1;
                            QString customer = u"Customer %1"_s.arg(n % 13);
                            if (n == 250)
                                customer = u"A customer whose name is a good deal longer than any other one"_s;
                            if (n == 260)
                                customer = u"first line\nsecond line\nthird line"_s;
                            return grid::SourceRow{{n, Money::fromCents(150 * n), customer},
                                                   n % 7 == 0 ? QColor(Qt::yellow) : QColor()};
                        }});
        g.show();
        QApplication::processEvents();
    }

    // Scrolls to the last row taken, as the user does, until `rows` are taken.
    void scrollUntil(int rows)
    {
        for (int i = 0; i < 50 && g.rows() < rows; ++i) {
            g.view()->scrollToBottom();
            QApplication::processEvents();
        }
    }

    Grid g;
    int made = 0;
};

TEST_F(LazyGrid, TakesAPageAtOnceAndMoreAsTheViewScrolls)
{
    const int firstPage = g.rows();
    EXPECT_GT(firstPage, 1);
    EXPECT_LT(firstPage, 1 + Count);
    EXPECT_EQ(g.pendingRows(), 1 + Count - firstPage);
    EXPECT_EQ(made, firstPage - 1);
    EXPECT_EQ(g.view()->model()->rowCount(), firstPage - 1);
    EXPECT_EQ(g.value(7, 0).integer(), 7);
    EXPECT_EQ(g.value(7, 1).money(), Money::fromCents(1050));
    EXPECT_EQ(g.cellBackColor(7, 2), QColor(Qt::yellow));
    EXPECT_FALSE(g.cellBackColor(8, 2).isValid());

    scrollUntil(firstPage + 1);
    EXPECT_GT(g.rows(), firstPage);
    EXPECT_LT(g.rows(), 1 + Count);
    EXPECT_EQ(g.value(g.rows() - 1, 0).integer(), g.rows() - 1) << "rows come in order";
    EXPECT_EQ(made, g.rows() - 1) << "each made once";
}

// Fitted once shown: taking rows measures nothing.
TEST_F(LazyGrid, ColumnWidthsAndRowHeightsCoverEachRowShown)
{
    g.autoSizeCols();
    g.setWordWrap(true);
    g.autoSizeRows();
    const int narrow = g.view()->columnWidth(2);
    const int plain = g.view()->rowHeight(0);
    scrollUntil(261);
    ASSERT_GE(g.rows(), 261);
    g.setTopRow(250);
    QApplication::processEvents();
    EXPECT_GT(g.view()->columnWidth(2), narrow) << "widened for row 250";
    EXPECT_EQ(g.view()->rowHeight(249), plain) << "row 250 on one line in the column it widened";
    EXPECT_GT(g.view()->rowHeight(259), plain * 2) << "row 260's three lines";
    EXPECT_EQ(g.view()->rowHeight(258), plain);

    // Every row taken at once: the last ones fitted only when shown.
    g.takeAllRows();
    g.setText(Count, 2, u"one\ntwo"_s);
    EXPECT_EQ(g.view()->rowHeight(Count - 1), g.view()->verticalHeader()->defaultSectionSize()) << "not measured";
    g.setTopRow(Count);
    QApplication::processEvents();
    EXPECT_GT(g.view()->rowHeight(Count - 1), plain * 3 / 2);
}

// Filled in one batch, as a search fills it: its columns are fitted before
// its rows, so a long text on the first screen stays on one line.
TEST_F(LazyGrid, AFillFitsItsRowsToTheColumnsItFitted)
{
    const QString name = u"A customer whose name is a good deal longer than any other one"_s;
    Grid list;
    list.resize(600, 300);
    list.show();
    list.setRedraw(false);
    list.setCols(2);
    list.addRow(QStringList{u"Order"_s, u"Customer"_s});
    list.setRowSource({Count, [&](int i) { return grid::SourceRow{{i + 1, i == 1 ? name : u"Short"_s}, {}}; }});
    list.autoSizeCols();
    list.setWordWrap(true);
    list.autoSizeRows();
    list.setRedraw(true);
    QApplication::processEvents();
    EXPECT_GT(list.view()->columnWidth(1), list.view()->fontMetrics().horizontalAdvance(name));
    EXPECT_EQ(list.view()->rowHeight(1), list.view()->rowHeight(0));
}

TEST_F(LazyGrid, ASortTakesEveryRowFirst)
{
    g.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(g.rows(), 1 + Count);
    EXPECT_EQ(g.pendingRows(), 0);
    EXPECT_EQ(g.value(1, 0).integer(), Count);
    EXPECT_EQ(g.cellBackColor(1, 0), QColor()) << "1000 is no multiple of seven";
    EXPECT_EQ(g.value(7, 0).integer(), 994);
    EXPECT_EQ(g.cellBackColor(7, 0), QColor(Qt::yellow)) << "994 is: its colour moved with it";
    EXPECT_EQ(made, Count);
}

TEST_F(LazyGrid, SelectAllAndTheEndKeyTakeEveryRowFirst)
{
    g.setSelection(grid::Selection::ListBox);
    g.selectAll();
    EXPECT_EQ(g.selectedRows().size(), Count);

    Grid other;
    other.setSelection(grid::Selection::ListBox);
    other.setCols(1);
    other.addRow(QStringList{u"N"_s});
    other.setRowSource({Count, [](int i) { return grid::SourceRow{{i + 1}, {}}; }});
    other.resize(300, 200);
    other.show();
    other.setCurrentCell(1, 0);
    QTest::keyClick(other.view(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(other.rows(), 1 + Count);
    EXPECT_EQ(other.row(), 1);
    EXPECT_EQ(other.selectionEndRow(), Count);

    QTest::keyClick(other.view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(other.selectedRows().size(), Count);
}

TEST_F(LazyGrid, ThePrintoutHoldsEveryRow)
{
    testing_support::CapturedPrints prints;
    ASSERT_TRUE(g.print({u"Orders"_s}));
    EXPECT_EQ(g.rows(), 1 + Count);
    ASSERT_EQ(prints.jobs().size(), 1u);
    const QString text = testing_support::CapturedPrints::pdfText(prints.jobs()[0].pdfPath);
    EXPECT_TRUE(text.contains(u"1000"_s));
    EXPECT_TRUE(text.contains(u"Customer 12"_s));
}

TEST_F(LazyGrid, RowsAddedByCodeComeAfterTheSourceAndClearingEndsIt)
{
    g.addRow(QStringList{u"extra"_s});
    EXPECT_EQ(g.rows(), 2 + Count);
    EXPECT_EQ(g.text(1 + Count, 0), u"extra"_s);

    g.clear();
    EXPECT_EQ(g.rows(), 0);
    EXPECT_EQ(g.pendingRows(), 0);
    g.addRow(QStringList{u"Order"_s, u"Total"_s, u"Customer"_s});
    g.view()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(g.rows(), 1);

    // A source held whole by its first page.
    g.setRowSource({3, [](int i) { return grid::SourceRow{{i}, {}}; }});
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.pendingRows(), 0);
}

} // namespace
