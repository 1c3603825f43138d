// The work an editing window holds: when it counts as changed, what closing
// the window asks and what each answer does, and the program's round of
// questions before it ends or its user logs off.
#include "LateInput.h"
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/grid/Grid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// What the editors stored ("name/city") and how often one ran its unload.
QStringList g_stored;
// Both globals outlive the editors, so a test can read them once a window is deleted;
// HeldWorkForm::SetUp resets them.
int g_unloads = 0;

// An editor of a named record: the name box is its key, the city a field.
// Save stores "name/city" unless the city is "refused" (then it says so and
// stores nothing); a save-and-close editor closes after storing, another
// empties itself for the next record.
class EditorBase : public ui::Form {
    Q_OBJECT
public:
    EditorBase(const QString& name, bool closesOnSave) : m_closesOnSave(closesOnSave)
    {
        setObjectName(name);
        setWindowTitle(name + u" Entry"_s);
        auto* layout = new QVBoxLayout(this);
        // A braced list is evaluated from left to right, so the controls are created, and then
        // laid out, in the order written here.
        for (QWidget* w : std::initializer_list<QWidget*>{txtName = new QLineEdit(this), txtCity = new QLineEdit(this),
                                                          btnSave = new QPushButton(u"Save"_s, this),
                                                          btnExit = new QPushButton(u"Exit"_s, this)})
            layout->addWidget(w);
        btnExit->setObjectName(u"btnExit"_s);
        setCancelButton(btnExit);
        // The city counts when it differs from what was loaded, the name while the record is new.
        // The Save answer to the closing question goes through btnSave, so btnSave_Click decides
        // whether anything is stored.
        heldWork().hold({txtCity}).key({txtName}).saveWith(btnSave);
        ui::on(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
        ui::on(btnExit, &QPushButton::clicked, this, [this] { unload(); });
    }
    // Without this a newly opened editor would hold no document, and a name typed into it would
    // not count as a change.
    void Form_Load() override { heldWork().blank(u"the new record"_s); }
    void Form_Unload() override { ++g_unloads; }

    void btnSave_Click()
    {
        if (txtCity->text() == u"refused"_s) {
            ui::Messages::ok(u"The city is refused."_s);
            // Returns without stored() or blank(), so the work stays changed; a closing that asked
            // for this save then stops and keeps the window.
            return;
        }
        g_stored << txtName->text() + u'/' + txtCity->text();
        if (m_closesOnSave) {
            // Must come before unload(): the work then counts as unchanged, and the closing asks
            // no second question about a record just stored.
            heldWork().stored();
            unload();
            return;
        }
        txtName->clear();
        txtCity->clear();
        // Called after both boxes are emptied, since a name still in its box would make the new
        // record count as changed at once.
        heldWork().blank(u"the new record"_s);
    }
    // A stored record shown.
    void show(const QString& name, const QString& city)
    {
        txtName->setText(name);
        txtCity->setText(city);
        // Takes the boxes as they stand as the starting point, so they are filled first. Called
        // earlier, it would make the record's own name and city look like the user's changes.
        heldWork().loaded(u"record "_s + name);
    }

    QLineEdit* txtName = nullptr;
    QLineEdit* txtCity = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

private:
    bool m_closesOnSave;
};

class frmSaveAndClose : public EditorBase {
    Q_OBJECT
public:
    frmSaveAndClose() : EditorBase(u"frmSaveAndClose"_s, true) {}
};

class frmSaveAndNew : public EditorBase {
    Q_OBJECT
public:
    frmSaveAndNew() : EditorBase(u"frmSaveAndNew"_s, false) {}
};

class frmUntouched : public EditorBase {
    Q_OBJECT
public:
    frmUntouched() : EditorBase(u"frmUntouched"_s, false) {}
};

TEST(HeldWorkControls, EveryKindOfControlCountsAChangeAndNotOneUndone)
{
    QWidget page;
    // The control is null for a value the window keeps itself, which is read through a function.
    // Each undo must restore exactly what its change altered, because the grid serves two cases.
    struct Case {
        const char* kind;
        QWidget* control;
        std::function<void()> change;
        std::function<void()> undo;
    };
    auto* line = new QLineEdit(u"Dallas"_s, &page);
    auto* memo = new QPlainTextEdit(u"Fragile"_s, &page);
    auto* list = new QComboBox(&page);
    list->addItems({u"TX"_s, u"NC"_s});
    auto* typed = new QComboBox(&page);
    typed->setEditable(true);
    auto* check = new QCheckBox(&page);
    auto* option = new QRadioButton(&page);
    auto* entries = new QListWidget(&page);
    entries->addItem(u"Apple Linen"_s);
    auto* ticks = new QListWidget(&page);
    ticks->addItem(u"Order Entry"_s);
    ticks->item(0)->setFlags(ticks->item(0)->flags() | Qt::ItemIsUserCheckable);
    // A list item has no tick state until one is set, so it starts at Unchecked, the state its
    // undo goes back to.
    ticks->item(0)->setCheckState(Qt::Unchecked);
    auto* grid = new grid::Grid(&page);
    grid->setCols(2);
    grid->addRow({u"Item"_s, u"Yards"_s});
    // Rows count from 0, so this is row 1 and setText(1, 1) alters its 40 yards. A row added by a
    // case becomes row 2, the one its undo removes.
    grid->addRow({u"Apple Linen"_s, u"40"_s});
    QString picture = u"apple.jpg"_s;
    const Case cases[] = {
        {"line edit", line, [&] { line->setText(u"Austin"_s); }, [&] { line->setText(u"Dallas"_s); }},
        {"plain text", memo, [&] { memo->appendPlainText(u"!"_s); }, [&] { memo->setPlainText(u"Fragile"_s); }},
        {"pick list", list, [&] { list->setCurrentIndex(1); }, [&] { list->setCurrentIndex(0); }},
        {"typed list", typed, [&] { typed->setEditText(u"ZZ"_s); }, [&] { typed->setEditText({}); }},
        {"check box", check, [&] { check->setChecked(true); }, [&] { check->setChecked(false); }},
        {"option", option, [&] { option->setChecked(true); }, [&] { option->setChecked(false); }},
        {"list entries", entries, [&] { entries->addItem(u"Blue Twill"_s); }, [&] { delete entries->takeItem(1); }},
        {"list tick", ticks, [&] { ticks->item(0)->setCheckState(Qt::Checked); },
         [&] { ticks->item(0)->setCheckState(Qt::Unchecked); }},
        {"grid cell", grid, [&] { grid->setText(1, 1, u"35"_s); }, [&] { grid->setText(1, 1, u"40"_s); }},
        {"grid row", grid, [&] { grid->addRow({u"Blue Twill"_s, u"60"_s}); }, [&] { grid->removeRow(2); }},
        {"a value of the window's own", nullptr, [&] { picture = u"rose.jpg"_s; }, [&] { picture = u"apple.jpg"_s; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new object for every case, so nothing held for one control can affect the next.
        ui::HeldWork work;
        if (c.control)
            work.hold({c.control});
        else
            work.hold([&] { return picture; });
        // The state at this call is what changed() compares with: "Dallas" to "Austin" is a
        // change, and back to "Dallas" is none.
        work.loaded(u"record 7"_s);
        EXPECT_FALSE(work.changed());
        c.change();
        EXPECT_TRUE(work.changed());
        c.undo();
        EXPECT_FALSE(work.changed());
    }
}

TEST(HeldWorkControls, ANewRecordCountsItsTypedNameAStoredOneItsChangesOnly)
{
    QWidget page;
    auto* name = new QLineEdit(&page);
    auto* city = new QLineEdit(&page);
    ui::HeldWork work;
    work.hold({city}).key({name});
    EXPECT_FALSE(work.changed()) << "nothing is held before the window loads or empties its document";

    // A name typed that no record has: the window empties itself for it.
    name->setText(u"NEW MILLS"_s);
    // The name was typed before this call and still counts: for a new record the key is work in
    // itself, even with the city empty.
    work.blank(u"the new customer"_s);
    EXPECT_TRUE(work.changed());
    EXPECT_EQ(work.question(), u"Save the new customer?"_s);

    name->setText(u"ACME"_s);
    city->setText(u"Dallas"_s);
    // The name box is filled here as well, but a stored record's key is no work of the user's, so
    // nothing counts until the city moves from Dallas to Austin.
    work.loaded(u"customer ACME"_s);
    EXPECT_FALSE(work.changed());
    city->setText(u"Austin"_s);
    EXPECT_TRUE(work.changed());
    EXPECT_EQ(work.question(), u"Save the changes to customer ACME?"_s);

    work.stored();
    EXPECT_FALSE(work.changed());
    city->setText(u"Waco"_s);
    // Waco differs from the Austin that stored() took as its new starting point, so it is
    // discard() that makes the work count as unchanged.
    work.discard();
    EXPECT_FALSE(work.changed()) << "discarded work is let go";
    // The city box still reads Waco, which becomes the starting point; Dallas below is therefore a
    // change, although it was the first value loaded.
    work.loaded(u"customer ACME"_s);
    city->setText(u"Dallas"_s);
    EXPECT_TRUE(work.changed()) << "a document loaded again is held again";
    work.none();
    EXPECT_FALSE(work.changed());
}

class HeldWorkForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_stored.clear();
        g_unloads = 0;
    }
    // Deletes the windows closed during the test now, while the workspace and the message script
    // still exist; both are destroyed after TearDown.
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <typename F>
    F* open()
    {
        return ui::Workspace::open<F>().first;
    }
    static bool isOpen(const QPointer<EditorBase>& f)
    {
        // A closed window is deleted by a posted event. Running it here lets the QPointer turn
        // null, and a window that is unloaded but not yet deleted counts as closed too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f && !f->isUnloaded();
    }

    ScriptedMessages messages;
    TestWorkspace workspace;
};

TEST_F(HeldWorkForm, EveryWayOfClosingAsksOnceAndEachAnswerDoesWhatItSays)
{
    struct Route {
        const char* name;
        std::function<void(ui::Form*)> close;
    };
    // Four ways to the same closing: the key and the button reach unload() through the cancel
    // button, the title bar closes the MDI subwindow, and the last calls unload() directly.
    const Route routes[] = {
        {"Escape", [](ui::Form* f) { QTest::keyClick(f, Qt::Key_Escape); }},
        {"Exit", [](ui::Form* f) { f->cancelButton()->click(); }},
        {"title bar", [](ui::Form* f) { f->subWindow()->close(); }},
        {"unload", [](ui::Form* f) { f->unload(); }},
    };
    const QString question = u"Save the changes to record ACME?"_s;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        QPointer<EditorBase> f = open<frmSaveAndClose>();
        f->show(u"ACME"_s, u"Dallas"_s);
        route.close(f);
        EXPECT_FALSE(isOpen(f)) << "unchanged: closed without a word";
        // Holds for later routes as well because each round ends with messages.clear().
        EXPECT_TRUE(messages.shown().empty());

        f = open<frmSaveAndClose>();
        f->show(u"ACME"_s, u"Dallas"_s);
        f->txtCity->setText(u"Austin"_s);
        messages.answerCancel(question);
        route.close(f);
        ASSERT_TRUE(isOpen(f)) << "Cancel keeps the window";
        EXPECT_EQ(f->txtCity->text(), u"Austin"_s);
        EXPECT_EQ(messages.last().title, u"frmSaveAndClose Entry"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::SaveDiscardCancel);

        // The window kept by Cancel is used on. This closing shows two boxes, the question and
        // then the refusal that btnSave_Click shows, and their answers are queued in that order.
        f->txtCity->setText(u"refused"_s);
        messages.answerSave(question).answerOk(u"The city is refused."_s);
        route.close(f);
        ASSERT_TRUE(isOpen(f)) << "a refused save keeps the window";
        EXPECT_TRUE(g_stored.isEmpty());

        // Differs from the loaded Dallas, so the question comes again; this time the answer closes
        // the window without running its save.
        f->txtCity->setText(u"Austin"_s);
        messages.answerDiscard(question);
        route.close(f);
        EXPECT_FALSE(isOpen(f)) << "Discard closes";
        EXPECT_TRUE(g_stored.isEmpty());

        f = open<frmSaveAndClose>();
        f->show(u"ACME"_s, u"Dallas"_s);
        f->txtCity->setText(u"Austin"_s);
        messages.answerSave(question);
        const auto before = messages.shown().size();
        // Closings earlier in this round have already counted, so the count starts again to show
        // that this one runs Form_Unload once.
        g_unloads = 0;
        route.close(f);
        EXPECT_FALSE(isOpen(f)) << "Save stores and closes";
        EXPECT_EQ(g_stored, QStringList{u"ACME/Austin"_s});
        // The save calls unload() itself while the closing that asked is still under way; neither
        // a second question nor a second unload may come of that.
        EXPECT_EQ(messages.shown().size(), before + 1) << "asked once, also while its save closes it";
        EXPECT_EQ(g_unloads, 1);
        g_stored.clear();
        messages.clear();
    }
}

TEST_F(HeldWorkForm, ASaveThatLeavesTheWindowOpenClosesItWhenAskedOnClosing)
{
    QPointer<EditorBase> f = open<frmSaveAndNew>();
    f->txtName->setText(u"NEW MILLS"_s);
    messages.answerSave(u"Save the new record?"_s);
    // This editor's save empties the window but does not close it, so the closing that asked has
    // to go on by itself after the Save answer.
    f->btnExit->click();
    EXPECT_FALSE(isOpen(f));
    // The city was never typed, so nothing follows the slash.
    EXPECT_EQ(g_stored, QStringList{u"NEW MILLS/"_s});

    // Its own Save leaves it open and unchanged: closing then asks nothing.
    f = open<frmSaveAndNew>();
    f->txtName->setText(u"BOLT & CO"_s);
    f->btnSave->click();
    ASSERT_TRUE(isOpen(f));
    f->btnExit->click();
    EXPECT_FALSE(isOpen(f));
    // The one box is the first window's question; the second window stored its record through its
    // own button and closed without one.
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(HeldWorkForm, TheProgramAsksEachChangedWindowInTurnAndCancelLeavesEveryOneAsItWas)
{
    QPointer<EditorBase> first = open<frmSaveAndClose>();
    QPointer<EditorBase> second = open<frmSaveAndNew>();
    QPointer<EditorBase> untouched = open<frmUntouched>();
    first->show(u"ACME"_s, u"Dallas"_s);
    first->txtCity->setText(u"Austin"_s);
    second->txtName->setText(u"NEW MILLS"_s);
    QStringList fronts;
    const QObject watching;
    // Connected after the three windows are open, so their opening is not recorded. The context
    // object is declared after the list and destroyed before it, which ends the connection while
    // the list still exists.
    QObject::connect(workspace.area(), &QMdiArea::subWindowActivated, &watching,
                     [&](QMdiSubWindow* sub) { fronts << (sub ? sub->widget()->objectName() : QString()); });

    // Discard on the first, Cancel on the second: both stay as they were.
    messages.answerDiscard(u"Save the changes to record ACME?"_s).answerCancel(u"Save the new record?"_s);
    // The Discard given for the first window is not carried out when it is given: the Cancel that
    // follows ends the round, and the first window keeps both its text and its changed state.
    EXPECT_FALSE(ui::Workspace::settleChangedWork());
    ASSERT_TRUE(isOpen(first) && isOpen(second) && isOpen(untouched));
    EXPECT_EQ(first->txtCity->text(), u"Austin"_s);
    EXPECT_TRUE(first->heldWork().changed());
    EXPECT_TRUE(second->heldWork().changed());
    EXPECT_EQ(fronts, (QStringList{u"frmSaveAndClose"_s, u"frmSaveAndNew"_s})) << "each asked in front";

    // A refused save stops the round too.
    first->txtCity->setText(u"refused"_s);
    // The script matches on part of the question, so the name is enough here.
    messages.answerSave(u"ACME"_s).answerOk(u"The city is refused."_s);
    EXPECT_FALSE(ui::Workspace::settleChangedWork());
    ASSERT_TRUE(isOpen(first) && isOpen(second));

    // Saved and discarded: the round goes on; the discarded window closes
    // storing nothing, the unchanged one is not asked and stays.
    first->txtCity->setText(u"Austin"_s);
    messages.answerSave(u"ACME"_s).answerDiscard(u"Save the new record?"_s);
    EXPECT_TRUE(ui::Workspace::settleChangedWork());
    EXPECT_FALSE(isOpen(first));
    EXPECT_EQ(g_stored, QStringList{u"ACME/Austin"_s});
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(isOpen(untouched));
    // Two boxes from each of the three rounds: Discard and Cancel, then Save and the refusal, then
    // Save and Discard. The untouched window added none.
    EXPECT_EQ(messages.shown().size(), 6u);

    // Nothing changed any more: nothing is asked.
    EXPECT_TRUE(ui::Workspace::settleChangedWork());
    EXPECT_EQ(messages.shown().size(), 6u);
}

TEST_F(HeldWorkForm, TheQuestionIsQtsSaveDiscardCancelWithSaveTheDefaultAndEscapeCancelling)
{
    QPointer<EditorBase> f = open<frmSaveAndClose>();
    f->txtName->setText(u"NEW MILLS"_s);
    // With no handler set a real QMessageBox appears. The scripted handler is kept so that it can
    // be put back before the test ends.
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    QList<QMessageBox::StandardButtons> buttons;
    QList<QMessageBox::StandardButton> defaults;
    QStringList texts;
    QTimer answer;
    QList<QMessageBox*> seen;
    // The click on Exit does not return while the box is up, so the answer has to come from a
    // timer that fires inside the box's own event loop.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // A key given before the box's loop turned is let go: it is
            // read once and answered until it takes the answer.
            if (!seen.contains(box)) {
                seen << box;
                buttons << box->standardButtons();
                // The box gives its default as a push button; standardButton turns it into the
                // enum value compared below.
                defaults << box->standardButton(box->defaultButton());
                texts << box->text();
            }
            // Sent again at every tick until the box closes, while what the box shows is recorded
            // once, so one question gives one entry in each list.
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    answer.start(10);
    f->btnExit->click();
    answer.stop();
    ui::Messages::setHandler(scripted);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(defaults.first(), QMessageBox::Save);
    EXPECT_EQ(texts.first(), u"Save the new record?"_s);
    EXPECT_TRUE(isOpen(f)) << "Escape on the question cancels";
    EXPECT_EQ(f->txtName->text(), u"NEW MILLS"_s);
}

// Keys and clicks given before the question appeared were meant for the
// window: handed over late, once the question is up, none answers it (Enter
// would press Save, Space the button with the focus, S and D their buttons,
// the click Save); a key pressed once it is up does.
TEST_F(HeldWorkForm, InputGivenBeforeTheQuestionAppearedAnswersNothing)
{
    QPointer<EditorBase> f = open<frmSaveAndClose>();
    f->show(u"ACME"_s, u"Dallas"_s);
    f->txtCity->setText(u"Austin"_s);
    // Taken before Exit brings up the question, so the keys and the click stamped with it below
    // are older than the box.
    const quint32 typed = windowSystemNow(f->window()->windowHandle());
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    // The first function runs with the box up and hands over the late input; the second presses
    // Escape with no old time, the one input that may answer.
    AtTheNextBox clerk(
        [&](QMessageBox* box) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_S, Qt::Key_D})
                sendKey(box->windowHandle(), key, typed);
            sendClick(box->button(QMessageBox::Save), typed);
        },
        [](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); });
    // Returns when the question has been answered, so the clerk must be set up before this click.
    f->btnExit->click();
    ui::Messages::setHandler(scripted);
    // Tells a box still up after the late input from one that input had closed. Checking the kept
    // window alone would not show which key answered.
    EXPECT_TRUE(clerk.upWhenAnswered) << "input given before the question answered it";
    EXPECT_TRUE(clerk.answeredByClerk) << "a key pressed once it was up answers it";
    EXPECT_TRUE(g_stored.isEmpty()) << "nothing saved";
    ASSERT_TRUE(isOpen(f)) << "Cancel keeps the window";
    EXPECT_EQ(f->txtCity->text(), u"Austin"_s);
}

} // namespace

#include "held_work_test.moc"
