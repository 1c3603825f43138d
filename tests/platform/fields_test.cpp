/*
 * Drives the program's input controls with simulated keys and clicks and checks what they show,
 * return and signal. Most of the focus tests follow one path: a widget gets the focus, a key or
 * click moves it on, and the event loop is then run so that the queued leave check can write to
 * the form's log, which proves what ran and in what order. Message boxes are answered by a
 * scripted handler that has to be given its answer before the step that brings the message up. The
 * remaining tests fill number, phone, date, list and grid controls directly and compare stored
 * value, shown text and signal counts, or measure laid out widgets against their longest entry.
 */
#include "FieldFit.h"
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/Workspace.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedMessages;
using testing_support::TestWorkspace;

// A form with the usual shape of a leave check: a number box that refuses
// letters with a message and takes the focus back.
class frmChecks : public ui::Form {
    Q_OBJECT
public:
    // The three widgets are children of the form, so the form deletes them and the raw pointers
    // last as long as it does. Qt's Tab order follows creation order here: yards, then notes, then
    // Save, and the tests rely on Tab in the yards box landing in the notes box.
    frmChecks()
    {
        setObjectName(QStringLiteral("frmChecks"));
        auto* layout = new QVBoxLayout(this);
        txtYards = new QLineEdit(this);
        txtYards->setObjectName(QStringLiteral("txtYards"));
        txtNotes = new QLineEdit(this);
        txtNotes->setObjectName(QStringLiteral("txtNotes"));
        btnSave = new QPushButton(QStringLiteral("Save"), this);
        btnSave->setObjectName(QStringLiteral("btnSave"));
        for (QWidget* w : {static_cast<QWidget*>(txtYards), static_cast<QWidget*>(txtNotes), static_cast<QWidget*>(btnSave)})
            layout->addWidget(w);
        // The checks are hung on through FocusChecks and not on a signal of QLineEdit, so they run
        // later from the event loop, when the focus has already moved.
        ui::FocusChecks::onLeave(txtYards, [this] { txtYards_LostFocus(); });
        ui::FocusChecks::onLeave(txtNotes, [this] { txtNotes_LostFocus(); });
        ui::FocusChecks::selectAllOnFocus({txtYards, txtNotes});
        connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    }

    // Writes to the log before it judges the text, so a refused check leaves the same "yards"
    // entry as an accepted one. A check that ran twice would therefore show as two entries,
    // whatever the box held.
    void txtYards_LostFocus()
    {
        log << QStringLiteral("yards");
        if (!format::isNumeric(txtYards->text())) {
            ui::Messages::ok(QStringLiteral("This field must be numeric."), QStringLiteral("Invalid Entry"));
            // Called after the message has been answered: the focus has already gone to another
            // control by then, and this brings it back to the refused text.
            ui::FocusChecks::focusBack(txtYards);
        }
    }
    void txtNotes_LostFocus() { log << QStringLiteral("notes"); }
    void btnSave_Click() { log << QStringLiteral("save"); }

    QLineEdit* txtYards;
    QLineEdit* txtNotes;
    QPushButton* btnSave;
    // The order in which the handlers ran. It is never cleared, so a later expectation in a test
    // lists the earlier entries too.
    QStringList log;
};

// Opens a fresh frmChecks for each test with the focus settled in the yards box and nothing
// logged. The workspace and the message script are members, so both exist before SetUp opens the
// form.
class FocusChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = ui::Workspace::open<frmChecks>().first;
        form->txtYards->setFocus();
        // The focus change has to be through before a test begins; without a focused yards box
        // there would be nothing to leave, so the assertion stops the test here.
        QApplication::processEvents();
        ASSERT_TRUE(form->txtYards->hasFocus());
    }
    TestWorkspace workspace;
    ScriptedMessages messages;
    frmChecks* form = nullptr;
};

// Checks both halves of a normal leave: the focus moves at once, the check follows when events are
// processed. The value is numeric, so no message answer is scripted.
TEST_F(FocusChecksTest, LeavingRunsTheCheckOnceAfterTheMove)
{
    form->txtYards->setText(QStringLiteral("12"));
    QTest::keyClick(form->txtYards, Qt::Key_Tab);
    EXPECT_TRUE(form->txtNotes->hasFocus());
    EXPECT_TRUE(form->log.isEmpty()); // deferred
    QApplication::processEvents();
    EXPECT_EQ(form->log, QStringList{QStringLiteral("yards")});
    // The box that receives the focus selects its whole text, also on a mouse click.
    form->txtNotes->setText(QStringLiteral("some notes"));
    // Leaves the notes box, which queues its check, and puts the focus back in the yards box for
    // the click that follows.
    QTest::mouseClick(form->txtYards, Qt::LeftButton);
    QApplication::processEvents();
    // Takes away any selection left in the box, so the selection read below can only come from the
    // click that gives it the focus.
    form->txtNotes->deselect();
    QTest::mouseClick(form->txtNotes, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->txtNotes->selectedText(), QStringLiteral("some notes"));
    // Three leaves so far: Tab out of yards, the click out of notes, the click out of yards. The
    // notes box has the focus at the end, so its second visit has added nothing.
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("yards"), QStringLiteral("notes"), QStringLiteral("yards")}));
}

// Follows a refusal through to its end: one check, one message, and the focus back in the box with
// its text selected ready for retyping.
TEST_F(FocusChecksTest, RefusalPutsTheFocusBackWithoutLooping)
{
    form->txtYards->setText(QStringLiteral("abc"));
    messages.answerOk(QStringLiteral("must be numeric"));
    QTest::keyClick(form->txtYards, Qt::Key_Tab);
    QApplication::processEvents();
    // The first round runs the queued check, which moves the focus back. The second gives anything
    // queued by that move its turn, so a loop would show up as a second log entry or message.
    QApplication::processEvents();
    EXPECT_TRUE(form->txtYards->hasFocus());
    EXPECT_EQ(form->txtYards->selectedText(), QStringLiteral("abc"));
    // The notes box was only passed through: its check did not run.
    EXPECT_EQ(form->log, QStringList{QStringLiteral("yards")});
    EXPECT_EQ(messages.shown().size(), 1u);
}

// A real box is a window of its own: it takes the focus while it is shown and
// the window system gives it back to the control that had it when it closes.
// Neither move may start a check again.
class ModalBoxStandIn : public ui::MessageHandler {
public:
    // Plays the whole life of a message box before it returns: takes the focus into a window of
    // its own, closes, and hands the focus back. All of this happens inside the leave check that
    // asked for the message, which is when a second check could be set off.
    ui::Answer show(const ui::ShownBox& box) override
    {
        shown << box.text;
        // A guarded pointer, because events are processed before it is used again: if the widget
        // were deleted meanwhile, it would turn null and the hand-back would be skipped.
        QPointer<QWidget> before = QApplication::focusWidget();
        {
            // The inner scope ends the button's life, and with it the window, before the focus is
            // given back, in the order of a box that closes.
            QPushButton ok(QStringLiteral("OK"));
            ok.setObjectName(QStringLiteral("boxOK"));
            ok.show();
            QApplication::setActiveWindow(&ok);
            ok.setFocus();
            QApplication::processEvents();
            focusedWhileShown = QApplication::focusWidget() == &ok;
        }
        if (before) {
            QApplication::setActiveWindow(before->window());
            // The reason Qt itself gives when a window becomes active again, so the box sees a
            // return from another window and not a Tab or a click.
            before->setFocus(Qt::ActiveWindowFocusReason);
        }
        // Lets the focus changes be handled while the check is still waiting for its answer.
        QApplication::processEvents();
        return ui::Answer::Ok;
    }
    QStringList shown;
    bool focusedWhileShown = false;
};

// The same refusal as in the test before, now with a handler that really moves the focus. One text
// in shown and one log entry mean that neither taking nor returning the focus counted as a leave.
TEST_F(FocusChecksTest, ABoxTakingAndGivingBackTheFocusDoesNotLoop)
{
    ModalBoxStandIn box;
    ui::MessageHandler* previous = ui::Messages::setHandler(&box);
    form->txtYards->setText(QStringLiteral("abc"));
    QTest::keyClick(form->txtYards, Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    // The handler is a local object and Messages keeps a pointer to it, so the previous handler
    // must be back before this test returns.
    ui::Messages::setHandler(previous);

    EXPECT_TRUE(box.focusedWhileShown);
    EXPECT_EQ(box.shown, QStringList{QStringLiteral("This field must be numeric.")});
    EXPECT_EQ(form->log, QStringList{QStringLiteral("yards")});
    EXPECT_TRUE(form->txtYards->hasFocus());
    EXPECT_EQ(form->txtYards->selectedText(), QStringLiteral("abc"));
}

// A click on Save leaves the yards box and asks for the button's action in one go. With "abc" in
// the box the log holds the check alone, so btnSave_Click never ran.
TEST_F(FocusChecksTest, ARefusedCheckDropsTheClickThatLeftTheBox)
{
    form->txtYards->setText(QStringLiteral("abc"));
    messages.answerOk(QStringLiteral("must be numeric"));
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form->log, QStringList{QStringLiteral("yards")});
    EXPECT_TRUE(form->txtYards->hasFocus());

    // Accepted: the check runs first, then the button acts.
    form->txtYards->setText(QStringLiteral("12"));
    QTest::mouseClick(form->btnSave, Qt::LeftButton);
    QApplication::processEvents();
    // The first "yards" is from the refused click. The second stands before "save": although a
    // leave check is normally deferred, it has run by the time the button's handler does.
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("yards"), QStringLiteral("yards"), QStringLiteral("save")}));
}

// Moves the focus to another child window of the workspace and back. The yards box holds "abc" and
// no answer is scripted, so a check run by mistake would both log and ask for a message.
TEST_F(FocusChecksTest, AnotherWindowTakingTheFocusIsNoLeave)
{
    form->txtYards->setText(QStringLiteral("abc"));
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("txtOther"));
    ui::Workspace::addChild(other);
    other->setFocus();
    QApplication::processEvents();
    // The form's window is made the current one first, then the box inside it takes the focus.
    form->subWindow()->setFocus();
    form->txtYards->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(form->log.isEmpty());
}

// A box of a field with a limit: what the field refuses is refused when the
// box is left, before the window's own check, with the field's words; the
// box keeps what was typed.
class frmLimits : public ui::Form {
    Q_OBJECT
public:
    // The freight box gets its range from the field handed to moneyBox. The form's own leave check
    // only logs, which lets a test tell whether the field's check let it through.
    frmLimits()
    {
        setObjectName(QStringLiteral("frmLimits"));
        auto* layout = new QVBoxLayout(this);
        txtFreight = ui::moneyBox(this, QStringLiteral("txtFreight"), format::fields::Freight);
        txtNotes = ui::textBox(this, QStringLiteral("txtNotes"));
        layout->addWidget(txtFreight);
        layout->addWidget(txtNotes);
        ui::FocusChecks::onLeave(txtFreight, [this] { log << QStringLiteral("freight"); });
    }
    ui::NumberBox* txtFreight;
    QLineEdit* txtNotes;
    QStringList log;
};

// Tries three figures the field refuses, then one it takes, and checks that the form's own check
// runs for the last alone.
TEST(Fields, ABoxRefusesWhatItsFieldDoesNotTakeWhenItIsLeft)
{
    TestWorkspace workspace;
    ScriptedMessages messages;
    frmLimits* form = ui::Workspace::open<frmLimits>().first;
    form->txtFreight->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->txtFreight->hasFocus());

    // Far above the range, one cent above its top of 10,000,000, and below its bottom of 0.
    for (const QString& typed : {QStringLiteral("1e308"), QStringLiteral("10000000.01"), QStringLiteral("-5")}) {
        SCOPED_TRACE(typed.toStdString());
        // The refused text is kept in the box, so it has to be selected for the next figure to
        // replace it and not be added to it.
        form->txtFreight->selectAll();
        QTest::keyClicks(form->txtFreight, typed);
        messages.answerOk(QStringLiteral("Freight must be a number from 0 to 10,000,000."));
        QTest::keyClick(form->txtFreight, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
        EXPECT_TRUE(form->txtFreight->hasFocus());
        EXPECT_EQ(form->txtFreight->text(), typed);
        EXPECT_TRUE(form->log.isEmpty()) << "the window's own check waits for a figure the field takes";
        // Two ways to read a refused box: value() throws, while acceptedOrZero() gives a zero
        // amount for callers that can't stop on an error.
        EXPECT_THROW(form->txtFreight->value(), format::RangeError);
        EXPECT_EQ(form->txtFreight->acceptedOrZero(), Money());
    }
    // One answer was scripted a round; none left over means that each of the three refusals really
    // showed its message.
    EXPECT_EQ(messages.pending(), 0);

    form->txtFreight->selectAll();
    QTest::keyClicks(form->txtFreight, QStringLiteral("250"));
    QTest::keyClick(form->txtFreight, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(form->txtNotes->hasFocus());
    EXPECT_EQ(form->log, QStringList{QStringLiteral("freight")});
    EXPECT_EQ(form->txtFreight->value(), Money::fromWhole(250));
}

// A grid column of a field refuses the same way: the cell keeps what it held
// and afterEdit hears nothing; text that is no number is left to afterEdit.
TEST(Fields, AGridColumnRefusesWhatItsFieldDoesNotTake)
{
    // Edits go through the view's model, as a cell editor's would, so the column's field judges
    // them before the grid stores anything.
    ScriptedMessages messages;
    grid::Grid g;
    g.setCols(2);
    g.addRow(QStringList{QStringLiteral("Item"), QStringLiteral("Rolls")});
    g.setColKind(1, grid::Value::Kind::Money);
    g.setColField(1, format::fields::Rolls);
    g.addCells({grid::Cell(QStringLiteral("Velvet")), grid::Cell(Money::fromWhole(3))});
    g.setEditable(true);
    QSignalSpy edited(&g, &grid::Grid::afterEdit);
    QAbstractItemModel* model = g.view()->model();
    // The model leaves out the heading row: its row 0 is the grid's row 1, which is why the same
    // cell is read below as value(1, 1).
    const QModelIndex rolls = model->index(0, 1);

    // Too large, within the range but not whole, and far too large again. setData returns false
    // for each and the cell stays at 3.
    for (const QString& typed : {QStringLiteral("99999999999"), QStringLiteral("2.5"), QStringLiteral("1e308")}) {
        SCOPED_TRACE(typed.toStdString());
        messages.answerOk(QStringLiteral("Rolls must be a whole number from -9,999 to 9,999."));
        EXPECT_FALSE(model->setData(rolls, typed, Qt::EditRole));
        EXPECT_EQ(g.value(1, 1).money(), Money::fromWhole(3));
    }
    EXPECT_EQ(edited.count(), 0);
    EXPECT_TRUE(model->setData(rolls, QStringLiteral("-4"), Qt::EditRole));
    EXPECT_EQ(g.value(1, 1).money(), Money::fromWhole(-4));
    EXPECT_TRUE(model->setData(rolls, QStringLiteral("many"), Qt::EditRole));
    // One signal for -4 and one for "many": text that is not a number passes the field's limit and
    // reaches afterEdit.
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(messages.pending(), 0);
}

// The box keeps two texts: text() is what was typed or set, shownText() what is painted. The
// format appears only while the focus is elsewhere, so the test begins by focusing the other box.
TEST(Fields, MoneyBoxShowsItsFormatOnlyWhileNotEdited)
{
    TestWorkspace workspace;
    auto* form = new ui::Form;
    auto* layout = new QVBoxLayout(form);
    auto* txtFreight = ui::NumberBox::money(form);
    auto* txtOther = new QLineEdit(form);
    layout->addWidget(txtFreight);
    layout->addWidget(txtOther);
    ui::Workspace::addChild(form);
    QSignalSpy changes(txtFreight, &QLineEdit::textChanged);
    txtOther->setFocus();
    QApplication::processEvents();

    txtFreight->setText(QStringLiteral("-1234.5"));
    // A negative amount is shown in parentheses with separators and two decimals, while text()
    // stays "-1234.5" and the amount is -123450 cents.
    EXPECT_EQ(txtFreight->shownText(), QStringLiteral("($1,234.50)"));
    EXPECT_EQ(txtFreight->text(), QStringLiteral("-1234.5"));
    EXPECT_EQ(txtFreight->amount(), Money::fromCents(-123450));
    txtFreight->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(txtFreight->shownText(), QStringLiteral("-1234.5"));
    txtOther->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 1); // showing and hiding the format is no change
    txtFreight->setText(QStringLiteral("$5,000."));
    EXPECT_EQ(txtFreight->shownText(), QStringLiteral("$5,000.00"));
    txtFreight->setText(QStringLiteral("abc"));
    // Text that is no number is shown as it stands, and an emptied box shows nothing rather than a
    // zero amount.
    EXPECT_EQ(txtFreight->shownText(), QStringLiteral("abc"));
    EXPECT_FALSE(txtFreight->number().has_value());
    txtFreight->clear();
    EXPECT_EQ(txtFreight->shownText(), QString());
    txtFreight->grab(); // paints the formatted text without trouble
}

// The mask's own brackets and dashes do not count as content: value() is empty until a digit is
// there. Ten bare digits are set into the mask and read back the same as a number already
// formatted.
TEST(Fields, PhoneBoxReadsEmptyWithoutDigits)
{
    ui::PhoneBox txtPhone;
    EXPECT_EQ(txtPhone.value(), QString());
    txtPhone.setValue(QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(txtPhone.value(), QStringLiteral("(555) 123-4567"));
    txtPhone.setValue(QStringLiteral("5551234567"));
    EXPECT_EQ(txtPhone.value(), QStringLiteral("(555) 123-4567"));
    txtPhone.setValue(QString());
    EXPECT_EQ(txtPhone.value(), QString());
    txtPhone.show();
    QApplication::setActiveWindow(&txtPhone);
    txtPhone.setFocus();
    QApplication::processEvents(); // an empty box is typed from its first place
    QTest::keyClicks(&txtPhone, QStringLiteral("55512"));
    // A number half typed is returned with its mask, an underscore in each open place, so a value
    // that is not empty may still be incomplete.
    EXPECT_EQ(txtPhone.value(), QStringLiteral("(555) 12_-____"));
}

TEST(Fields, DatePickerShortTextAndUnsetState)
{
    // Set before the picker is made, because a new picker starts at the clock's date.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    ui::DatePicker dtDate;
    EXPECT_EQ(dtDate.shortText(), QStringLiteral("3/15/2026"));
    QSignalSpy changes(&dtDate, &ui::DatePicker::dateChanged);
    EXPECT_TRUE(dtDate.setDateText(QStringLiteral("1/5/2015")));
    EXPECT_EQ(dtDate.value(), QDate(2015, 1, 5));
    // Text that is no date is refused and leaves the date alone; the change count stays at the one
    // from 1/5/2015.
    EXPECT_FALSE(dtDate.setDateText(QStringLiteral("TBA")));
    EXPECT_EQ(dtDate.shortText(), QStringLiteral("1/5/2015"));
    EXPECT_EQ(changes.count(), 1);
    dtDate.setNull(); // not nullable: no effect
    EXPECT_EQ(dtDate.value(), QDate(2015, 1, 5));

    dtDate.setNullable(true);
    // Once nullable, the picker can hold no date at all: value() is then an invalid QDate and the
    // text is empty until a date is set again.
    dtDate.setNull();
    EXPECT_TRUE(dtDate.isNull());
    EXPECT_FALSE(dtDate.value().isValid());
    EXPECT_EQ(dtDate.shortText(), QString());
    EXPECT_EQ(dtDate.text().trimmed(), QString());
    dtDate.setValue(QDate(2026, 4, 26));
    EXPECT_EQ(dtDate.shortText(), QStringLiteral("4/26/2026"));
    // The clock is shared by the whole process, so the date fixed above must not be left behind
    // for the tests that run after this one.
    core::Clock::set({});
}

// Counts chosen() after each step. Choosing counts even when the entry is already the current one,
// while filling, a failed search and clearing an unchosen list do not.
TEST(Fields, ComboClickRunsForCodeAndUserChoicesButNotForFilling)
{
    ui::ComboBox cmbTerms;
    QSignalSpy clicks(&cmbTerms, &ui::ComboBox::chosen);
    cmbTerms.addItem(QStringLiteral("Net 30"), 3);
    cmbTerms.addItem(QStringLiteral("Net 60"), 6);
    cmbTerms.addItem(QStringLiteral("COD"), 9);
    // A plain QComboBox makes its first added item current; this one stays without a choice until
    // something is chosen.
    EXPECT_EQ(cmbTerms.currentIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);

    EXPECT_TRUE(cmbTerms.choose(QStringLiteral("net 60")));
    EXPECT_EQ(cmbTerms.chosenKey(), QVariant(6));
    EXPECT_EQ(clicks.count(), 1);
    cmbTerms.chooseIndex(1); // the same entry again: still a click
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(cmbTerms.choose(QStringLiteral("Net 90")));
    EXPECT_EQ(cmbTerms.currentIndex(), 1);
    cmbTerms.setCurrentIndex(2); // plain Qt calls count too
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(cmbTerms.chooseKey(3));
    EXPECT_EQ(cmbTerms.currentText(), QStringLiteral("Net 30"));
    EXPECT_EQ(clicks.count(), 4);
    // The user picking the chosen entry again.
    cmbTerms.showPopup();
    // Entry 0 is already current, so Qt reports no index change; the signal is emitted by hand as
    // a pick in the popup would do it.
    Q_EMIT cmbTerms.activated(0);
    EXPECT_EQ(clicks.count(), 5);
    cmbTerms.hidePopup();
    cmbTerms.chooseIndex(-1);
    EXPECT_EQ(cmbTerms.currentText(), QString());
    EXPECT_EQ(clicks.count(), 6);
    cmbTerms.clear();
    EXPECT_EQ(clicks.count(), 6);
    // Adds the text when it is missing and returns its index; the second call finds it and adds
    // nothing.
    EXPECT_EQ(cmbTerms.ensureItem(QStringLiteral("Net 10")), 0);
    EXPECT_EQ(cmbTerms.ensureItem(QStringLiteral("Net 10")), 0);
    EXPECT_EQ(cmbTerms.count(), 1);
}

// Runs each set of entries through both kinds of drop-down: one that fits, one longer than the
// cap, and an empty list. The field has to show the longest entry or the cap, whichever is
// smaller; the popup has to show the entry whole even where the field cuts it off.
TEST(Fields, DropDownsShowTheirLongestEntryUpToTheCapAndTheirPopupAlways)
{
    using namespace testing_support;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ui::ComboBox* pick = ui::pickList(&window, QStringLiteral("cmbTerms"));
    ui::ComboBox* names = ui::nameBox(&window, QStringLiteral("cmbCustomer"));
    layout->addWidget(pick);
    layout->addWidget(names);
    window.show();
    const QString longName = QStringLiteral("ZUROVE CROSS REFERENCE");
    const QString tooLong = QStringLiteral("WHOLESALE FABRIC AND FURNISHING SUPPLY COMPANY OF THE NORTH");
    struct Case {
        QStringList entries;
        bool capped;
    };
    const Case cases[] = {{{QStringLiteral("COD"), longName, QStringLiteral("Net 30")}, false},
                          {{QStringLiteral("COD"), tooLong}, true},
                          {{}, false}};
    for (ui::ComboBox* box : {pick, names}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((box->objectName() + u' ' + c.entries.join(u'|')).toStdString());
            ui::fill(box, c.entries);
            // Filled after the window was laid out, as Form_Load fills its lists.
            window.resize(window.minimumSizeHint());
            // Delivers the layout requests posted by filling and resizing; the widths measured
            // below would otherwise be those of the previous case.
            QApplication::sendPostedEvents();
            const int widest = widestEntry(box);
            EXPECT_GE(shownTextRoom(box), std::min(widest, ui::fieldTextCap(box)));
            if (c.capped) {
                EXPECT_LT(shownTextRoom(box), widest);
            }
            EXPECT_GE(popupTextRoom(box), widest);
        }
    }
}

// A pick-only list pops up 20 entries high, however long it is (the style
// would otherwise run it down the whole screen).
TEST(Fields, ADropDownPopsUpTwentyEntriesHigh)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ui::ComboBox* customers = ui::pickList(&window, QStringLiteral("cmbCustomer"));
    layout->addWidget(customers);
    QStringList names;
    for (int i = 1; i <= 200; ++i)
        names << QStringLiteral("CUSTOMER %1").arg(i, 3, 10, QLatin1Char('0'));
    // The numbers are padded to three digits, so the entries run from CUSTOMER 001 to CUSTOMER
    // 200, ten times what the popup may show.
    ui::fill(customers, names);
    window.show();
    customers->showPopup();
    QApplication::processEvents();
    const QAbstractItemView* list = customers->view();
    ASSERT_TRUE(list->isVisible());
    const int rowHeight = list->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    // Height in rows, with one row of tolerance either way. The check above on rowHeight keeps the
    // division from being one by zero.
    EXPECT_NEAR(double(list->viewport()->height()) / rowHeight, 20.0, 1.0);
    customers->hidePopup();
}

// A list of thousands of entries held by a model of the screen's: its keys,
// its choice, its width and its popup's follow the model.
TEST(Fields, ALongListFromAModelIsMeasuredByItsCharacters)
{
    using namespace testing_support;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ui::ComboBox* list = ui::pickList(&window, QStringLiteral("cmbOrders"));
    layout->addWidget(list);
    QStandardItemModel entries;
    // Refills the same model with ten entries more than LongList. Entry i has the key i and the
    // text 100000 + i, except the last, which takes the given text and so decides the longest
    // width.
    auto fillWith = [&](const QString& last) {
        entries.clear();
        for (int i = 0; i < ui::ComboBox::LongList + 10; ++i) {
            auto* e = new QStandardItem(i == ui::ComboBox::LongList + 9 ? last : QString::number(100000 + i));
            e->setData(i, Qt::UserRole);
            entries.appendRow(e);
        }
    };
    fillWith(QStringLiteral("WAVY LAVA AVATAR"));
    list->setEntries(&entries);
    window.show();
    QApplication::sendPostedEvents();
    EXPECT_EQ(list->count(), ui::ComboBox::LongList + 10);
    // Key 7 sits on entry 7, whose text is 100007.
    ASSERT_TRUE(list->chooseKey(7));
    EXPECT_EQ(list->currentText(), QStringLiteral("100007"));
    const int widest = widestEntry(list);
    EXPECT_GE(list->longestEntryWidth(), widest);
    // The measured width may be larger than the drawn one, by at most two average characters, but
    // never smaller. In a font that kerns, pairs such as AV and WA draw narrower than their
    // letters added up.
    EXPECT_LE(list->longestEntryWidth(), widest + list->fontMetrics().averageCharWidth() * 2);
    EXPECT_GE(popupTextRoom(list), widest);

    // With the wide last entry gone the width has to shrink, though setEntries is not called
    // again: the list must notice the change in the model by itself.
    fillWith(QStringLiteral("W"));
    EXPECT_LT(list->longestEntryWidth(), widest) << "measured again after the model changed";
}

// Compares size hints only, so the window is never shown. The hint grows with the column's length,
// and a box given no length keeps the hint of a plain QLineEdit.
TEST(Fields, TextBoxesAreAsWideAsTheirColumnUpToTheCap)
{
    QWidget window;
    QLineEdit* zip = ui::textBox(&window, QStringLiteral("txtZip"), 10);
    QLineEdit* name = ui::textBox(&window, QStringLiteral("txtName"), 30);
    QLineEdit* footer = ui::textBox(&window, QStringLiteral("txtFooter"), 250);
    QLineEdit* memo = ui::textBox(&window, QStringLiteral("txtMemo"));
    const QLineEdit plain;
    EXPECT_LT(zip->sizeHint().width(), name->sizeHint().width());
    EXPECT_LT(name->sizeHint().width(), footer->sizeHint().width());
    // Thirty average characters fit in a box of thirty.
    EXPECT_GE(name->sizeHint().width(), ui::charsWidth(name, 30));
    // The cap limits the width alone: the footer box is sized for the cap but still takes 250
    // characters.
    EXPECT_EQ(footer->sizeHint().width(), ui::textBoxWidthFor(footer, ui::fieldTextCap(footer)));
    EXPECT_EQ(memo->sizeHint(), plain.sizeHint());
    EXPECT_EQ(footer->maxLength(), 250);
}

// Covers the two modes: ticks, which are read back as texts or keys, and extended selection, which
// is read back as rows.
TEST(Fields, ListBoxTicksSelectionAndKeys)
{
    ui::ListBox lstCategory(nullptr, ui::ListBox::Mode::Ticks);
    QSignalSpy ticks(&lstCategory, &ui::ListBox::ticked);
    lstCategory.addEntry(QStringLiteral("A"), 1);
    lstCategory.addEntry(QStringLiteral("B"), 2);
    lstCategory.addEntry(QStringLiteral("C"), 3);
    EXPECT_TRUE(lstCategory.tickedTexts().isEmpty());
    lstCategory.setTicked(2, true);
    lstCategory.setTicked(0, true);
    // Ticked as C, then A, but returned in the list's order.
    EXPECT_EQ(lstCategory.tickedTexts(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(lstCategory.tickedKeys(), (QList<QVariant>{1, 3}));
    EXPECT_EQ(ticks.count(), 2);
    lstCategory.setAllTicked(false);
    EXPECT_TRUE(lstCategory.tickedKeys().isEmpty());

    ui::ListBox lstUsers(nullptr, ui::ListBox::Mode::Extended);
    QSignalSpy clicks(&lstUsers, &ui::ListBox::chosen);
    for (const char* n : {"ann", "bob", "cy"})
        lstUsers.addEntry(QString::fromLatin1(n));
    lstUsers.setSelected(0, true);
    lstUsers.setSelected(2, true);
    EXPECT_EQ(lstUsers.selectedRows(), (QList<int>{0, 2}));
    lstUsers.setCurrentRow(1);
    // The one signal belongs to setCurrentRow; the two setSelected calls before it raised none.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(lstUsers.indexOfText(QStringLiteral("cy")), 2);
    lstUsers.removeAt(0);
    // Removing a row moves the later ones up, so bob goes from row 1 to row 0 and a row number
    // held from before is out of date.
    EXPECT_EQ(lstUsers.text(0), QStringLiteral("bob"));
}

} // namespace

#include "fields_test.moc"
