// A lazy grid reading a list from the database a screen at a time, each
// screen by its own bounded query: every row once, in the order shown, read
// on down, from the end (Ctrl+End) back up, and again in a column's order;
// the same for a list read in two parts, whose rows interleave in the order.
#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

// Scrolls down as the user does until the view reads nothing more.
void scrollToTheEndOf(Grid& g)
{
    for (int before = -1; before != g.rows();) {
        before = g.rows();
        g.view()->scrollToBottom();
        QApplication::processEvents();
    }
}

struct Bolt {
    int ID = 0;
    QString Name; // empty: NULL
    std::optional<int> Yards;
};

// 250 bolts (two and a half screens): names repeat, differ only in letter
// case, or are NULL; yards repeat or are NULL. Rows 1-7 are left out by the
// list's condition. Read in parts (the parameter), the bolts without yards
// are a part of their own, which knows their yards NULL.
class KeysetGrid : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int Count = 257;

    void SetUp() override
    {
        c.open(testing_support::blankDatabaseSettings());
        db::Schema s;
        s.table(u"Bolt"_s).id().text(u"Name"_s).integer(u"Yards"_s);
        db::ensureSchema(c, s, 1);
        const QStringList names{u"b"_s, u"A"_s, QString(), u"B"_s, u"c"_s, u"a"_s};
        for (int i = 1; i <= Count; ++i) {
            Bolt b{i, names[i % names.size()], i % 5 == 0 ? std::nullopt : std::optional<int>(i * 7 % 11)};
            db::exec(c, u"INSERT INTO Bolt (ID, Name, Yards) VALUES (?, ?, ?)"_s,
                     {b.ID, b.Name.isEmpty() ? QVariant() : QVariant(b.Name),
                      b.Yards ? QVariant(*b.Yards) : QVariant()});
            if (i > 7)
                bolts.push_back(b);
        }
        g.setSelection(grid::Selection::ListBox);
        g.resize(400, 300);
        g.setCols(3);
        g.addRow(QStringList{u"ID"_s, u"Name"_s, u"Yards"_s});
        g.setPageSource(std::make_shared<grid::RecordPages<Bolt>>(
            c, list(),
            [](const db::Query& q) {
                return Bolt{q.value(0).toInt(), q.text(1), q.optionalInt(2)};
            },
            [this](const Bolt& b) {
                ++shown;
                return grid::SourceRow{{b.ID, b.Name, b.Yards}, {}};
            },
            [this](QList<Bolt>& page) { pages.push_back(int(page.size())); }));
        g.show();
    }

    db::KeysetList list() const
    {
        const db::BoundStatement listed{u"ID > ?"_s, {7}};
        db::Keyset query = GetParam()
                               ? db::Keyset(u"ID, Name, Yards"_s,
                                            {{u"Bolt"_s, db::allOf({listed, {u"Yards IS NOT NULL"_s, {}}}), {}},
                                             {u"Bolt"_s, db::allOf({listed, {u"Yards IS NULL"_s, {}}}), {u"Yards"_s}}})
                               : db::Keyset(u"ID, Name, Yards"_s, u"Bolt"_s, listed);
        return {std::move(query),
                {{u"Name"_s}, {u"Yards"_s, true}, {u"ID"_s}},
                {u"ID"_s, QString(), u"Yards"_s},
                u"ID"_s};
    }

    // The IDs in the list's own order, worked out here: names without regard
    // to case, NULL first; then yards descending, NULL last; then the ID.
    std::vector<int> ownOrder() const
    {
        std::vector<Bolt> sorted = bolts;
        std::sort(sorted.begin(), sorted.end(), [](const Bolt& a, const Bolt& b) {
            const QString x = a.Name.toLower(), y = b.Name.toLower();
            if (x != y)
                return x < y;
            if (a.Yards != b.Yards)
                return a.Yards.has_value() && (!b.Yards || *a.Yards > *b.Yards);
            return a.ID < b.ID;
        });
        std::vector<int> ids;
        for (const Bolt& b : sorted)
            ids.push_back(b.ID);
        return ids;
    }

    std::vector<int> held() const
    {
        std::vector<int> ids;
        for (int r = 1; r < g.rows(); ++r)
            ids.push_back(int(g.value(r, 0).integer().value_or(-1)));
        return ids;
    }

    void scrollToTheEnd() { scrollToTheEndOf(g); }

    db::Connection c;
    std::vector<Bolt> bolts;
    Grid g;
    int shown = 0;
    std::vector<int> pages;
};

TEST_P(KeysetGrid, ReadsEveryRowOnceInTheListOrderAScreenAtATime)
{
    EXPECT_EQ(g.rows(), 1 + grid::GridModel::FirstScreenRows) << "the first screen alone";
    EXPECT_EQ(shown, grid::GridModel::FirstScreenRows) << "rows made only for the rows read";
    scrollToTheEnd();
    EXPECT_EQ(held(), ownOrder()) << "no row repeated or skipped";
    // The last page full, only a read that finds nothing shows the end.
    EXPECT_EQ(pages, (std::vector<int>{50, 100, 100, 0})) << "the first screen, then each page completed once";
}

// A view taller than the first screen reads on until it is full, a page at
// a time, as a scroll down would.
TEST_P(KeysetGrid, AViewTallerThanTheFirstScreenReadsOnUntilItIsFull)
{
    g.resize(400, 2400); // more rows than the first screen, at any row height
    QElapsedTimer waited;
    waited.start();
    while (g.rows() - 1 == grid::GridModel::FirstScreenRows && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], grid::GridModel::FirstScreenRows);
    EXPECT_EQ(pages[1], grid::GridModel::PageRows);
    const std::vector<int> own = ownOrder(), read = held();
    ASSERT_LE(read.size(), own.size());
    EXPECT_EQ(read, std::vector<int>(own.begin(), own.begin() + std::ptrdiff_t(read.size())));
}

TEST_P(KeysetGrid, TheCountComesJustAfterTheFirstScreen)
{
    QSignalSpy counted(&g, &Grid::listCounted);
    EXPECT_EQ(g.listCount(), -1);
    ASSERT_TRUE(counted.wait(10000));
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().front().toInt(), Count - 7);
    EXPECT_EQ(g.listCount(), Count - 7);
    EXPECT_EQ(g.pendingRows(), Count - 7 - grid::GridModel::FirstScreenRows);
}

// Ctrl+End reads the last screen by the reverse order; the rows above come
// back as the view reaches the top, Ctrl+Home reads the first screen again.
TEST_P(KeysetGrid, CtrlEndReadsTheLastScreenAndTheRowsAboveFollow)
{
    const std::vector<int> all = ownOrder();
    g.setCurrentCell(1, 0);
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(held(), std::vector<int>(all.end() - 100, all.end()));
    EXPECT_EQ(g.row(), 100) << "on the last row";

    QTest::keyClick(g.view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(held(), std::vector<int>(all.begin(), all.begin() + 100));
    EXPECT_EQ(g.row(), 1);

    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 5 && held().size() < all.size(); ++i) {
        g.view()->scrollToTop();
        QApplication::processEvents();
    }
    EXPECT_EQ(held(), all) << "no row repeated or skipped going up";

    // Extending the selection to the end needs every row.
    g.sort(0, Qt::AscendingOrder);
    ASSERT_EQ(g.rows(), 101);
    g.setCurrentCell(50, 0);
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g.rows(), 1 + int(all.size()));
    EXPECT_EQ(g.selectionEndRow(), int(all.size()));
    EXPECT_EQ(g.value(g.rows() - 1, 0).integer(), Count);
}

// A sort by a column the list orders by reads its first screen again in that
// order; any other column is sorted by the grid from every row.
TEST_P(KeysetGrid, ASortQueriesAgainInTheColumnsOrder)
{
    struct Case {
        int col;
        Qt::SortOrder order;
    };
    for (const Case& k : {Case{2, Qt::AscendingOrder}, Case{2, Qt::DescendingOrder}, Case{0, Qt::DescendingOrder}}) {
        SCOPED_TRACE(k.col * 10 + int(k.order));
        shown = 0;
        g.sort(k.col, k.order);
        EXPECT_EQ(shown, 100) << "the first screen alone";
        scrollToTheEnd();
        std::vector<Bolt> sorted = bolts;
        auto key = [&](const Bolt& b) { return k.col == 0 ? std::optional<int>(b.ID) : b.Yards; };
        // NULL first going up, last going down; ties by ID the same way.
        auto up = [&](const Bolt& a, const Bolt& b) {
            const auto x = key(a), y = key(b);
            return x != y ? (!x || (y && *x < *y)) : a.ID < b.ID;
        };
        std::sort(sorted.begin(), sorted.end(),
                  [&](const Bolt& a, const Bolt& b) { return k.order == Qt::AscendingOrder ? up(a, b) : up(b, a); });
        std::vector<int> ids;
        for (const Bolt& b : sorted)
            ids.push_back(b.ID);
        EXPECT_EQ(held(), ids);
    }

    g.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(g.rows(), 1 + Count - 7) << "every row read";
    EXPECT_EQ(g.text(1, 1), QString()) << "empty names first";
    EXPECT_EQ(g.text(g.rows() - 1, 1).toLower(), u"c"_s);
}

INSTANTIATE_TEST_SUITE_P(Read, KeysetGrid, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InParts" : "Whole"; });

} // namespace

namespace {

// An outline read a page of groups at a time: 230 bolts (two and a third
// screens of groups), each with its cuts (none for every fourth bolt, which
// still shows once), a summary line above each bolt's cuts with their yards
// summed, folded.
class OutlineGrid : public ::testing::Test {
protected:
    static constexpr int Bolts = 230;

    void SetUp() override
    {
        c.open(testing_support::blankDatabaseSettings());
        db::Schema s;
        s.table(u"Bolt"_s).id().text(u"Name"_s);
        s.table(u"Cut"_s).id().integer(u"Bolt"_s).integer(u"Yards"_s);
        db::ensureSchema(c, s, 1);
        for (int i = 1; i <= Bolts; ++i) {
            // Names out of ID order, so that the list's order is its own.
            db::exec(c, u"INSERT INTO Bolt (ID, Name) VALUES (?, ?)"_s, {i, u"bolt %1"_s.arg((i * 37) % 1000, 3, 10, QChar(u'0'))});
            for (int k = 1; k <= i % 4; ++k)
                db::exec(c, u"INSERT INTO Cut (Bolt, Yards) VALUES (?, ?)"_s, {i, k * 10 + i % 7});
        }
        g.resize(400, 300);
        g.setCols(3);
        g.addRow(QStringList{u"Bolt"_s, u"Cut"_s, u"Yards"_s});
        g.setOutlineCol(0);
        g.setPageSource(source());
        g.show();
    }

    // `wholeFrom`: the joins that read every bolt at once (none: every
    // bolt read as one page).
    std::shared_ptr<grid::PageSource> source(const QString& wholeFrom = {})
    {
        grid::SubtotalRule rule;
        rule.groupCol = 0;
        rule.sumCols = {2};
        db::GroupRows rows{u"Bolt.Name, Cut.ID, Cut.Yards"_s,
                           u"%1 g JOIN Bolt ON Bolt.ID = g.GroupID LEFT JOIN Cut ON Cut.Bolt = Bolt.ID"_s,
                           {},
                           {{u"Cut.ID"_s}}};
        rows.wholeFrom = wholeFrom;
        return std::make_shared<grid::OutlinePages>(
            c,
            db::KeysetList{db::Keyset(u"Bolt.ID AS GroupID"_s, u"Bolt"_s, {}), {{u"Bolt.Name"_s}, {u"Bolt.ID"_s}}, {},
                           u"Bolt.ID"_s},
            std::move(rows), rule, true,
            [](const db::Query& q) { return grid::Cells{q.text(0), q.optionalInt(1), q.optionalInt(2)}; });
    }

    // Every line of the outline worked out here: "name" for a summary line
    // with its yards, "name/cut" for a cut.
    std::vector<QString> outline()
    {
        std::vector<QString> out;
        db::Query q(c, u"SELECT Bolt.Name, Cut.ID, Cut.Yards FROM Bolt LEFT JOIN Cut ON Cut.Bolt = Bolt.ID "
                        "ORDER BY Bolt.Name, Cut.ID"_s);
        q.exec();
        QString bolt;
        size_t summary = 0;
        int sum = 0;
        while (q.next()) {
            if (q.text(0) != bolt) {
                if (!bolt.isEmpty())
                    out[summary] += Money::fromWhole(sum).toString();
                bolt = q.text(0);
                summary = out.size();
                sum = 0;
                out.push_back(bolt + u" = "_s);
            }
            sum += q.optionalInt(2).value_or(0);
            out.push_back(bolt + u"/"_s + q.text(1));
        }
        out[summary] += Money::fromWhole(sum).toString();
        return out;
    }

    std::vector<QString> held() const
    {
        std::vector<QString> out;
        for (int r = 1; r < g.rows(); ++r)
            out.push_back(g.isSummaryRow(r) ? g.text(r, 0) + u" = "_s + g.value(r, 2).number().value_or(Money()).toString()
                                            : g.text(r, 0) + u"/"_s + g.text(r, 1));
        return out;
    }

    bool shown(int row) const { return !g.view()->isRowHidden(row - 1); }

    void scrollToTheEnd() { scrollToTheEndOf(g); }

    db::Connection c;
    Grid g;
};

TEST_F(OutlineGrid, ReadsEveryGroupWholeOnceWithItsSummaryLineForwardAndBackward)
{
    const std::vector<QString> all = outline();
    int summaries = 0;
    for (int r = 1; r < g.rows(); ++r)
        summaries += g.isSummaryRow(r) ? 1 : 0;
    EXPECT_EQ(summaries, grid::OutlinePages::groupsFor(grid::GridModel::FirstScreenRows)) << "the first screen: a screen of groups";
    EXPECT_LT(g.rows() - 1, int(all.size()));
    QSignalSpy counted(&g, &Grid::listCounted);
    if (g.listCount() < 0) {
        ASSERT_TRUE(counted.wait(10000));
    }
    EXPECT_EQ(g.listCount(), int(all.size())) << "counted with the summary lines";

    scrollToTheEnd();
    EXPECT_EQ(held(), all) << "no line repeated or skipped going down";

    QTest::keyClick(g.view(), Qt::Key_Home, Qt::ControlModifier);
    g.setCurrentCell(1, 0);
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(g.isSummaryRow(1)) << "the last screen starts with a group";
    for (int i = 0; i < 5 && held().size() < all.size(); ++i) {
        g.view()->scrollToTop();
        QApplication::processEvents();
    }
    EXPECT_EQ(held(), all) << "no line repeated or skipped going up";
    for (int r = 1; r < g.rows(); ++r)
        ASSERT_EQ(shown(r), g.isSummaryRow(r)) << "row " << r << ": every group folded";
}

// Every line at once (Select All, the clipboard), read through the joins
// that hold every bolt, after the first screen and after Ctrl+End alike.
TEST_F(OutlineGrid, TakesEveryLineAtOnceThroughTheWholeListsJoins)
{
    const std::vector<QString> all = outline();
    for (const QString& wholeFrom : {QString(), u"Bolt LEFT JOIN Cut ON Cut.Bolt = Bolt.ID"_s}) {
        g.setRows(1);
        g.setPageSource(source(wholeFrom));
        ASSERT_LT(g.rows() - 1, int(all.size()));
        g.takeAllRows();
        EXPECT_EQ(held(), all) << "after the first screen, whole list joins: " << wholeFrom.toStdString();

        g.setRows(1);
        g.setPageSource(source(wholeFrom));
        QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
        g.takeAllRows();
        EXPECT_EQ(held(), all) << "after Ctrl+End, whole list joins: " << wholeFrom.toStdString();
    }
}

// A group unfolded stays open as the next page comes, which arrives folded;
// so do the groups read above after Ctrl+End.
TEST_F(OutlineGrid, FoldingHoldsAcrossAPageBoundary)
{
    int lastSummary = g.rows() - 1;
    while (!g.isSummaryRow(lastSummary))
        --lastSummary;
    g.setGroupCollapsed(lastSummary, false);
    const int firstPage = g.rows();
    g.view()->scrollToBottom();
    QApplication::processEvents();
    ASSERT_GT(g.rows(), firstPage) << "the next page read";
    for (int r = lastSummary + 1; r < firstPage; ++r)
        EXPECT_TRUE(shown(r)) << "row " << r << " of the open group";
    ASSERT_TRUE(g.isSummaryRow(firstPage));
    for (int r = firstPage; r < g.rows(); ++r)
        ASSERT_EQ(shown(r), g.isSummaryRow(r)) << "row " << r << " of the next page";

    g.setCurrentCell(1, 0);
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    g.setGroupCollapsed(1, false);
    const int lastPage = g.rows();
    g.view()->scrollToTop();
    QApplication::processEvents();
    const int above = g.rows() - lastPage;
    ASSERT_GT(above, 0) << "the page above read";
    for (int r = 1; r <= above; ++r)
        ASSERT_EQ(shown(r), g.isSummaryRow(r)) << "row " << r << " read above";
    const int opened = above + 1;
    ASSERT_TRUE(g.isSummaryRow(opened));
    for (int r = opened + 1; r < g.rows() && !g.isSummaryRow(r); ++r)
        EXPECT_TRUE(shown(r)) << "row " << r << " of the group opened before";
}

} // namespace
