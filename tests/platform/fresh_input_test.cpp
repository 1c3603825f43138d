// A question takes no key and no click given before it appeared, however
// late the window system hands them over; a key pressed once it is up
// answers it. Real boxes and windows, on the offscreen platform, whose
// window system stamps input with Qt's own clock.
#include "LateInput.h"
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/ui/Form.h"
#include "platform/ui/FreshInput.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class FreshInput : public ::testing::Test {
protected:
    // Asks a real Yes/No box (Yes the default, Escape answers No) while the
    // clerk's keyboard does what `clerk` says.
    ui::Answer askYesNo()
    {
        ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
        const ui::Answer answer = ui::Messages::show(ui::BoxKind::YesNo, u"Print the pick ticket?"_s);
        ui::Messages::setHandler(scripted);
        return answer;
    }
    QWindow* mainWindow() const { return workspace.window()->windowHandle(); }
    static void escape(QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); }

    ScriptedMessages messages;
    TestWorkspace workspace;
};

// Each way a key or click given before the box would answer it: handed over
// once the box is on screen, eight turns of the event loop later, it answers
// nothing; the clerk's Escape, pressed once the box was up, answers No.
// Input the window system did not hand over (no time, or sent to a widget
// by the test itself) goes through.
TEST_F(FreshInput, InputGivenBeforeTheBoxAppearedAnswersNothingHoweverLateItComes)
{
    struct Case {
        const char* given;
        std::function<void(QMessageBox* box, quint32 before)> late;
        ui::Answer answer;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox* box, quint32 before) { sendKey(box->windowHandle(), Qt::Key_Return, before); },
         ui::Answer::No},
        {"Space on the button with the focus",
         [](QMessageBox* box, quint32 before) { sendKey(box->windowHandle(), Qt::Key_Space, before); },
         ui::Answer::No},
        {"Y", [](QMessageBox* box, quint32 before) { sendKey(box->windowHandle(), Qt::Key_Y, before); },
         ui::Answer::No},
        {"Alt+Y, the button's shortcut",
         [](QMessageBox* box, quint32 before) { sendKey(box->windowHandle(), Qt::Key_Y, before, Qt::AltModifier); },
         ui::Answer::No},
        {"a click on Yes", [](QMessageBox* box, quint32 before) { sendClick(box->button(QMessageBox::Yes), before); },
         ui::Answer::No},
        {"Enter held down since before, repeating once the box is up",
         [](QMessageBox* box, quint32 before) {
             QWindow* keyboard = box->windowHandle();
             sendKey(keyboard, Qt::Key_Return, before, Qt::NoModifier, Stroke::Hold);
             for (int i = 1; i <= 3; ++i)
                 sendKey(keyboard, Qt::Key_Return, before + 10'000 + 30 * i, Qt::NoModifier, Stroke::Repeat);
         },
         ui::Answer::No},
        {"Enter with no time (not through the window system)",
         [](QMessageBox* box, quint32) { sendKey(box->windowHandle(), Qt::Key_Return, 0); }, ui::Answer::Yes},
        {"a click the test sent the button itself",
         [](QMessageBox* box, quint32) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); },
         ui::Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const quint32 before = windowSystemNow(mainWindow());
        AtTheNextBox clerk([&](QMessageBox* box) { c.late(box, before); }, escape);
        EXPECT_EQ(askYesNo(), c.answer);
        EXPECT_EQ(clerk.upWhenAnswered, c.answer == ui::Answer::No);
        EXPECT_EQ(clerk.answeredByClerk, c.answer == ui::Answer::No);
    }
}

// The window system counts its milliseconds on 32 bits and starts again
// from 0 after 49.7 days: a box shown just before the count starts again
// still tells a key pressed before it from one pressed after, whichever
// side of 0 the box's own moment fell.
TEST_F(FreshInput, TheWindowSystemsCountStartingAgainAtZeroChangesNothing)
{
    const quint32 lastInput = 0xFFFFFF00u; // 256 ms before the count starts again
    qt_handleMouseEvent(mainWindow(), QPointF(5, 5), mainWindow()->mapToGlobal(QPoint(5, 5)), Qt::NoButton,
                        Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, int(lastInput));
    AtTheNextBox clerk(
        [&](QMessageBox* box) { sendKey(box->windowHandle(), Qt::Key_Return, lastInput - 100); },
        [](QMessageBox* box) { sendKey(box->windowHandle(), Qt::Key_Escape, 60'000); }); // a minute after 0
    EXPECT_EQ(askYesNo(), ui::Answer::No);
    EXPECT_TRUE(clerk.upWhenAnswered) << "the Enter given before the box answered it";
    EXPECT_TRUE(clerk.answeredByClerk) << "the Escape given after the box answered nothing";
    windowSystemNow(mainWindow()); // the window system's own count again
}

// A question with a default button that Enter presses.
class frmAsking : public ui::Form {
    Q_OBJECT
public:
    frmAsking()
    {
        setObjectName(u"frmAsking"_s);
        btnYes = new QPushButton(u"Yes"_s, this);
        btnYes->setDefault(true);
        (new QVBoxLayout(this))->addWidget(btnYes);
        connect(btnYes, &QPushButton::clicked, this, [this] { ++answers; });
        new ui::FreshInputOnly(this);
    }
    QPushButton* btnYes;
    int answers = 0;
};

// A question inside the workspace asks from the moment it shows; a window of
// its own from the moment the window system has it on screen, and takes
// nothing before, whatever time the input carries.
TEST_F(FreshInput, AQuestionAsksFromTheMomentItShowsOnScreen)
{
    const quint32 before = windowSystemNow(mainWindow());
    frmAsking* inWorkspace = ui::Workspace::open<frmAsking>().first;
    inWorkspace->btnYes->setFocus();
    sendKey(mainWindow(), Qt::Key_Return, before);
    EXPECT_EQ(inWorkspace->answers, 0) << "a key given before it showed";
    QTest::qWait(20);
    sendKey(mainWindow(), Qt::Key_Return, windowSystemNow(mainWindow()));
    EXPECT_EQ(inWorkspace->answers, 1) << "a key given once it was up";

    const quint32 later = windowSystemNow(mainWindow()) + 10'000;
    QDialog own;
    auto* yes = new QPushButton(u"Yes"_s, &own);
    yes->setDefault(true);
    int answers = 0;
    QObject::connect(yes, &QPushButton::clicked, [&] { ++answers; });
    new ui::FreshInputOnly(&own);
    own.show();
    sendKey(own.windowHandle(), Qt::Key_Return, later);
    EXPECT_EQ(answers, 0) << "shown, not yet on screen";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    sendKey(own.windowHandle(), Qt::Key_Return, later);
    EXPECT_EQ(answers, 1) << "on screen";
}

} // namespace

#include "fresh_input_test.moc"
