/*
 * Opens small forms in an 800 by 600 test workspace and checks how they load, take their size and
 * place, answer keys and unload. The forms count their loads and unloads in two globals, which the
 * fixture clears before each test. Workspace::open runs the constructor first and Form_Load
 * afterwards, so sizes set at the two moments can be told apart. Unloading only schedules the
 * deletion, so tests that look at what is left, or open the same form type again, first send the
 * deferred-delete events by hand.
 */
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testing_support::TestWorkspace;

// Kept outside the form because a form is deleted after it unloads, and a member counter could no
// longer be read by then.
int g_loads = 0;
int g_unloads = 0;

class frmSample : public ui::Form {
    Q_OBJECT
public:
    frmSample()
    {
        setObjectName(QStringLiteral("frmSample"));
        setWindowTitle(QStringLiteral("Sample"));
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName(QStringLiteral("txtName"));
        btnSave = new QPushButton(QStringLiteral("Save"), this);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        btnSave->setDefault(true);
        btnExit = new QPushButton(QStringLiteral("Exit"), this);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        // This one is a QLineEdit like txtName although its name says label, so a test that spares
        // labels can only tell the two apart by object name.
        auto* label = new QLineEdit(this);
        label->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(txtName);
        layout->addWidget(btnSave);
        layout->addWidget(btnExit);
        layout->addWidget(label);
        // Escape goes through this button's click, so it ends in unload() by way of btnExit_Click.
        setCancelButton(btnExit);
        ui::on(btnSave, &QPushButton::clicked, this, &frmSample::btnSave_Click);
        ui::on(btnExit, &QPushButton::clicked, this, &frmSample::btnExit_Click);
    }
    void Form_Load() override
    {
        ++g_loads;
        // Twips are 1440 to the inch: at 96 dots per inch, 15 to the pixel, this is 400 by 200
        // pixels and fits the test workspace.
        setSizeTwips(6000, 3000);
        placeTopLeft();
    }
    void Form_Unload() override { ++g_unloads; }
    void btnSave_Click() { ++saves; }
    void btnExit_Click() { unload(); }

    QLineEdit* txtName;
    QPushButton* btnSave;
    QPushButton* btnExit;
    int saves = 0;
};

// A screen whose layout needs `fieldChars` characters of width, given a
// design size in pixels before it opens and a size in twips in Form_Load.
class frmDesign : public ui::Form {
    Q_OBJECT
public:
    // A default QSize is invalid, and that is how a case says "no size given" for either argument.
    frmDesign(int fieldChars, QSize designPixels, QSize loadTwips) : m_load(loadTwips)
    {
        setObjectName(QStringLiteral("frmDesign"));
        // With no characters asked for there is no layout at all, so the form's size can come only
        // from designPixels.
        if (fieldChars > 0)
            (new QVBoxLayout(this))->addWidget(ui::textBox(this, QStringLiteral("txtName"), fieldChars));
        if (designPixels.isValid())
            resize(designPixels);
    }
    void Form_Load() override
    {
        if (m_load.isValid())
            setSizeTwips(m_load.width(), m_load.height());
        // Starting 200 pixels in at 96 dots per inch, a window 600 pixels wide plus its frame
        // would pass the right edge of an 800 pixel workspace. This makes the pull back inside it
        // testable.
        moveTwips(3000, 0);
    }

private:
    // Held from construction until Form_Load, which takes no arguments.
    QSize m_load;
};

class FormTest : public ::testing::Test {
protected:
    // The workspace is new for each test, but the globals outlive it and would carry counts over.
    void SetUp() override { g_loads = g_unloads = 0; }
    TestWorkspace workspace{QSize(800, 600)};
};

TEST_F(FormTest, OneInstanceLoadsOnceAndEscapeUnloadsIt)
{
    auto [form, created] = ui::Workspace::open<frmSample>();
    ASSERT_TRUE(created);
    // The second open hands back the living form and reports that it created nothing, so Form_Load
    // must not run again.
    auto [again, createdAgain] = ui::Workspace::open<frmSample>();
    EXPECT_FALSE(createdAgain);
    EXPECT_EQ(again, form);
    EXPECT_EQ(g_loads, 1);
    ASSERT_NE(form->subWindow(), nullptr);
    EXPECT_TRUE(form->subWindow()->isVisible());
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    EXPECT_EQ(form->widthTwips(), 6000);

    // Enter in the text box presses the default button; Escape the cancel button.
    form->txtName->setFocus();
    QTest::keyClick(form->txtName, Qt::Key_Return);
    EXPECT_EQ(form->saves, 1);
    // A QPointer turns null when its object is destroyed. After the events below are sent, form
    // itself dangles and only this pointer may be read.
    QPointer<frmSample> alive(form);
    QTest::keyClick(form->txtName, Qt::Key_Escape);
    EXPECT_EQ(g_unloads, 1);
    // Deferred deletions wait for an event loop, which the test does not run, so they are sent
    // here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(workspace.area()->subWindowList().isEmpty());
    EXPECT_EQ(ui::Workspace::find<frmSample>(), nullptr);
}

TEST_F(FormTest, CloseBoxAndWorkspaceCloseRunUnloadOnce)
{
    auto* form = ui::Workspace::open<frmSample>().first;
    form->subWindow()->close();
    // Checked before the deferred deletion is sent, so the unload has to happen during close()
    // itself.
    EXPECT_EQ(g_unloads, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(workspace.area()->subWindowList().isEmpty());

    ui::Workspace::open<frmSample>();
    ui::Workspace::closeAll();
    // The counter runs on through the test: one unload for each form opened so far.
    EXPECT_EQ(g_unloads, 2);
    // reject() (what a plain dialog does on Escape) also unloads instead of hiding.
    auto* third = ui::Workspace::open<frmSample>().first;
    third->reject();
    EXPECT_EQ(g_unloads, 3);
}

TEST_F(FormTest, PlacementRulesInTwips)
{
    // The rules read the main window's outer size (its frame included).
    const QSize main = ui::Workspace::mainSizeTwips();
    EXPECT_NEAR(main.width(), ui::Workspace::toTwips(workspace.window()->frameGeometry().width()), 1);
    auto* form = ui::Workspace::open<frmSample>().first;
    form->setSizeTwips(4000, 2000);
    form->centreOverMain();
    // One pixel in twips plus one for truncation, as positions land on whole pixels: at 96 dots
    // per inch, 15 + 1 = 16.
    const int tolerance = int(1440 / ui::Workspace::dotsPerInch()) + 1;
    // 600 twips come off the main height before halving, then half the form's 2000. A main window
    // 9600 high gives 4500 - 1000 = 3500. The width has no such allowance.
    EXPECT_NEAR(ui::Workspace::toTwips(form->subWindow()->y()), (main.height() - 600) / 2 - 1000, tolerance);
    EXPECT_NEAR(ui::Workspace::toTwips(form->subWindow()->x()), main.width() / 2 - 2000, tolerance);

    form->placeNavigator(9000);
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    EXPECT_NEAR(form->heightTwips(), main.height() * 9 / 10, tolerance);
    EXPECT_NEAR(form->widthTwips(), 9000, tolerance);
}

TEST_F(FormTest, AWindowOpensAtLeastAtItsDesignSizeWithinTheWorkspace)
{
    const QSize room = ui::Workspace::roomPixels();
    struct Case {
        const char* what;
        int fieldChars;
        QSize designPixels, loadTwips;
    };
    const Case cases[] = {
        {"a layout wider than the size Form_Load gives", 40, {}, {1500, 900}},
        {"no layout, sized before it opens", 0, {500, 300}, {}},
        {"larger than the workspace", 0, {2000, 1500}, {}},
        {"Form_Load's size larger than the layout's", 10, {}, {9000, 6000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = ui::Workspace::open<frmDesign>(c.fieldChars, c.designPixels, c.loadTwips).first;
        QMdiSubWindow* sub = form->subWindow();
        ASSERT_NE(sub, nullptr);
        const QSize size = sub->size();
        // The wanted size is capped by the room, so the oversized case asks only for the room
        // itself.
        EXPECT_GE(size.width(), std::min(sub->sizeHint().width(), room.width()));
        EXPECT_GE(size.height(), std::min(sub->sizeHint().height(), room.height()));
        // Design sizes describe the form while the room limits the outer window, so the frame is
        // taken off the room before comparing.
        const QSize frame = size - form->size();
        if (c.designPixels.isValid()) {
            EXPECT_GE(form->width(), std::min(c.designPixels.width(), room.width() - frame.width()));
            EXPECT_GE(form->height(), std::min(c.designPixels.height(), room.height() - frame.height()));
        }
        if (c.loadTwips.isValid()) {
            // The 20 twips of slack cover rounding to whole pixels, 15 twips each at 96 dots per
            // inch.
            EXPECT_GE(form->widthTwips(), std::min(c.loadTwips.width(), ui::Workspace::toTwips(room.width())) - 20);
        }
        // Inside the workspace, moved back from its right edge where needed.
        EXPECT_LE(sub->geometry().right(), room.width() - 1);
        EXPECT_LE(sub->geometry().bottom(), room.height() - 1);
        // The form must be gone before the next round, or open would return it again and ignore
        // that case's sizes.
        form->unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormTest, AWindowCanCoverMostOfTheWorkspace)
{
    auto* form = ui::Workspace::open<frmDesign>(0, QSize(100, 100), QSize()).first;
    form->placeOverWorkspace(0.9);
    const QSize room = ui::Workspace::roomPixels();
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    EXPECT_NEAR(form->subWindow()->width(), room.width() * 0.9, 1);
    EXPECT_NEAR(form->subWindow()->height(), room.height() * 0.9, 1);
}

TEST_F(FormTest, DisablingControlsKeepsLabelsAndFrames)
{
    auto* form = ui::Workspace::open<frmSample>().first;
    form->setControlsEnabled(false, {QStringLiteral("Label"), QStringLiteral("Frame")});
    EXPECT_FALSE(form->txtName->isEnabled());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("Label1"))->isEnabled());
    // Escape with a disabled cancel button does nothing.
    QTest::keyClick(form, Qt::Key_Escape);
    // The form is still loaded, since its only way out by key was the disabled button.
    EXPECT_EQ(g_unloads, 0);
}

} // namespace

#include "form_test.moc"
