// The category, item summary and promise date dialogs: the ticked
// categories, the hand-picked items and customers, and the search.
#include "ReportDialogsFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "reportdialogs/CategoryDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

using CategoryDialogs = ReportDialogTest;

TEST_F(CategoryDialogs, TheTickedCategoriesComeFirstInListOrderNoneListingTheItemsWithout)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByCategoryAndCustomer*>(choose(u"mnuSalesByCategoryAndcustomer"_s));
    ASSERT_EQ(f->lstCategory->count(), 3); // DRAPERY, OTHER, UPHOLSTERY
    f->btnOK_Click();

    f = qobject_cast<frmSalesByCategoryAndCustomer*>(choose(u"mnuSalesByCategoryAndcustomer"_s));
    f->lstCategory->setTicked(2, true);
    f->lstCategory->setTicked(0, true);
    f->lstType->setTicked(1, true);
    f->txtSearch->setText(u"DRAP"_s);
    f->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].args.first(), u"[]"_s);
    EXPECT_EQ(reports.calls[1].args.first(), u"[DRAPERY|UPHOLSTERY]"_s);
    EXPECT_EQ(reports.calls[1].args.mid(5, 2), (QStringList{u"[RETAIL]"_s, u"DRAP"_s}));
}

TEST_F(CategoryDialogs, TheItemSummaryWantsAllThreeChoicesPassesTheItemIdsAndStaysOpen)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemSalesSummaryReport*>(choose(u"mnuSalesByItemSummary"_s));
    const QString refusal = u"You must select an Item, Customer, and Location."_s;
    messages.answerOk(refusal);
    f->btnOK_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);

    f->btnSelectAllItem->click();
    f->btnSelectAllCustomer->click();
    f->btnSelectNoneCustomer->click();
    EXPECT_TRUE(f->lstCustomer->tickedTexts().isEmpty());
    EXPECT_EQ(f->lstItem->tickedKeys().size(), f->lstItem->count()) << "the other list keeps its ticks";
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    messages.answerOk(refusal);
    f->btnOK_Click(); // no customer
    f->lstCustomer->setTicked(f->lstCustomer->indexOfText(u"O'Neil Drapery"_s), true);
    f->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(reports.calls[0].args.mid(0, 3),
              (QStringList{u"[%1|%2|%3|%4|3833]"_s.arg(apple).arg(twill).arg(ohara).arg(oldCheck),
                           u"[O'Neil Drapery]"_s, u"Annex"_s}))
        << "every item, inactive ones too, in name order";
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(f->lstCustomer->tickedTexts(), QStringList{u"O'Neil Drapery"_s});
    f->btnSelectNoneItem->click();
    messages.answerOk(refusal);
    f->btnOK_Click();
    EXPECT_EQ(reports.calls.size(), 1);
}

TEST_F(CategoryDialogs, ThePromiseDatesPassTheSearchLast)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmPromiseDateReport*>(choose(u"mnuPromiseDateReport"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"Blue Twill"_s));
    f->txtSearch->setText(u"Twi"_s);
    f->btnOK_Click();
    EXPECT_EQ(reports.calls.value(0).args, (QStringList{u"Blue Twill"_s, u"**All Customers**"_s,
                                                        u"**All Locations**"_s, todayText(), todayText(), u"Twi"_s}));
}

} // namespace
