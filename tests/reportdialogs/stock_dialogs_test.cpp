// The dialogs of the stock reports: the ticked locations and the flags,
// the week counts of the status report, and the customer cross-reference.
#include "ReportDialogsFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "reportdialogs/StockDialogs.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

// Notes whether the wait cursor showed with each box, then lets the
// scripted messages answer it.
class CursorAtBoxes : public ui::MessageHandler {
public:
    // Installing the handler returns the one it replaces, which is kept for the destructor. The
    // members are set in the order they are declared, so m_answers is ready before this object can
    // receive a box.
    explicit CursorAtBoxes(ui::MessageHandler* answers) : m_answers(answers), m_previous(ui::Messages::setHandler(this)) {}
    // Puts the earlier handler back, so the boxes of later code do not go to an object that no
    // longer exists. Several such handlers must end in the reverse order of their making.
    ~CursorAtBoxes() override { ui::Messages::setHandler(m_previous); }
    ui::Answer show(const ui::ShownBox& box) override
    {
        const QCursor* pointer = QApplication::overrideCursor();
        // Qt gives null when no override cursor is set, so the pointer is tested before its shape
        // is read. The cursor is noted before the answer is asked for, while the box counts as
        // showing.
        waitCursor << (pointer && pointer->shape() == Qt::WaitCursor);
        return m_answers->show(box);
    }
    // One entry for each box, in the order shown, true where the wait cursor was up.
    QList<bool> waitCursor;

private:
    // Not owned: the handler passed in must outlive this object.
    ui::MessageHandler* m_answers;
    ui::MessageHandler* m_previous;
};

using StockDialogs = ReportDialogTest;

TEST_F(StockDialogs, TheAvailabilityDialogsPassTheTickedLocationsInListOrderAndTheirFlags)
{
    RecordedReports reports;
    auto* now = qobject_cast<frmAvailableInventoryReport*>(choose(u"AvailableInventory"_s));
    EXPECT_EQ(now->lstLocation->count(), 2) << "the active locations";
    // It runs as it opens: on the first location for a user without a
    // default location of its own.
    EXPECT_EQ(now->lstLocation->tickedTexts(), QStringList{u"Annex"_s});
    // Clears the location that was ticked at opening, since otherwise the message for an empty
    // choice could not be reached.
    now->lstLocation->setAllTicked(false);
    messages.answerOk();
    now->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"You must select a location."_s);
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_FALSE(now->isUnloaded());

    now->lstLocation->setAllTicked(true);
    now->optCat->setChecked(true);
    now->chkAvail->setChecked(true);
    now->chkActiveOnly->setChecked(true);
    now->btnOK_Click();

    // Set between the two dialogs, so only the second starts with the user's own location. The
    // first had already fallen back to Annex.
    shell::AppState.DefaultLocationName = u"VQP - MS"_s;
    auto* asOf = qobject_cast<frmAvailableInventoryAsOfReport*>(choose(u"mnuAvailableInventoryAsOf"_s));
    EXPECT_EQ(asOf->dtDate->value(), today());
    EXPECT_EQ(asOf->lstLocation->tickedTexts(), QStringList{u"VQP - MS"_s}) << "the user's own location";
    asOf->dtDate->setValue(QDate(2025, 12, 31));
    asOf->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 2);
    // The three flags of this call are the opposite of those in the next, where the options are
    // left as opened. Each flag is thus seen both true and false, and one that is fixed would
    // fail.
    EXPECT_EQ(reports.calls[0].args, (QStringList{u"[Annex|VQP - MS]"_s, u"true"_s, u"false"_s, u"true"_s}));
    // The same arguments as the first report takes, with the chosen date added at the end.
    EXPECT_EQ(reports.calls[1].args,
              (QStringList{u"[VQP - MS]"_s, u"false"_s, u"true"_s, u"false"_s, u"12/31/2025"_s}));
}

TEST_F(StockDialogs, TheStatusReportWantsALocationAndFourNumbersAfterItsPermission)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmInventoryAndOrderStatusReport*>(choose(u"InvOrdStatusReport"_s));
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s) << "the first location, for a user without one";
    // Leaves the dialog without a location before the permission is withdrawn, so the first
    // refusal also shows which check has precedence.
    f->cmbLocation->chooseIndex(-1);
    EXPECT_EQ(f->cmbVendor->currentText(), u"***All Vendors***"_s);

    signInWithout(QString::fromLatin1(perm::InventoryAndOrderStatusReport));
    messages.answerOk(u"You do not have permission to run this report."_s);
    f->btnOK_Click();
    signIn(everyPermission());

    const QString weeksMessage = u"You must select a location and enter a quantity for all three weeks."_s;
    messages.answerOk(weeksMessage);
    f->btnOK_Click(); // no location
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    // An empty box, letters and a lone space each count as no quantity. Every box gets its old
    // text back after its round, so only one is wrong at a time.
    for (auto [box, typed] : {std::pair{f->txtReorder, u""_s}, std::pair{f->txtAverage2, u"abc"_s},
                              std::pair{f->txtAverage1, u" "_s}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        box->setText(typed);
        messages.answerOk(weeksMessage);
        f->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        box->setText(before);
    }
    EXPECT_TRUE(reports.calls.isEmpty());

    // A count of weeks reaching before the calendar's first year, or beyond
    // what the report's days hold, is refused naming its box.
    const struct {
        QLineEdit* box;
        QString typed, said;
    } beyond[] = {
        {f->txtAverage1, u"106000"_s, u"Average 1 Weeks must be a number from 0 to 5,200."_s},
        {f->txtAverage2, u"99999999999999"_s, u"Average 2 Weeks must be a number from 0 to 5,200."_s},
        {f->txtAverage3, u"-1"_s, u"Average 3 Weeks must be a number from 0 to 5,200."_s},
        {f->txtReorder, u"2e18"_s, u"ReOrder Weeks must be a number from 0 to 5,200."_s},
        {f->txtReorder, u"5200.5"_s, u"ReOrder Weeks must be a number from 0 to 5,200."_s},
    };
    for (const auto& k : beyond) {
        SCOPED_TRACE(k.typed.toStdString());
        const QString before = k.box->text();
        k.box->setText(k.typed);
        messages.answerOk(k.said);
        f->btnOK_Click();
        // The scripted answer has been used up, so the message naming this box was really shown.
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
        EXPECT_FALSE(f->isUnloaded());
        k.box->setText(before);
    }
    EXPECT_TRUE(reports.calls.isEmpty());

    // The upper limit itself is accepted, and so is a fraction in the next box. Together with the
    // refused 5200.5 this fixes the range as inclusive at 5200.
    f->txtAverage1->setText(u"5200"_s);
    f->txtAverage3->setText(u"2.5"_s);
    f->chkZero->setChecked(true);
    ASSERT_TRUE(f->cmbVendor->choose(u"Mill One"_s));
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    // The numbers go as plain text, without a thousands comma. The two 8s come from the boxes the
    // test did not change, which were put back to their opening values after each refusal.
    EXPECT_EQ(reports.calls[0].args.mid(0, 9), (QStringList{u"Annex"_s, u"5200"_s, u"8"_s, u"2.5"_s, u"true"_s, u"8"_s,
                                                         u"Mill One"_s, u"false"_s, u"false"_s}));
}

TEST_F(StockDialogs, TheReorderReportWantsALocation)
{
    RecordedReports reports;
    shell::AppState.DefaultLocationName = u"VQP - MS"_s;
    auto* f = qobject_cast<frmReorderReport*>(choose(u"ReorderReport"_s));
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s) << "the user's own location";
    // Takes away the default chosen at opening. The user's own location is only a starting value
    // and does not stand in for a missing choice at OK.
    f->cmbLocation->chooseIndex(-1);
    messages.answerOk(u"You must select a location."_s);
    f->btnOK_Click();
    EXPECT_TRUE(reports.calls.isEmpty());
    EXPECT_FALSE(f->isUnloaded());
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    f->btnOK_Click();
    EXPECT_EQ(reports.calls.value(0).args, QStringList{u"Annex"_s});
}

TEST_F(StockDialogs, TheCrossReferenceStaysOpenAsksForACustomerUnderTheHourglassAndStartsAtTheStockLocation)
{
    RecordedReports reports;
    // Placed in front of the fixture's messages, to which it passes each box on, so the scripted
    // answers work as usual. It must be there before the first click.
    CursorAtBoxes cursor(&messages);
    auto* f = qobject_cast<frmAvailInvByCustomer*>(choose(u"mnuAvailInvByCrossRef"_s));
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    // Chosen although the test sets no default location. The other stock dialogs fall back to
    // Annex in that case, so this one has a starting rule of its own.
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s);
    EXPECT_GE(f->cmbCustomer->findText(u"Gone Fabrics"_s), 0) << "inactive customers are offered";

    signInWithout(QString::fromLatin1(perm::AvailableInventoryReport));
    messages.answerOk(u"You do not have permission to run this report."_s);
    f->btnOK_Click();
    signIn(everyPermission());
    messages.answerOk();
    f->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"You must select a Customer and Location."_s);
    EXPECT_EQ(messages.last().title, u"Information Required"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    // Two boxes in order: the permission is refused before the wait cursor is set, and the missing
    // customer is reported after it. Moving either check across that step would change one of the
    // values.
    EXPECT_EQ(cursor.waitCursor, (QList<bool>{false, true})) << "the refusal without, the message under the hourglass";
    // The click ended early with the cursor already set, so that way out must restore it as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(f->cmbCustomer->choose(u"Acme Mills"_s));
    f->btnOK_Click();
    ASSERT_TRUE(f->cmbCustomer->choose(u"Gone Fabrics"_s));
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    f->btnOK_Click();
    EXPECT_FALSE(f->isUnloaded());
    ASSERT_EQ(reports.calls.size(), 2);
    // The customer goes twice, as name and as ID, followed by the location.
    EXPECT_EQ(reports.calls[0].args, (QStringList{u"Acme Mills"_s, QString::number(acme), u"VQP - MS"_s}));
    EXPECT_EQ(reports.calls[1].args.last(), u"Annex"_s);

    // Without the stock location among the active ones, none is chosen.
    closeAll();
    db::exec(conn(), u"UPDATE Location SET InActive = 1 WHERE Name = 'VQP - MS'"_s);
    f = qobject_cast<frmAvailInvByCustomer*>(choose(u"mnuAvailInvByCrossRef"_s));
    EXPECT_EQ(f->cmbLocation->currentIndex(), -1);
    // Annex is the one location left. It is offered but not chosen, so this dialog does not fall
    // back to the first entry.
    EXPECT_EQ(f->cmbLocation->count(), 1);
}

} // namespace
