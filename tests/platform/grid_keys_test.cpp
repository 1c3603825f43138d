// The keys that take the clerk into and out of a grid: Tab walks the cells
// of a grid typed into and goes on out of it at its last cell (Shift+Tab at
// its first), Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell, also one
// being typed into, and a list only read is left by Tab at once.
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// A window as the screens have them, in the workspace: a box, the grid, a box.
class frmLines : public ui::Form {
    Q_OBJECT
public:
    frmLines()
    {
        setObjectName(u"frmLines"_s);
        txtBefore = new QLineEdit(this);
        txtBefore->setObjectName(u"txtBefore"_s);
        vsfgLines = new grid::Grid(this);
        vsfgLines->setObjectName(u"vsfgLines"_s);
        txtAfter = new QLineEdit(this);
        txtAfter->setObjectName(u"txtAfter"_s);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{txtBefore, vsfgLines, txtAfter})
            layout->addWidget(w);
        vsfgLines->setCols(3);
        vsfgLines->addRow(u"Item\tQty\tNote"_s);
        vsfgLines->addRow(u"Bolt\t4\t"_s);
        vsfgLines->addRow(u"Crêpe\t6\t"_s);
        vsfgLines->setEditable(true);
    }
    QLineEdit* txtBefore = nullptr;
    grid::Grid* vsfgLines = nullptr;
    QLineEdit* txtAfter = nullptr;
};

// Another window open beside it.
class frmBeside : public ui::Form {
    Q_OBJECT
public:
    frmBeside() { setObjectName(u"frmBeside"_s); }
};

class GridKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = ui::Workspace::open<frmLines>().first;
        vsfgLines = form->vsfgLines;
        // A second window in the workspace: Ctrl+Tab is not the workspace's
        // key for going to it while the keyboard is in a grid.
        ui::Workspace::open<frmBeside>();
        ui::Workspace::toFront(form);
    }

    static QString focused()
    {
        QApplication::processEvents();
        const QWidget* w = QApplication::focusWidget();
        while (w && (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s)))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void inCell(int row, int col)
    {
        vsfgLines->setCurrentCell(row, col);
        vsfgLines->view()->setFocus();
        ASSERT_EQ(focused(), u"vsfgLines"_s);
    }

    ScriptedMessages messages;
    TestWorkspace workspace;
    frmLines* form = nullptr;
    grid::Grid* vsfgLines = nullptr;
};

TEST_F(GridKeysTest, TabWalksTheCellsAndGoesOnAtEitherEnd)
{
    inCell(1, 0);
    for (int step = 1; step < 6; ++step) {
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), u"vsfgLines"_s) << step;
    }
    EXPECT_EQ(vsfgLines->row(), 2);
    EXPECT_EQ(vsfgLines->col(), 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), u"txtAfter"_s) << "the last cell goes on, not round to the first";

    inCell(1, 1);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), u"vsfgLines"_s);
    EXPECT_EQ(vsfgLines->col(), 0);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), u"txtBefore"_s) << "the first cell goes back, not round to the last";

    // A hidden last column is no cell to stop in.
    vsfgLines->setColHidden(2, true);
    inCell(2, 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), u"txtAfter"_s);
}

TEST_F(GridKeysTest, CtrlTabLeavesFromAnyCellForwardAndBack)
{
    struct Case {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "txtAfter"},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "txtBefore"},
        {"Ctrl+Shift+Tab as Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "txtBefore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (const bool editable : {true, false}) {
            SCOPED_TRACE(editable ? "typed into" : "only read");
            vsfgLines->setEditable(editable);
            inCell(1, 1);
            key(c.key, c.modifiers);
            EXPECT_EQ(focused(), QString::fromLatin1(c.to));
        }
    }
}

TEST_F(GridKeysTest, ACellBeingTypedIntoKeepsItsTextAsTheKeysLeave)
{
    struct Case {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, col;
        const char* to;
    };
    const Case cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1, 1, "txtAfter"},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, 2, "txtBefore"},
        {"Tab in the last cell", Qt::Key_Tab, Qt::NoModifier, 2, 2, "txtAfter"},
        {"Tab in a cell before", Qt::Key_Tab, Qt::NoModifier, 1, 1, "vsfgLines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        inCell(c.row, c.col);
        QTest::keyClicks(vsfgLines->view(), u"9"_s);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the cell is being typed into";
        key(c.key, c.modifiers);
        EXPECT_EQ(focused(), QString::fromLatin1(c.to));
        EXPECT_EQ(vsfgLines->text(c.row, c.col), u"9"_s) << "what was typed is kept";
    }
}

TEST_F(GridKeysTest, TabLeavesAListOnlyReadAndAGridWithoutRowsAtOnce)
{
    vsfgLines->setEditable(false);
    inCell(1, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), u"txtAfter"_s);
    inCell(2, 2);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), u"txtBefore"_s);

    vsfgLines->setEditable(true);
    vsfgLines->setRows(1);
    vsfgLines->view()->setFocus();
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), u"txtAfter"_s);
}

} // namespace

#include "grid_keys_test.moc"
