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
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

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

    // Scrolls down as the user does until the view reads nothing more.
    void scrollToTheEnd()
    {
        for (int before = -1; before != g.rows();) {
            before = g.rows();
            g.view()->scrollToBottom();
            QApplication::processEvents();
        }
    }

    db::Connection c;
    std::vector<Bolt> bolts;
    Grid g;
    int shown = 0;
    std::vector<int> pages;
};

TEST_P(KeysetGrid, ReadsEveryRowOnceInTheListOrderAScreenAtATime)
{
    EXPECT_EQ(g.rows(), 1 + grid::GridModel::PageRows) << "the first screen alone";
    EXPECT_EQ(shown, grid::GridModel::PageRows) << "rows made only for the rows read";
    scrollToTheEnd();
    EXPECT_EQ(held(), ownOrder()) << "no row repeated or skipped";
    EXPECT_EQ(pages, (std::vector<int>{100, 100, 50})) << "each screen completed once";
}

TEST_P(KeysetGrid, TheCountComesJustAfterTheFirstScreen)
{
    QSignalSpy counted(&g, &Grid::listCounted);
    EXPECT_EQ(g.listCount(), -1);
    QApplication::processEvents();
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().front().toInt(), Count - 7);
    EXPECT_EQ(g.listCount(), Count - 7);
    EXPECT_EQ(g.pendingRows(), Count - 7 - grid::GridModel::PageRows);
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
