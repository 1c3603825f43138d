// The dialogs of the item catalogue and of shipped lines: item IDs, the
// two sorts of the continuity report, and the price per yard.
#include "ReportDialogsFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "reportdialogs/ItemDialogs.h"
#include "reportdialogs/ShipmentDialogs.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

using ItemDialogs = ReportDialogTest;

TEST_F(ItemDialogs, TheHistoryPassesTheChosenItemsIdAndWantsALocation)
{
    RecordedReports reports;
    // Set before the dialog is opened, because the starting location is picked during opening. A
    // later change would not move the choice.
    shell::AppState.DefaultLocationName = u"VQP - MS"_s;
    auto* f = qobject_cast<frmItemHistoryReport*>(choose(u"ItemHistoryReport"_s));
    EXPECT_GE(f->cmbItem->findText(u"Old Check"_s), 0) << "inactive items are offered";
    EXPECT_EQ(f->cmbLocation->currentText(), u"VQP - MS"_s) << "the user's own location";
    // An index of -1 leaves the box with no entry chosen, a state its list cannot otherwise be put
    // into by picking a name. The tests here use it to reach the message for a missing choice.
    f->cmbLocation->chooseIndex(-1);
    messages.answerOk();
    f->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"You must select an Item and Location."_s);
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);

    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"O'Hara Plaid"_s));
    ASSERT_TRUE(f->cmbCategory->choose(u"DRAPERY"_s));
    f->txtSearch->setText(u"O'"_s);
    f->chkOnHand->setChecked(true);
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    // Only the first six arguments are compared. The item goes as its ID and again as its name,
    // and the quotes in the name and in the search text arrive unchanged, neither doubled nor cut.
    EXPECT_EQ(reports.calls[0].args.mid(0, 6), (QStringList{QString::number(ohara), u"O'Hara Plaid"_s, u"Annex"_s,
                                                         u"true"_s, u"DRAPERY"_s, u"O'"_s}));
}

TEST_F(ItemDialogs, ThePriceListPassesTheTickedItemsIdsInListOrder)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemPriceListReport*>(choose(u"ItemPriceList"_s));
    ASSERT_EQ(f->lstItem->count(), 5); // the four of the examples and the partner's placeholder
    EXPECT_EQ(f->lstItem->text(3), u"Old Check"_s);
    f->lstItem->setTicked(4, true);
    f->lstItem->setTicked(1, true);
    // Ticking and then unticking leaves nothing ticked, so the refusal must depend on the ticks as
    // they stand at OK and not on a record of earlier clicks.
    f->lstItem->setTicked(4, false);
    f->lstItem->setTicked(1, false);
    messages.answerOk();
    f->btnOK_Click();
    EXPECT_EQ(messages.last().text, u"You must select an Item."_s);
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);

    // Entry 4 is ticked before entry 1, the reverse of the list. The IDs still come out as entry
    // 1's and then entry 4's, in one argument with brackets around it and a bar between.
    f->lstItem->setTicked(4, true);
    f->lstItem->setTicked(1, true);
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(reports.calls[0].args, QStringList{u"[%1|3833]"_s.arg(twill)}) << "the second entry's first";
}

TEST_F(ItemDialogs, TheContinuityReportStaysOpenAcrossBothSorts)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemContinuityReport*>(choose(u"mnuItemContReport"_s));
    // The history dialog offers this same inactive item, so the two item lists must not be made to
    // share one query without keeping that difference.
    EXPECT_EQ(f->cmbItem->findText(u"Old Check"_s), -1) << "active items only";
    ASSERT_TRUE(f->cmbCustomer->choose(u"Acme Mills"_s));
    // The first click uses the sort the dialog opens with, by item. The second changes the option
    // on the same open dialog, and the sort selects another procedure instead of travelling as an
    // argument.
    f->btnOK_Click();
    f->optSortByCustomer->setChecked(true);
    f->chkInActives->setChecked(true);
    f->btnOK_Click();
    EXPECT_FALSE(f->isUnloaded());
    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].procedure, u"ShowItemContinuityByItemReport"_s);
    EXPECT_EQ(reports.calls[1].procedure, u"ShowItemContinuityByCustomerReport"_s);
    // Choices left alone still hold their places: the all entries go as their own texts and the
    // fourth argument as an empty string. The customer chosen before the first click is still
    // there for the second.
    EXPECT_EQ(reports.calls[1].args,
              (QStringList{u"**All Items**"_s, u"**All Categories**"_s, u"Acme Mills"_s, u""_s, u"true"_s}));
}

TEST_F(ItemDialogs, TheVendorListingPassesItsSortAndFilter)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemVendorReport*>(choose(u"mnuItemVendorReport"_s));
    ASSERT_TRUE(f->cmbVendor->choose(u"Mill One"_s));
    f->chkActiveOnly->setChecked(true);
    f->optItem->setChecked(true);
    f->btnOK_Click();
    // Asking for value(0) gives an empty call when nothing was recorded, so a missing call fails
    // the comparison instead of reading past the end of the list.
    EXPECT_EQ(reports.calls.value(0).args, (QStringList{u"Mill One"_s, u"true"_s, u"false"_s}));
}

TEST_F(ItemDialogs, ThePricePerYardIsAnAmountInTheDisplayFormOrRefused)
{
    RecordedReports reports;
    const QString refusal = u"You must select a Location and enter a Price Per Yard."_s;
    auto* f = qobject_cast<frmShipmentDetailReport*>(choose(u"ShipmentDetailReport"_s));
    // It runs as it opens: on the first location (the user has no default
    // location of its own) at a price of 0.
    EXPECT_EQ(f->cmbLocation->currentText(), u"Annex"_s);
    EXPECT_EQ(f->txtPrice->number(), 0.0);
    // A valid price, so that the first refusal can only come from the missing location.
    f->txtPrice->setText(u"2"_s);
    f->cmbLocation->chooseIndex(-1);
    messages.answerOk(refusal);
    f->btnOK_Click(); // no location
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    // Nothing, letters and a number with two decimal points. The location stays chosen throughout,
    // so each refusal is due to the price alone, and each round scripts its own answer because
    // each click shows one box.
    for (const QString& refused : {u""_s, u"abc"_s, u"1.2.3"_s}) {
        f->txtPrice->setText(refused);
        messages.answerOk(refusal);
        f->btnOK_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    }
    EXPECT_TRUE(reports.calls.isEmpty());
    EXPECT_FALSE(f->isUnloaded());

    // The typed amount is read as money and passed as a plain number: "$1,234.50" loses its sign,
    // comma and last zero to become 1234.5, and the parentheses of "($12.50)" make it negative,
    // -12.5.
    for (const auto& [typed, passed] : {std::pair{u"$1,234.50"_s, u"1234.5"_s}, std::pair{u"($12.50)"_s, u"-12.5"_s}}) {
        // The dialog is still open after the refusals, and choosing the item of an open dialog
        // gives no new one. Closing first makes each round start from a fresh dialog.
        closeAll();
        f = qobject_cast<frmShipmentDetailReport*>(choose(u"ShipmentDetailReport"_s));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
        f->txtPrice->setText(typed);
        f->btnOK_Click();
        ASSERT_FALSE(reports.calls.isEmpty());
        // One recorder spans both rounds, so the newest call is the last. The price is its fourth
        // argument.
        EXPECT_EQ(reports.calls.last().args.value(3), passed) << typed.toStdString();
    }
}

TEST_F(ItemDialogs, TheShippingReportStaysOpenForTheNextCustomer)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmShipmentReport*>(choose(u"mnuShippingReport"_s));
    ASSERT_TRUE(f->cmbOrderType->choose(u"REGULAR"_s));
    f->btnOK_Click();
    // Only the customer changes between the clicks. The order type and the dates are not entered
    // again, which is the use of a dialog that stays open.
    ASSERT_TRUE(f->cmbCustomer->choose(u"Acme Mills"_s));
    f->btnOK_Click();
    EXPECT_FALSE(f->isUnloaded());
    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].args, (QStringList{u"**All Customers**"_s, todayText(), todayText(), u"REGULAR"_s}));
    EXPECT_EQ(reports.calls[1].args.first(), u"Acme Mills"_s);
}

TEST_F(ItemDialogs, TheOrderShipDetailChecksItsCustomerBeforeItsPermission)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemOrderShipDetailReport*>(choose(u"mnuItemOrderShipDetailReport"_s));
    // The customer is cleared and the permission withdrawn together, so both checks would refuse.
    // The single message that follows tells which one comes first.
    f->cmbCustomer->chooseIndex(-1);
    signInWithout(QString::fromLatin1(perm::SalesByCustomer));
    messages.answerOk();
    f->btnOK_Click();
    ASSERT_EQ(messages.shown().size(), 1u) << "the customer's message alone";
    EXPECT_EQ(messages.last().text, u"You must select a customer."_s);
    EXPECT_EQ(messages.last().title, u"Invalid Customer"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);

    ASSERT_TRUE(f->cmbCustomer->choose(u"Acme Mills"_s));
    // With a customer chosen the first check passes, and the same click now reaches the
    // permission.
    messages.answerOk(u"You do not have permission to run this report."_s);
    f->btnOK_Click();
    // The dialog was opened before the sign-in changed and is not reopened, so the permission must
    // be read at each OK and not kept from the opening.
    signIn(everyPermission());
    f->chkDetail->setChecked(true);
    f->btnOK_Click();
    // One call after three clicks: neither refusal reached the report.
    ASSERT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(reports.calls[0].args.first(), u"Acme Mills"_s);
    EXPECT_EQ(reports.calls[0].args.last(), u"true"_s);
}

} // namespace
