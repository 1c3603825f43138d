// The stock-take by item quantity: the items a location lists, the edits of
// the one editable column and the totals, the save's relative movements,
// the print of the changed lines and the refusals.
#include "CapturedPrints.h"
#include "RollsFixture.h"
#include "ledger/StockLedger.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "rolls/frmInventoryAdjustment.h"
#include "shell/AppState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// Drives the stock-take window that adjusts stock by item quantity, from choosing a location to
// the saved movements and the printed lines. SetUp leaves two countable items, one with a stock
// row in Annex and one without, and opens the window. Choosing a location fills the grid; type()
// then plays one edit through the grid's handlers and save() enters the description and presses
// Save. The tests read the results from the grid, the stock figures, the movement log, the message
// boxes and the captured print jobs.
class QuantityCountTest : public RollsTest {
protected:
    void SetUp() override
    {
        RollsTest::SetUp();
        db::Connection& c = conn();
        // Only stock items that are not inactive are counted.
        db::exec(c, u"UPDATE Item SET Inactive = 1 WHERE ID NOT IN (?, ?)"_s, {apple, twill});
        // None of these three may be listed. The last has a null Inactive, which keeps it out just
        // as 1 does.
        addItem(c, u"Gone Gingham"_s, {{u"Inactive"_s, 1}});
        addItem(c, u"Cutting Fee"_s, {{u"NonInventory"_s, 1}});
        addItem(c, u"Unflagged Felt"_s, {{u"Inactive"_s, QVariant()}});
        // Blue Twill gets no stock row, so it must be listed with 0 on hand and its save must add
        // the row.
        addStock(c, apple, u"Annex"_s, {.onHand = 10.5});
        f = ui::Workspace::open<frmInventoryAdjustment>().first;
    }

    int rowOf(const QString& item) const { return f->vsfgItems->findRow(item, countcol::Item); }
    // Runs the handlers in the order of a user's edit: BeforeEdit may refuse the cell, and
    // AfterEdit works out the new quantity and totals from the text. The ASSERT leaves only this
    // helper when it fails; the calling test goes on.
    void type(int row, const QString& text)
    {
        bool cancel = false;
        f->vsfgItems_BeforeEdit(row, countcol::Adjustment, cancel);
        ASSERT_FALSE(cancel);
        f->vsfgItems->setText(row, countcol::Adjustment, text);
        f->vsfgItems_AfterEdit(row, countcol::Adjustment);
    }
    void save(const QString& description)
    {
        f->txtAdjDesc->setPlainText(description);
        f->btnSave_Click();
    }

    frmInventoryAdjustment* f = nullptr;
};

TEST_F(QuantityCountTest, ALocationListsItsStockItemsWithTheirOnHand)
{
    EXPECT_EQ(f->vsfgItems->rows(), 1) << "no location: the header alone";
    EXPECT_EQ(f->dtDate->value(), QDate(2026, 3, 15));
    ASSERT_TRUE(f->cmbLocation->choose(u"Annex"_s));
    ASSERT_EQ(f->vsfgItems->rows(), 3);
    EXPECT_EQ(f->vsfgItems->rowCells(0),
              (QStringList{u"Item"_s, u"Qty On Hand"_s, u"Adjustment"_s, u"New Qty On Hand"_s, u"ID"_s,
                           u"Description"_s, u"Category"_s, u"Vendor"_s}));
    // New Qty On Hand starts at 0 rather than at the 10.5 on hand; it is worked out once the
    // adjustment is edited.
    EXPECT_EQ(f->vsfgItems->rowCells(1), (QStringList{u"Apple Linen"_s, u"10.5"_s, u"0"_s, u"0"_s,
                                                      QString::number(apple), u"Apple green linen"_s, u"LINEN"_s,
                                                      u"Other"_s}));
    EXPECT_EQ(f->vsfgItems->text(2, countcol::OnHand), u"0"_s) << "no stock row";
    EXPECT_TRUE(f->vsfgItems->isColHidden(countcol::ID));
    bool cancel = false;
    f->vsfgItems_BeforeEdit(1, countcol::OnHand, cancel);
    EXPECT_TRUE(cancel);

    type(1, u"-2.5"_s);
    // 10.5 on hand less 2.5.
    EXPECT_EQ(f->vsfgItems->text(1, countcol::NewOnHand), u"8"_s);
    // Text that is no number is put back to 0, so this line adds nothing to the totals below.
    type(2, u"abc"_s);
    EXPECT_EQ(f->vsfgItems->text(2, countcol::Adjustment), u"0"_s);
    EXPECT_EQ(f->txtOriginalTotalYards->text(), u"10.5"_s);
    EXPECT_EQ(f->txtTotalYards->text(), u"-2.5"_s);
    EXPECT_EQ(f->txtNewTotalYards->text(), u"8"_s);

    // The search scrolls to the first item beginning with the text.
    for (int n = 1; n <= 60; ++n)
        addItem(conn(), u"Cotton %1"_s.arg(n, 2, 10, QChar(u'0')));
    f->LoadLocationItems();
    f->txtSearch->setText(u"cotton 2"_s);
    EXPECT_EQ(f->vsfgItems->text(f->vsfgItems->topRow(), countcol::Item), u"Cotton 20"_s);
    // Text that fits no item leaves the list where it was; emptying the box goes back to the first
    // row under the header.
    f->txtSearch->setText(u"none such"_s);
    EXPECT_EQ(f->vsfgItems->text(f->vsfgItems->topRow(), countcol::Item), u"Cotton 20"_s);
    f->txtSearch->clear();
    EXPECT_EQ(f->vsfgItems->topRow(), 1);
}

TEST_F(QuantityCountTest, TheSaveMovesEachChangedItemRelativelyAndAddsMissingStockRows)
{
    f->cmbLocation->choose(u"Annex"_s);
    // A day other than today's, so the entry date checked below can only have come from the
    // picker.
    f->dtDate->setValue(QDate(2026, 3, 14));
    type(rowOf(u"Apple Linen"_s), u"-2.5"_s);
    type(rowOf(u"Blue Twill"_s), u"4"_s);
    // Another workstation moves stock after the list was read: it stays moved.
    ledger::StockLedger::post(conn(), {.item = apple, .location = u"Annex"_s, .onHand = Money::fromWhole(5)},
                              {u"other"_s, QDate(2026, 3, 15)});
    // Empties the log, so that movements() shows just what the save writes.
    db::exec(conn(), u"DELETE FROM Adjustments"_s);
    figureCheck().rebase();
    save(u"March count"_s);
    EXPECT_EQ(workspace.status(), u"Stock of 2 items adjusted"_s);
    // 10.5 and the other workstation's 5 make 15.5, less 2.5 is 13. Writing the window's own new
    // quantity, 8, would have lost the 5.
    EXPECT_EQ(stock(apple, u"Annex"_s), u"13"_s);
    EXPECT_EQ(stock(twill, u"Annex"_s), u"4"_s);
    // Exactly one row was added for the twill, with zeros rather than nulls in its other two
    // quantities.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM ItemLocation WHERE Item = ? AND SpokenFor = 0 AND OnOrder = 0"_s, {twill}), 1);
    EXPECT_EQ(movements(), (QStringList{u"Annex -2.5 INV. ADJ: March count clerk"_s, u"Annex 4 INV. ADJ: March count clerk"_s}));
    EXPECT_EQ(db::toDate(db::scalar(conn(), u"SELECT MIN(EntryDate) FROM Adjustments"_s)), QDate(2026, 3, 14));
    // The window starts again.
    EXPECT_EQ(f->cmbLocation->currentIndex(), -1);
    EXPECT_TRUE(f->txtAdjDesc->toPlainText().isEmpty());
    EXPECT_EQ(f->vsfgItems->rows(), 1);
    EXPECT_EQ(f->dtDate->value(), QDate(2026, 3, 15));
}

TEST_F(QuantityCountTest, RefusalsComeBeforeAnyWrite)
{
    f->cmbLocation->choose(u"Annex"_s);
    type(1, u"1"_s);
    // A description of spaces and line breaks counts as empty.
    for (const QString& blank : {u""_s, u"   \n "_s}) {
        messages.answerOk(u"Description is a required fields"_s);
        save(blank);
        EXPECT_EQ(messages.last().title, u"Required Fields"_s);
    }
    // A user without permissions; the description is filled in this time, so the refusal is about
    // the permission alone.
    signIn({}, u"visitor"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    save(u"March count"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    // Checked after all the refusals: no movement, no change of stock.
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(stock(apple, u"Annex"_s), u"10.5"_s);
    EXPECT_EQ(f->vsfgItems->text(1, countcol::Adjustment), u"1"_s) << "the count stays in the window";
}

TEST_F(QuantityCountTest, PrintShowsTheChangedLinesUnderTheCountsTitle)
{
    // Stands in place before the save, so the job is captured.
    CapturedPrints prints;
    f->chkPrint->setChecked(true);
    f->cmbLocation->choose(u"Annex"_s);
    f->dtDate->setValue(QDate(2026, 3, 1));
    type(rowOf(u"Blue Twill"_s), u"4"_s);
    save(u"Spring"_s);
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_EQ(prints.dialogsShown(), 1);
    // The job's name carries today's date, not the 3/1 chosen in the picker, and the sum of the
    // adjustments.
    EXPECT_EQ(prints.jobs()[0].name, u"3/15/2026  - Spring - Total Yards Adj: 4"_s);
    EXPECT_EQ(prints.jobs()[0].layout.orientation(), QPageLayout::Portrait);
    const QString text = CapturedPrints::pdfText(prints.jobs()[0].pdfPath);
    EXPECT_TRUE(text.contains(u"Blue Twill"_s));
    // Apple Linen is listed in Annex, but its adjustment stayed 0, so it is not printed.
    EXPECT_FALSE(text.contains(u"Apple Linen"_s));

    // Nothing changed and no location: nothing written, the header printed alone.
    save(u"Spring"_s);
    // The print box stayed ticked through the reset after the first save, so this save prints too,
    // while the movements remain at one.
    ASSERT_EQ(prints.jobs().size(), 2u);
    EXPECT_EQ(movements().size(), 1);
}

} // namespace
