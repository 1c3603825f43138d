// The category, item summary and promise date dialogs: the ticked
// categories, the hand-picked items and customers, and the search.
#include "ReportDialogsFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DocumentEntries.h"
#include "platform/ui/ListBox.h"
#include "records/Lists.h"
#include "reportdialogs/CategoryDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

using CategoryDialogs = ReportDialogTest;

// Opens the dialog twice: once with nothing ticked, which passes "[]", and once with two
// categories, a type and a search text. The first run shows that OK passes an empty list on
// instead of refusing it.
TEST_F(CategoryDialogs, TheTickedCategoriesComeFirstInListOrderNoneListingTheItemsWithout)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByCategoryAndCustomer*>(choose(u"mnuSalesByCategoryAndcustomer"_s));
    ASSERT_EQ(f->lstCategory->count(), 3); // DRAPERY, OTHER, UPHOLSTERY
    f->btnOK_Click();

    // The first OK unloaded the dialog, so the menu item is chosen again for a dialog with nothing
    // ticked.
    f = qobject_cast<frmSalesByCategoryAndCustomer*>(choose(u"mnuSalesByCategoryAndcustomer"_s));
    // UPHOLSTERY (2) is ticked before DRAPERY (0), so "[DRAPERY|UPHOLSTERY]" can only come from
    // list order, not from the order of ticking.
    f->lstCategory->setTicked(2, true);
    f->lstCategory->setTicked(0, true);
    f->lstType->setTicked(1, true);
    f->txtSearch->setText(u"DRAP"_s);
    f->btnOK_Click();

    ASSERT_EQ(reports.calls.size(), 2);
    EXPECT_EQ(reports.calls[0].args.first(), u"[]"_s);
    EXPECT_EQ(reports.calls[1].args.first(), u"[DRAPERY|UPHOLSTERY]"_s);
    // Arguments 0 to 4 are the categories, customer, location and two dates, so mid(5, 2) takes
    // the ticked types and the search text. Entry 1 of the types is RETAIL, after CONTRACT.
    EXPECT_EQ(reports.calls[1].args.mid(5, 2), (QStringList{u"[RETAIL]"_s, u"DRAP"_s}));
}

TEST_F(CategoryDialogs, TheItemSummaryWantsAllThreeChoicesPassesTheItemIdsAndStaysOpen)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmItemSalesSummaryReport*>(choose(u"mnuSalesByItemSummary"_s));
    const QString refusal = u"You must select an Item, Customer, and Location."_s;
    // The answer is lined up before the click because the refusal is shown while btnOK_Click runs.
    // Each refusal below needs its own.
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
    // Items and a location are chosen by now, so the missing customer alone brings the refusal.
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
    // The dialog stayed open with its customer and location, so clearing the items tests the item
    // check by itself. The call count must remain 1.
    f->btnSelectNoneItem->click();
    messages.answerOk(refusal);
    f->btnOK_Click();
    EXPECT_EQ(reports.calls.size(), 1);
}

TEST_F(CategoryDialogs, EveryCustomerTickedTakesInThoseTheListHasNotReadYet)
{
    const int screen = ui::DocumentEntries::screen();
    // The recursion starts at 0 and stops once n + 1 reaches the bound: a bound of 4 gives 0, 1,
    // 2, 3. These 2 * screen rows, added to the customers already there, leave some unread even
    // after a second screen is read.
    db::exec(conn(),
             u"INSERT INTO Customer (Name) WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s "
             "WHERE n + 1 < ?) SELECT 'Zörgiebel Weberei ' || n FROM s"_s,
             {2 * screen});
    const QStringList all = records::customerNames(conn());
    RecordedReports reports;
    auto* f = qobject_cast<frmItemSalesSummaryReport*>(choose(u"mnuSalesByItemSummary"_s));
    EXPECT_EQ(f->lstCustomer->count(), screen) << "the first screen read as it opens";

    f->btnSelectAllCustomer->click();
    // One entry unticked after Select All must stay out of the result while the unread names stay
    // in it, so the ticks can't be taken from the loaded entries alone.
    f->lstCustomer->setTicked(1, false);
    QStringList ticked = all;
    ticked.removeAt(1);
    EXPECT_EQ(f->lstCustomer->tickedTexts(), ticked) << "every customer but the one unticked, in name order";
    EXPECT_EQ(f->lstCustomer->count(), screen);

    // Scrolled to its last entry, the list reads on, the entries it reads ticked.
    f->show();
    QApplication::processEvents();
    f->lstCustomer->scrollToBottom();
    QApplication::processEvents();
    // Scrolling reads one further screen, not the whole table.
    ASSERT_EQ(f->lstCustomer->count(), 2 * screen);
    EXPECT_TRUE(f->lstCustomer->isTicked(2 * screen - 1));
    EXPECT_EQ(f->lstCustomer->tickedTexts(), ticked);

    f->btnSelectAllItem->click();
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    f->btnOK_Click();
    ASSERT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(reports.calls[0].args.value(1), u"["_s + ticked.join(u'|') + u"]"_s);

    // Clearing must also reach the customers still unread, or their names would remain in
    // tickedTexts().
    f->btnSelectNoneCustomer->click();
    EXPECT_EQ(f->lstCustomer->tickedTexts(), QStringList());
}

TEST_F(CategoryDialogs, ThePromiseDatesPassTheSearchLast)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmPromiseDateReport*>(choose(u"mnuPromiseDateReport"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"Blue Twill"_s));
    f->txtSearch->setText(u"Twi"_s);
    f->btnOK_Click();
    // value(0) yields an empty ReportCall when nothing was recorded, so a missing call fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(reports.calls.value(0).args, (QStringList{u"Blue Twill"_s, u"**All Customers**"_s,
                                                        u"**All Locations**"_s, todayText(), todayText(), u"Twi"_s}));
}

} // namespace
