// The report dialogs' menu items: those that test a permission refuse with
// their own texts; an open dialog is left as it is when its item is chosen
// again; a dialog closed after its report opens afresh.
#include "ReportDialogsFixture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "reportdialogs/SalesDialogs.h"

#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace reportdialogs;
using namespace Qt::StringLiterals;

namespace {

using Menu = ReportDialogTest;

TEST_F(Menu, TheItemsThatTestAPermissionRefuseWithTheirOwnTexts)
{
    const QString viewReport = u"You do not have permission to view this report."_s;
    // One row for each guarded item with the exact text it refuses with. Five share a text and the
    // last two have their own, so the wording cannot come from one common message.
    const struct {
        QString item;
        QString refusal;
    } guarded[] = {
        {u"AvailableInventory"_s, viewReport},
        {u"mnuAvailableInventoryAsOf"_s, viewReport},
        {u"ReorderReport"_s, viewReport},
        {u"ItemHistoryReport"_s, viewReport},
        {u"ItemPriceList"_s, viewReport},
        {u"mnuSalesByItemSummary"_s, u"You do not have permission to run this report."_s},
        {u"mnuItemContReport"_s, u"You do not have permission to view this screen."_s},
    };
    // Signs in with no permission at all, so each item in the table must refuse.
    signIn({});
    for (const auto& g : guarded) {
        SCOPED_TRACE(g.item.toStdString());
        messages.answerOk();
        // A refused item gives no dialog, and the fixture reports that as null. Each round scripts
        // one answer because each refusal shows one box.
        EXPECT_EQ(choose(g.item), nullptr);
        EXPECT_EQ(messages.last().text, g.refusal);
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    }
    // Checked after the whole loop: no refused item may leave a window behind, not even a hidden
    // or empty one.
    EXPECT_TRUE(ui::Workspace::area()->subWindowList().isEmpty());
}

TEST_F(Menu, ChoosingAnOpenDialogsItemAgainKeepsItsChoicesAndAClosedOneOpensAfresh)
{
    RecordedReports reports;
    auto* f = qobject_cast<frmSalesByRep*>(choose(u"SalesByRep"_s));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmbSalesRep->choose(u"Rita Rep"_s));
    f->dtStart->setValue(QDate(2025, 1, 1));

    // Null here means that no new dialog appeared. The first pointer stays valid and is used below
    // to show that its choices were not reset.
    EXPECT_EQ(choose(u"SalesByRep"_s), nullptr) << "no second window";
    EXPECT_EQ(ui::Workspace::area()->subWindowList().size(), 1);
    EXPECT_EQ(f->cmbSalesRep->currentText(), u"Rita Rep"_s);
    EXPECT_EQ(f->dtStart->value(), QDate(2025, 1, 1));

    f->btnOK_Click();
    closeAll();
    // The old pointer must not be used once its window is closed. The new dialog starts again from
    // the all entry and from today, so nothing of Rita Rep or of 1 January 2025 is carried over.
    f = qobject_cast<frmSalesByRep*>(choose(u"SalesByRep"_s));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cmbSalesRep->currentText(), u"**All Sales Reps**"_s);
    EXPECT_EQ(f->dtStart->value(), today());
}

} // namespace
