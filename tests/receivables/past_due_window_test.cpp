// The past-due question as order entry and shipment entry ask it: the
// asking window disabled until its continuation comes, exactly once per
// request, yes at once when nothing of the customer is past due.
#include "LateInput.h"
#include "ReceivablesFixture.h"
#include "orders/HandOffs.h"
#include "platform/core/Clock.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmCustomerPastDue.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;

namespace {

// A window that asks, as order entry and shipment entry do.
class AskingWindow : public QWidget {
public:
    void ContinueWith(bool ok) { answers << ok; }
    QList<bool> answers;
};

class PastDueWindowTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        invoice(u"O'Hara Drapery"_s, 100, {{u"DueDate"_s, core::Clock::today().addDays(-30)}});
        invoice(u"O'Hara Drapery"_s, 40, {{u"DueDate"_s, core::Clock::today().addDays(-12)}});
        invoice(u"Bolt & Co"_s, 100, {{u"DueDate"_s, core::Clock::today().addDays(-30)}});
        addCustomer(conn(), u"Prompt Payer"_s);
        invoice(u"Prompt Payer"_s, 100, {{u"DueDate"_s, core::Clock::today().addDays(-9)}});
    }
    void ask(AskingWindow& w, const QString& customer)
    {
        orders::askPastDue(&w, customer, &AskingWindow::ContinueWith);
    }
    static frmCustomerPastDue* question() { return ui::Workspace::find<frmCustomerPastDue>(); }
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(PastDueWindowTest, NothingPastDueAnswersYesBeforeTheRequestReturns)
{
    AskingWindow w;
    for (const QString& customer : {u"Prompt Payer"_s, u"Nobody Owing"_s}) {
        ask(w, customer);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(question(), nullptr);
    }
    EXPECT_EQ(w.answers, (QList<bool>{true, true}));
}

TEST_F(PastDueWindowTest, TheAnswerComesOnceWhenTheQuestionCloses)
{
    struct Case {
        const char* how;
        std::function<void(frmCustomerPastDue*)> close;
        bool answer;
    };
    const std::vector<Case> cases = {
        {"Yes", [](frmCustomerPastDue* q) { q->btnDelete_Click(); }, true},
        {"No", [](frmCustomerPastDue* q) { q->btnCancel_Click(); }, false},
        {"the close box", [](frmCustomerPastDue* q) { q->subWindow()->close(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        AskingWindow w;
        ask(w, u"O'Hara Drapery"_s);
        frmCustomerPastDue* q = question();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->windowTitle(), u"Customer Has Invoices Past Due"_s);
        EXPECT_EQ(q->lblCustomerName->text(), u"O'Hara Drapery"_s);
        EXPECT_EQ(q->btnDelete->text(), u"Yes"_s);
        EXPECT_FALSE(w.isEnabled()) << "the caller waits, disabled";
        EXPECT_TRUE(w.answers.isEmpty());
        k.close(q);
        settle();
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.answers, QList<bool>{k.answer}) << "once, two invoices past due or not";
    }
}

TEST_F(PastDueWindowTest, ASecondRequestAnswersTheWaitingCallerNoFirst)
{
    AskingWindow orderEntry, shipmentEntry, another;
    ask(orderEntry, u"O'Hara Drapery"_s);
    ask(shipmentEntry, u"Bolt & Co"_s);
    EXPECT_EQ(orderEntry.answers, QList<bool>{false});
    EXPECT_TRUE(orderEntry.isEnabled());
    EXPECT_FALSE(shipmentEntry.isEnabled());
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->lblCustomerName->text(), u"Bolt & Co"_s);

    // A request with nothing past due takes the window over and closes it.
    ask(another, u"Prompt Payer"_s);
    settle();
    EXPECT_EQ(shipmentEntry.answers, QList<bool>{false});
    EXPECT_EQ(another.answers, QList<bool>{true});
    EXPECT_EQ(question(), nullptr);

    ask(orderEntry, u"Bolt & Co"_s);
    question()->btnDelete_Click();
    settle();
    EXPECT_EQ(orderEntry.answers, (QList<bool>{false, true}));
    EXPECT_TRUE(orderEntry.isEnabled() && shipmentEntry.isEnabled() && another.isEnabled());
}

// Enter presses Yes. One typed before the question appeared answers nothing,
// nor one typed before the open question turned to another customer: each
// was meant for the window the clerk saw then. One typed once the question
// shows the customer answers it.
TEST_F(PastDueWindowTest, AKeyTypedBeforeTheQuestionShowedItsCustomerAnswersNothing)
{
    QWindow* keyboard = workspace.window()->windowHandle();
    AskingWindow orderEntry, shipmentEntry;
    const quint32 beforeAsked = windowSystemNow(keyboard);
    ask(orderEntry, u"O'Hara Drapery"_s);
    frmCustomerPastDue* q = question();
    ASSERT_NE(q, nullptr);
    q->btnDelete->setFocus();
    sendKey(keyboard, Qt::Key_Return, beforeAsked);
    EXPECT_TRUE(orderEntry.answers.isEmpty()) << "typed before the question appeared";

    QTest::qWait(20);
    const quint32 beforeTurned = windowSystemNow(keyboard);
    ask(shipmentEntry, u"Bolt & Co"_s);
    EXPECT_EQ(orderEntry.answers, QList<bool>{false}) << "the waiting caller's no";
    sendKey(keyboard, Qt::Key_Return, beforeTurned);
    EXPECT_TRUE(shipmentEntry.answers.isEmpty()) << "typed before the question turned to Bolt & Co";

    QTest::qWait(20);
    sendKey(keyboard, Qt::Key_Return, windowSystemNow(keyboard));
    settle();
    EXPECT_EQ(shipmentEntry.answers, QList<bool>{true});
    EXPECT_EQ(question(), nullptr);
}

} // namespace
