// The dialogs of the sales by customer, rep, item and state: what each
// choice passes, the switches between procedures, and their lists.
#include "ReportDialogsFixture.h"
#include "ShownReport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "reportdialogs/ItemSalesDialogs.h"
#include "reportdialogs/OrderSummaryDialogs.h"
#include "reportdialogs/SalesDialogs.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

// Reads the texts in list order, the all entry included, so a test can compare the content and the
// sequence of a list in one step.
QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Ticks are set by position, so the text is looked up first. Tests then name a type without
// relying on where it stands in the list.
void tickType(ui::ListBox* list, const QString& type) { list->setTicked(list->indexOfText(type), true); }

using SalesDialogs = ReportDialogTest;

TEST_F(SalesDialogs, TheCustomerDialogsPassEveryChoiceAndTheirSwitchesChooseTheForm)
{
    RecordedReports reports;
    auto* byCustomer = qobject_cast<frmSalesByCustomer*>(choose(u"SalesByCustomerLocation"_s));
    ASSERT_TRUE(byCustomer->cmbCustomer->choose(u"Acme Mills"_s));
    ASSERT_TRUE(byCustomer->cmbLocation->choose(u"Annex"_s));
    // Ticked in the reverse of list order on purpose: WORKROOM comes first here but second in the
    // argument, [CONTRACT|WORKROOM].
    tickType(byCustomer->lstType, u"WORKROOM"_s);
    tickType(byCustomer->lstType, u"CONTRACT"_s);
    byCustomer->txtSearch->setText(u"Linen"_s);
    ASSERT_TRUE(byCustomer->cmbOrderType->choose(u"REGULAR"_s));
    // Only the start is changed, so the end is still today in the call. Dates are passed without
    // leading zeros, here as 1/1/2026.
    byCustomer->dtStart->setValue(QDate(2026, 1, 1));
    byCustomer->chkDetail->setChecked(true);
    byCustomer->btnOK_Click();

    // The item names and the class names cross: SalesByCustomer opens frmSalesByCustomerLocation,
    // while SalesByCustomerLocation opened frmSalesByCustomer above. Straightening out one side
    // alone would make the casts give null.
    auto* byLocation = qobject_cast<frmSalesByCustomerLocation*>(choose(u"SalesByCustomer"_s));
    // The box of the same name works differently in the two dialogs. In the first it selects the
    // detail procedure and is not an argument; here the procedure stays the same and the tick goes
    // as the last argument.
    byLocation->chkDetail->setChecked(true);
    byLocation->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].procedure, u"ShowSalesByCustomerDetailReport"_s);
    EXPECT_EQ(reports.calls[0].args, (QStringList{u"Acme Mills"_s, u"Annex"_s, u"1/1/2026"_s, todayText(),
                                                  u"[CONTRACT|WORKROOM]"_s, u"Linen"_s, u"REGULAR"_s}))
        << "the ticked types in list order";
    EXPECT_EQ(reports.calls[1].procedure, u"ShowSalesByCustomerLocationReport"_s);
    EXPECT_EQ(reports.calls[1].args.last(), u"true"_s) << "Summary Only";
}

TEST_F(SalesDialogs, TheRepDialogOffersTheActiveRepsAndPassesTheChosenRepsIdOr0)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByRep*>(choose(u"SalesByRep"_s));
    EXPECT_EQ(entries(f->cmbSalesRep),
              (QStringList{u"**All Sales Reps**"_s, u"House Account"_s, u"Rita Rep"_s, u"Zurove Import"_s}))
        << "neither the inactive rep nor a user of another type";
    f->btnOK_Click();

    // The first OK closed the dialog, so the item opens a new one here instead of returning null
    // for an open window.
    f = qobject_cast<frmSalesByRep*>(choose(u"SalesByRep"_s));
    ASSERT_TRUE(f->cmbSalesRep->choose(u"Rita Rep"_s));
    ASSERT_TRUE(f->cmbState->choose(u"TX"_s));
    f->optCash->setChecked(true);
    f->chkSummary->setChecked(true);
    f->chkHideCost->setChecked(true);
    f->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].args.first(), u"0"_s);
    // All ten arguments are compared. Choices that were not made keep their places, as [] for a
    // list without ticks and as an empty string for a text, so the later ones do not shift.
    EXPECT_EQ(reports.calls[1].args, (QStringList{QString::number(ritaRep), todayText(), todayText(), u"true"_s,
                                                  u"[]"_s, u"true"_s, u""_s, u"TX"_s, u""_s, u"true"_s}));
}

TEST_F(SalesDialogs, TheRepSummaryPassesEveryRepAs0OrTheChosenRepsId)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesRepSummaryReport*>(choose(u"mnuSalesRepSummaryReport"_s));
    EXPECT_FALSE(f->cmbSalesRep->typeAhead());
    // A key that is not a number would also convert to 0, so this line alone does not prove the
    // value. The recorded argument "0" checked below does.
    EXPECT_EQ(f->cmbSalesRep->chosenKey().toInt(), 0);
    f->btnOK_Click();
    f = qobject_cast<frmSalesRepSummaryReport*>(choose(u"mnuSalesRepSummaryReport"_s));
    ASSERT_TRUE(f->cmbSalesRep->choose(u"Rita Rep"_s));
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].args.first(), u"0"_s);
    EXPECT_EQ(reports.calls[1].args.first(), QString::number(ritaRep));
}

TEST_F(SalesDialogs, TheOrderSummaryPassesOpenOnlyAndChoosesTheDetailForm)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesOrderSummaryReport*>(choose(u"SalesOrderSummary"_s));
    // Of the two ticks only this one travels, as the leading "true". The detail tick selects the
    // procedure, so the call has five arguments and no flag for it.
    f->chkOpenOrders->setChecked(true);
    f->chkShowDetail->setChecked(true);
    tickType(f->lstType, u"RETAIL"_s);
    ASSERT_TRUE(f->cmbOrderType->choose(u"REGULAR"_s));
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(reports.calls[0].procedure, u"ShowSalesOrderSummaryDetailReport"_s);
    EXPECT_EQ(reports.calls[0].args,
              (QStringList{u"true"_s, todayText(), todayText(), u"[RETAIL]"_s, u"REGULAR"_s}));
}

TEST_F(SalesDialogs, ThePreviousPeriodIsTheSameDaysAYearEarlierAcrossAYearEndAndOn29February)
{
    RecordedReports reports;
    // Each end of the period moves back a year by itself. 1 December 2013 to 31 January 2014
    // becomes 1 December 2012 to 31 January 2013, and 29 February falls to the 28th, because 2011
    // and 2015 have no leap day.
    const struct {
        QDate from, to;
        QString previousFrom, previousTo;
    } periods[] = {
        {QDate(2013, 12, 1), QDate(2014, 1, 31), u"12/1/2012"_s, u"1/31/2013"_s},
        {QDate(2012, 2, 29), QDate(2016, 2, 29), u"2/28/2011"_s, u"2/28/2015"_s},
        {QDate(2014, 12, 31), QDate(2014, 1, 1), u"12/31/2013"_s, u"1/1/2013"_s}, // reversed: passed as they are
    };
    for (const auto& p : periods) {
        // OK closed the dialog of the round before, so each period is entered into a new one.
        auto* f = qobject_cast<frmPrevYearSalesComparison*>(choose(u"mnuPrevYearSalesComparison"_s));
        ASSERT_NE(f, nullptr);
        f->dtStart->setValue(p.from);
        f->dtEnd->setValue(p.to);
        f->chkDetails->setChecked(true);
        f->btnOK_Click();
        ASSERT_FALSE(reports.calls.isEmpty());
        // The first seven arguments are skipped. The last three are the two derived dates and the
        // details tick, which in this dialog is passed on and does not change the procedure.
        EXPECT_EQ(reports.calls.last().args.mid(7), (QStringList{p.previousFrom, p.previousTo, u"true"_s}));
    }
}

TEST_F(SalesDialogs, TheComparisonFrom29FebruaryRunsItsReport)
{
    // No recorder here: the report really runs, so a previous date that does not exist, such as 29
    // February 2023, would show up as a message or a missing report.
    auto* f = qobject_cast<frmPrevYearSalesComparison*>(choose(u"mnuPrevYearSalesComparison"_s));
    f->dtStart->setValue(QDate(2024, 2, 29));
    f->btnOK_Click();
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_NE(shownReport(), nullptr);
    EXPECT_EQ(shownReport()->layout().name, u"crptPrevYearSalesComparisonReport"_s);
}

TEST_F(SalesDialogs, TheSecondPairOfDatesServesTheCustomerSummaryAlone)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByItem*>(choose(u"SalesByItem"_s));
    EXPECT_TRUE(f->optItem->isChecked());
    EXPECT_FALSE(f->dtStart2->isEnabled());
    EXPECT_FALSE(f->dtEnd2->isEnabled());
    // A click acts as a user's press and emits clicked, which setChecked() does not. The dates are
    // therefore switched whichever of the button's signals the dialog listens to.
    f->optCustomerSummary->click();
    EXPECT_TRUE(f->dtStart2->isEnabled());
    EXPECT_TRUE(f->dtEnd2->isEnabled());
    // A second start date is entered and the option is then left. The date must not bring in the
    // two-period report: OK follows the option chosen at that moment.
    f->dtStart2->setValue(QDate(2025, 3, 1));
    f->optCustomer->click();
    EXPECT_FALSE(f->dtStart2->isEnabled());
    EXPECT_FALSE(f->dtEnd2->isEnabled());
    f->btnOK_Click();
    EXPECT_EQ(reports.calls.value(0).procedure, u"ShowSalesByCustomerItemReport"_s);

    f = qobject_cast<frmSalesByItem*>(choose(u"SalesByItem"_s));
    f->optCustomerSummary->click();
    f->dtStart2->setValue(QDate(2025, 3, 1));
    f->dtEnd2->setValue(QDate(2025, 3, 31));
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[1].procedure, u"ShowCustomerTwoPeriodSalesReport"_s);
    // Starts at the fourth argument. The first pair of dates keeps its usual place and the second
    // pair is added at the very end, after the empty choices.
    EXPECT_EQ(reports.calls[1].args.mid(3),
              (QStringList{todayText(), todayText(), u"[]"_s, u""_s, u""_s, u"3/1/2025"_s, u"3/31/2025"_s}));
}

TEST_F(SalesDialogs, TheItemOnlyDialogPassesTheSearchBeforeTheTypes)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByItemOnly*>(choose(u"SalesByItemOnly"_s));
    EXPECT_TRUE(entries(f->cmbItem).contains(u"Old Check"_s)) << "inactive items are offered";
    EXPECT_FALSE(entries(f->cmbLocation).contains(u"Closed Yard"_s)) << "inactive locations are not";
    f->txtSearch->setText(u"Twill"_s);
    tickType(f->lstType, u"RETAIL"_s);
    f->chkHideZero->setChecked(true);
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    // From the fifth argument on, the search precedes the ticked types. The customer dialog passes
    // these two the other way round, so an argument list cannot be copied from one to the other.
    EXPECT_EQ(reports.calls[0].args.mid(4), (QStringList{u"Twill"_s, u"[RETAIL]"_s, u"true"_s}));
}

TEST_F(SalesDialogs, TheStateIsRequiredOnlyOnceThePermissionIsHeld)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByState*>(choose(u"SalesByState"_s));
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    // No state is chosen at opening, so both checks would refuse now. One message in total shows
    // that the permission is tested first and ends the click.
    signInWithout(QString::fromLatin1(perm::SalesByItem));
    messages.answerOk(u"You do not have permission to run this report."_s);
    f->btnOK_Click();
    EXPECT_EQ(messages.shown().size(), 1u) << "only the refusal";

    // The same dialog is used after signing in again, so the permission is tested at OK. Now the
    // missing state is what stops the click.
    signIn(everyPermission());
    messages.answerOk();
    f->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"You must select a Location and State"_s);
    EXPECT_EQ(messages.last().title, u"Required Information"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_TRUE(reports.calls.isEmpty());
    EXPECT_FALSE(f->isUnloaded());
}

TEST_F(SalesDialogs, NamesAndSearchesWithAQuoteRunTheirReports)
{
    // Runs the real report, because a quote matters only where the values reach a query. An item,
    // a customer and a search text each carry one, so all three paths are covered, and a broken
    // query would show a message.
    auto* f = qobject_cast<frmSalesByItem*>(choose(u"SalesByItem"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"O'Hara Plaid"_s));
    ASSERT_TRUE(f->cmbCustomer->choose(u"O'Neil Drapery"_s));
    f->txtSearch->setText(u"O'H"_s);
    f->btnOK_Click();
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_NE(shownReport(), nullptr);
    EXPECT_EQ(shownReport()->layout().name, u"crptSalesByItem"_s);
    EXPECT_TRUE(f->isUnloaded());
}

} // namespace
