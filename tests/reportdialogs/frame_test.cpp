// What every report dialog inherits from its frame: the lists at opening,
// a failing query or report, a report not in this version, Cancel, and the
// pointer put back on every way out of OK.
#include "InjectedFailures.h"
#include "ReportDialogsFixture.h"
#include "ShownReport.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "reportdialogs/SalesDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

// Shares one opening path among the tests of this file. They all use a single dialog,
// frmSalesByCustomer, to check behaviour that does not depend on which report is chosen.
class Frame : public ReportDialogTest {
protected:
    // Opens the dialog through its menu item, not by constructing it, so list filling and
    // permission checks run as for a user. The cast gives null when no window came or one of
    // another class, which is why tests assert on the result before using it.
    frmSalesByCustomer* open() { return qobject_cast<frmSalesByCustomer*>(choose(u"SalesByCustomerLocation"_s)); }
};

TEST_F(Frame, ListsStartWithTheirAllEntryChosenNothingTickedAndTheDatesToday)
{
    frmSalesByCustomer* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"**All Customers**"_s);
    EXPECT_EQ(f->cmbCustomer->itemText(1), u"Acme Mills"_s);
    EXPECT_TRUE(f->cmbCustomer->typeAhead());
    EXPECT_FALSE(f->cmbLocation->typeAhead());
    EXPECT_EQ(f->cmbOrderType->currentIndex(), -1) << "no order type chosen";
    EXPECT_EQ(f->cmbOrderType->itemText(0), u"REGULAR"_s) << "and no all entry";
    EXPECT_EQ(f->lstType->count(), 3);
    EXPECT_TRUE(f->lstType->tickedTexts().isEmpty());
    EXPECT_EQ(f->dtStart->value(), today());
    EXPECT_EQ(f->dtEnd->value(), today());
    EXPECT_TRUE(f->txtSearch->text().isEmpty());
}

TEST_F(Frame, AFailingListQueryIsShownAndTheDialogOpensWithTheListsBeforeIt)
{
    frmSalesByCustomer* f = nullptr;
    {
        // The guard must be alive while open() runs, since the lists are filled during opening. It
        // ends with the inner block, before the dialog is examined.
        const MissingTable away(conn(), u"CustomerType"_s);
        messages.answerOk();
        f = open();
    }
    ASSERT_NE(f, nullptr);
    // Exactly one box: the steps of opening that follow the failure add no second message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"**All Customers**"_s) << "filled before the failure";
    // A normal opening gives this list three entries. Here it stays empty, yet the dates further
    // on are still set, so the failure does not cut the opening short.
    EXPECT_EQ(f->lstType->count(), 0);
    EXPECT_EQ(f->dtStart->value(), today());
}

TEST_F(Frame, AReportThatFailsOrIsNotShownLeavesTheDialogOpenWithItsChoicesAndThePointerBack)
{
    // Records the calls of OK in place of running them, and its outcome decides how each one ends.
    // The three clicks below go through the same dialog, one for each outcome.
    RecordedReports reports;
    frmSalesByCustomer* f = open();
    ASSERT_TRUE(f->cmbCustomer->choose(u"Bolt & Co"_s));

    reports.outcome = RecordedReports::Outcome::Throws;
    messages.answerOk(u"The report's query failed."_s);
    f->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f->isUnloaded());

    // The procedure showed its own failure: nothing more is said.
    reports.outcome = RecordedReports::Outcome::NotShown;
    f->btnOK_Click();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(f->cmbCustomer->currentText(), u"Bolt & Co"_s);

    reports.outcome = RecordedReports::Outcome::Shown;
    f->btnOK_Click();
    EXPECT_TRUE(f->isUnloaded());
    // The failed and the unshown call are recorded too, so index 2 is the third click. Its first
    // argument shows that the customer chosen before the first click survived both.
    ASSERT_EQ(reports.calls.size(), 3);
    EXPECT_EQ(reports.calls[2].args.first(), u"Bolt & Co"_s);
}

TEST_F(Frame, AReportWhoseQueryFailsShowsTheDatabaseErrorAndTheDialogStaysOpen)
{
    frmSalesByCustomer* f = open();
    {
        // Taken away only after the dialog has opened, so that the lists are filled and it is the
        // report's own query that fails. No recorder stands in here: the real report runs.
        const MissingTable away(conn(), u"Invoice"_s);
        messages.answerOk();
        f->btnOK_Click();
    }
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(shownReport(), nullptr);
    // The table is back once the block has ended, so a second click on the same dialog, with
    // nothing chosen again, shows the report and closes the dialog.
    f->btnOK_Click();
    EXPECT_NE(shownReport(), nullptr);
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(Frame, AReportNotInThisVersionSaysSoAndTheDialogStaysOpen)
{
    // Provides an empty value for the analysis reports for as long as this object lives, so OK
    // finds no report to call.
    const handoff::Provided nothing{reportdialogs::analysisReports, {}};
    frmSalesByCustomer* f = open();
    messages.answerOk();
    f->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"This report is not available in this version."_s);
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Frame, CancelAndTheCloseBoxCloseAndRunNothing)
{
    RecordedReports reports;
    frmSalesByCustomer* f = open();
    f->btnCancel->click();
    EXPECT_TRUE(f->isUnloaded());
    f = open();
    // The close box belongs to the MDI window around the dialog, so it is closed there, on a
    // second dialog, because the first was unloaded by Cancel.
    f->subWindow()->close();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_TRUE(reports.calls.isEmpty());
}

} // namespace
