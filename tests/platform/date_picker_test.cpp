#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/core/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedMessages;
using testing_support::TestWorkspace;

// A window with a plain date box, one that may be empty, a text box after
// them and a default button, as the program's windows have them.
class frmDates : public ui::Form {
    Q_OBJECT
public:
    frmDates()
    {
        setObjectName(QStringLiteral("frmDates"));
        auto* layout = new QVBoxLayout(this);
        dtOrderDate = ui::datePicker(this, QStringLiteral("dtOrderDate"));
        txtETA = ui::dateTextBox(this, QStringLiteral("txtETA"), QStringLiteral("ETA"));
        txtNotes = ui::textBox(this, QStringLiteral("txtNotes"));
        btnOK = ui::button(this, QStringLiteral("btnOK"), QStringLiteral("OK"));
        btnOK->setDefault(true);
        for (QWidget* w : std::initializer_list<QWidget*>{dtOrderDate, txtETA, txtNotes, btnOK})
            layout->addWidget(w);
        connect(btnOK, &QPushButton::clicked, this, [this] { okDates << dtOrderDate->date(); });
    }
    ui::DatePicker* dtOrderDate;
    ui::DatePicker* txtETA;
    QLineEdit* txtNotes;
    QPushButton* btnOK;
    QList<QDate> okDates;
};

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        form = ui::Workspace::open<frmDates>().first;
        form->txtETA->setDate(QDate(2026, 12, 20));
    }
    void TearDown() override { core::Clock::set({}); }

    // Gives the box the focus as Tab from the field before it does.
    void tabInto(QWidget* box)
    {
        form->txtNotes->setFocus();
        QApplication::processEvents();
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
    }
    // Leaves the box with Tab and lets the leave check run.
    static void tabOut(QWidget* box)
    {
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    TestWorkspace workspace;
    ScriptedMessages messages;
    frmDates* form = nullptr;
};

TEST_F(DatePickerTest, AWholeDateTypedReplacesTheDate)
{
    struct Case {
        const char* typed;
        QDate date;
    };
    // Each was once taken in part, the month kept from the date before.
    const Case cases[] = {
        {"11/20/2026", QDate(2026, 11, 20)}, {"01/01/2026", QDate(2026, 1, 1)}, {"3/15/2026", QDate(2026, 3, 15)},
        {"3/5/26", QDate(2026, 3, 5)},       {"12/31/99", QDate(1999, 12, 31)}, {"02/29/2028", QDate(2028, 2, 29)},
    };
    ui::DatePicker* box = form->dtOrderDate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Into a box that has just received the focus from Tab …
        box->setDate(QDate(2026, 12, 14));
        tabInto(box);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->date(), c.date);
        tabOut(box);
        EXPECT_TRUE(form->txtETA->hasFocus()); // Tab leaves the box
        EXPECT_EQ(box->text(), box->shortText());
        EXPECT_EQ(box->date(), c.date);

        // … from a click, and after select-all.
        box->setDate(QDate(2026, 12, 14));
        form->txtNotes->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->date(), c.date);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("7/4/2027"));
        EXPECT_EQ(box->date(), QDate(2027, 7, 4));
        tabOut(box);
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DatePickerTest, ATextThatIsNoDateIsRefusedOnLeavingAndKept)
{
    struct Case {
        ui::DatePicker* frmDates::*box;
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {
        {&frmDates::dtOrderDate, "2/30/2026", "Order Date must be a date, such as 3/15/2026."},
        {&frmDates::dtOrderDate, "13/45/2026", "Order Date must be a date, such as 3/15/2026."},
        {&frmDates::dtOrderDate, "3/15/202", "Order Date must be a date, such as 3/15/2026."},
        {&frmDates::dtOrderDate, "", "Order Date must be a date, such as 3/15/2026."},
        {&frmDates::txtETA, "yesterday", "ETA must be a date, such as 3/15/2026."},
        {&frmDates::txtETA, "2/30/2026", "ETA must be a date, such as 3/15/2026."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::DatePicker* box = form->*c.box;
        const QDate before = box->date();
        tabInto(box);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        messages.clear();
        messages.answerOk();
        tabOut(box);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Entry"));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)); // never put back to a date

        // Enter refuses it too, and the window's default button does not act.
        messages.answerOk(QStringLiteral("must be a date"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_TRUE(form->okDates.isEmpty());
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        box->setDate(before);
    }
    // A box that may be empty takes nothing; a plain one goes on with Enter.
    tabInto(form->txtETA);
    QTest::keyClick(form->txtETA, Qt::Key_Delete);
    tabOut(form->txtETA);
    EXPECT_TRUE(form->txtETA->isNull());
    EXPECT_EQ(form->txtETA->shortText(), QString());
    tabInto(form->dtOrderDate);
    QTest::keyClicks(form->dtOrderDate, QStringLiteral("06/01/27"));
    QTest::keyClick(form->dtOrderDate, Qt::Key_Return);
    EXPECT_EQ(form->okDates, QList<QDate>{QDate(2027, 6, 1)});
    EXPECT_EQ(form->dtOrderDate->text(), QStringLiteral("6/1/2027"));
}

TEST_F(DatePickerTest, TheArrowKeysStepThePartUnderTheCursor)
{
    ui::DatePicker* box = form->dtOrderDate;
    box->setDate(QDate(2026, 1, 31));
    QSignalSpy changes(box, &ui::DatePicker::dateChanged);
    tabInto(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Up); // the month: the last day of February
    EXPECT_EQ(box->date(), QDate(2026, 2, 28));
    EXPECT_EQ(box->selectedText(), QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Down); // the year
    EXPECT_EQ(box->date(), QDate(2025, 2, 28));
    box->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_Up); // the day, into March
    EXPECT_EQ(box->date(), QDate(2025, 3, 1));
    EXPECT_EQ(changes.count(), 3);
    // Left and Right move the cursor, Tab leaves.
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_TRUE(box->hasFocus());
    tabOut(box);
    EXPECT_TRUE(form->txtETA->hasFocus());

    // An empty box steps to today.
    form->txtETA->setNull();
    QTest::keyClick(form->txtETA, Qt::Key_Up);
    EXPECT_EQ(form->txtETA->date(), QDate(2026, 12, 14));
}

TEST_F(DatePickerTest, TheCalendarChoosesWithTheKeyboard)
{
    ui::DatePicker* box = form->dtOrderDate;
    box->setDate(QDate(2026, 3, 15));
    tabInto(box);
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->isCalendarShown());
    ASSERT_NE(box->calendarWidget(), nullptr);
    EXPECT_EQ(box->calendarWidget()->selectedDate(), QDate(2026, 3, 15));
    QWidget* days = QApplication::focusWidget();
    ASSERT_TRUE(days && box->calendarWidget()->isAncestorOf(days));
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Down); // a week on
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(box->isCalendarShown());
    EXPECT_EQ(box->date(), QDate(2026, 3, 23));
    EXPECT_EQ(box->text(), QStringLiteral("3/23/2026"));
    EXPECT_TRUE(box->hasFocus());

    // Escape closes it unchanged; Alt+Down opens it too.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box->isCalendarShown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(box->isCalendarShown());
    EXPECT_EQ(box->date(), QDate(2026, 3, 23));

    // An empty box's calendar opens at today.
    form->txtETA->setNull();
    form->txtETA->setFocus();
    QTest::keyClick(form->txtETA, Qt::Key_F4);
    EXPECT_EQ(form->txtETA->calendarWidget()->selectedDate(), QDate(2026, 12, 14));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(form->txtETA->date(), QDate(2026, 12, 14));
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace

#include "date_picker_test.moc"
