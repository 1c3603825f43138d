// What the user asks of a whole long list (Select All, Ctrl+Shift+End, the
// printout, the whole grid's text) reads it a step at a time under a
// progress dialog with a Cancel button. Cancelled, the grid holds what it
// held, selected as it was, nothing printed or copied, and reading on later
// still brings every row once; completed, every row is there.
#include "CapturedPrints.h"
#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

// Watches for the progress dialog while the work runs and, when asked,
// presses its Cancel button at the first sight of it.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(bool cancel) : m_cancel(cancel)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            shown = true;
            if (m_cancel && !pressed) {
                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == u"Cancel"_s) {
                        b->click();
                        pressed = true;
                    }
            }
        });
        m_timer.start(0);
    }
    bool shown = false;
    bool pressed = false;

private:
    bool m_cancel;
    QTimer m_timer;
};

enum class Ask { SelectAll, CtrlA, CtrlShiftEnd, Print, Copy };

struct Case {
    const char* name;
    Ask ask;
    bool fromTheEnd; // held from the middle of the list: the last screen (Ctrl+End)
    bool cancel;
};

class GridReadAll : public ::testing::Test {
protected:
    static constexpr int Count = 250;

    void SetUp() override
    {
        c.open(testing_support::blankDatabaseSettings());
        c.execDirect(u"CREATE TABLE Bolt (ID INTEGER PRIMARY KEY)"_s);
        db::exec(c, u"INSERT INTO Bolt (ID) SELECT n FROM (WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                    "SELECT n + 1 FROM s WHERE n < ?) SELECT n FROM s) r"_s,
                 {Count});
        // Steps of 20 rows make 250 a long list; the progress shows at once.
        before = Grid::setReadingAll({.stepRows = 20, .progressDelayMs = 0});
    }
    void TearDown() override { Grid::setReadingAll(before); }

    std::unique_ptr<Grid> lazyGrid()
    {
        auto g = std::make_unique<Grid>();
        g->setSelection(grid::Selection::ListBox);
        g->resize(300, 300);
        g->setCols(1);
        g->addRow(QStringList{u"ID"_s});
        g->setPageSource(std::make_shared<grid::RecordPages<int>>(
            c, db::KeysetList{db::Keyset(u"ID"_s, u"Bolt"_s, {}), {{u"ID"_s}}, {u"ID"_s}, u"ID"_s},
            [](const db::Query& q) { return q.value(0).toInt(); },
            [](const int& id) { return grid::SourceRow{{id}, {}}; }));
        g->show();
        QApplication::processEvents();
        return g;
    }

    static std::vector<int> held(const Grid& g)
    {
        std::vector<int> ids;
        for (int r = 1; r < g.rows(); ++r)
            ids.push_back(int(g.value(r, 0).integer().value_or(-1)));
        return ids;
    }

    db::Connection c;
    Grid::ReadingAll before;
};

TEST_F(GridReadAll, ShowsProgressAndCancelLeavesTheGridAsItWas)
{
    std::vector<int> every(Count);
    std::iota(every.begin(), every.end(), 1);
    const Case cases[] = {
        {"Select All", Ask::SelectAll, false, true},   {"Select All", Ask::SelectAll, false, false},
        {"Ctrl+A", Ask::CtrlA, true, true},            {"Ctrl+A", Ask::CtrlA, true, false},
        {"Ctrl+Shift+End", Ask::CtrlShiftEnd, false, true},
        {"Ctrl+Shift+End", Ask::CtrlShiftEnd, false, false},
        {"print", Ask::Print, false, true},            {"print", Ask::Print, true, true},
        {"print", Ask::Print, false, false},           {"copy", Ask::Copy, true, true},
        {"copy", Ask::Copy, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.name << (k.fromTheEnd ? " from the end" : " from the top")
                                        << (k.cancel ? ", cancelled" : ""));
        std::unique_ptr<Grid> g = lazyGrid();
        if (k.fromTheEnd)
            QTest::keyClick(g->view(), Qt::Key_End, Qt::ControlModifier);
        g->setCurrentCell(2, 0);
        g->setRowSelected(2, true);
        const std::vector<int> heldBefore = held(*g);
        const QList<int> selectedBefore = g->selectedRows();
        ASSERT_LT(int(heldBefore.size()), Count);

        testing_support::CapturedPrints prints;
        std::optional<QString> copied;
        bool printed = false;
        {
            ProgressWatch watch(k.cancel);
            switch (k.ask) {
            case Ask::SelectAll: g->selectAll(); break;
            case Ask::CtrlA: QTest::keyClick(g->view(), Qt::Key_A, Qt::ControlModifier); break;
            case Ask::CtrlShiftEnd:
                QTest::keyClick(g->view(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Ask::Print: printed = g->print({u"Bolts"_s}); break;
            case Ask::Copy: copied = g->clipText(); break;
            }
            EXPECT_TRUE(watch.shown) << "no progress shown";
            EXPECT_EQ(watch.pressed, k.cancel);
        }

        if (k.cancel) {
            EXPECT_EQ(held(*g), heldBefore);
            EXPECT_EQ(g->selectedRows(), selectedBefore) << "half-selected";
            EXPECT_FALSE(printed);
            EXPECT_TRUE(prints.jobs().empty());
            EXPECT_EQ(prints.dialogsShown(), 0);
            EXPECT_FALSE(copied.has_value());
            // The source went back to where it stood: reading on brings every row once.
            g->takeAllRows();
        } else {
            if (k.ask == Ask::SelectAll || k.ask == Ask::CtrlA) {
                EXPECT_EQ(g->selectedRows().size(), Count);
            }
            if (k.ask == Ask::CtrlShiftEnd) {
                EXPECT_EQ(g->selectionEndRow(), Count);
            }
            if (k.ask == Ask::Print) {
                EXPECT_TRUE(printed);
                EXPECT_EQ(prints.jobs().size(), 1u);
            }
            if (k.ask == Ask::Copy) {
                ASSERT_TRUE(copied.has_value());
                EXPECT_EQ(copied->count(u"\r\n"_s), Count);
            }
        }
        EXPECT_EQ(held(*g), every);
    }
}

} // namespace
