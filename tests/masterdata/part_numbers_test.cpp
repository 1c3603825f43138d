/*
 * Exercises the window that cross-references a customer's own part numbers with the items. A test
 * chooses a customer, calls the lost-focus handler to fill the grid, edits cells and saves, then
 * compares the grid with the ItemCustomerPartNumber table. Choosing and loading are separate
 * steps, so the grid can belong to another customer than the one now shown in the list, and the
 * save goes by the loaded one. The handlers are called directly, in the order in which a user's
 * actions would cause them.
 */
#include "EditorFixture.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

using PartCol = frmCustomerPartNumber::Col;

// ACME has part numbers for Velvet; Linen and Silk have none; Retired is inactive.
class PartNumbers : public EditorTest {
protected:
    // The two stored rows carry "earlier" as editor, so a row the save has touched can be told
    // from one it has left alone by its EditedBy.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        acme = addCustomer(conn(), u"ACME"_s);
        addCustomer(conn(), u"Gone Away"_s, {{u"Inactive"_s, 1}});
        velvet = addItem(conn(), u"Velvet"_s, {{u"Category"_s, u"PILE"_s}});
        linen = addItem(conn(), u"Linen"_s);
        silk = addItem(conn(), u"Silk"_s);
        retired = addItem(conn(), u"Retired"_s, {{u"Inactive"_s, 1}});
        addRow(u"ItemCustomerPartNumber"_s, {{u"ItemID"_s, velvet},
                                             {u"CustomerID"_s, acme},
                                             {u"CustomerPartNumber1"_s, u"AC-100"_s},
                                             {u"CustomerPartNumber2"_s, u"X"_s},
                                             {u"CustomerPartNumber3"_s, u""_s},
                                             {u"EnteredBy"_s, u"earlier"_s},
                                             {u"EditedBy"_s, u"earlier"_s}});
        // A stored row of an inactive item: it must not appear in the grid, and a save must not
        // change it.
        addRow(u"ItemCustomerPartNumber"_s, {{u"ItemID"_s, retired},
                                             {u"CustomerID"_s, acme},
                                             {u"CustomerPartNumber1"_s, u"OLD"_s},
                                             {u"EditedBy"_s, u"earlier"_s}});
    }
    // Opened by a user holding the window's permission, "Item Entry".
    frmCustomerPartNumber* open() { return openEditor<frmCustomerPartNumber>({QString::fromUtf8(perm::ItemEntry)}); }
    // The grid row of an item.
    static int rowOf(frmCustomerPartNumber* f, const QString& item)
    {
        // Row 0 holds the headings, so the search starts at 1; an item that is not listed gives
        // -1.
        for (int r = 1; r < f->vsfgItems->rows(); ++r)
            if (f->vsfgItems->text(r, PartCol::ColItemName) == item)
                return r;
        return -1;
    }
    // The three part numbers and the last editor of the customer's row for the item.
    QString row(int item)
    {
        // Reads the table rather than the grid, so it shows what was really stored. Velvet starts
        // as "AC-100|X| by earlier", and "none" means that no row exists, which differs from a row
        // with three blank numbers, "|| by ...".
        db::Query q(conn(), u"SELECT CustomerPartNumber1, CustomerPartNumber2, CustomerPartNumber3, EditedBy "
                            "FROM ItemCustomerPartNumber WHERE CustomerID = ? AND ItemID = ?"_s);
        q.exec({acme, item});
        if (!q.next())
            return u"none"_s;
        return q.text(u"CustomerPartNumber1"_s) + u"|"_s + q.text(u"CustomerPartNumber2"_s) + u"|"_s
            + q.text(u"CustomerPartNumber3"_s) + u" by "_s + q.text(u"EditedBy"_s);
    }

    // Keys of the records made in SetUp, filled anew for each test.
    int acme = 0, velvet = 0, linen = 0, silk = 0, retired = 0;
};

TEST_F(PartNumbers, LeavingTheCustomerListLoadsEveryActiveItemWithItsPartNumbers)
{
    frmCustomerPartNumber* f = open();
    EXPECT_EQ(f->windowTitle(), u"Customer Part Number Cross Reference"_s);
    // An inactive customer is not offered in the list.
    EXPECT_EQ(f->cmbCustomer->findText(u"Gone Away"_s), -1);
    f->cmbCustomer->choose(u"ACME"_s);
    EXPECT_EQ(f->cmbCustomer->chosenKey().toInt(), acme);
    EXPECT_LE(f->vsfgItems->rows(), 1) << "choosing loads nothing by itself";

    // Leaving the list is what loads the grid. Tests that skip this call after a choice keep the
    // lines loaded before.
    f->cmbCustomer_LostFocus();
    grid::Grid* g = f->vsfgItems;
    EXPECT_EQ(g->rowCells(0), (QStringList{u"ID"_s, u"ItemID"_s, u"Item Name"_s, u"Category"_s, u"Item Description"_s,
                                           u"Customer Part Number 1"_s, u"Customer Part Number 2"_s,
                                           u"Customer Part Number 3"_s}));
    // Of the active items Linen, Silk and Velvet, Linen comes first by name, directly below the
    // headings, although Velvet was added first.
    EXPECT_EQ(rowOf(f, u"Linen"_s), 1);
    EXPECT_EQ(rowOf(f, u"Retired"_s), -1);
    const int v = rowOf(f, u"Velvet"_s);
    ASSERT_GT(v, 0);
    // The ID column holds the key of the stored row. Velvet has one; Linen, checked below, is
    // listed with an empty ID because nothing is stored for it yet.
    EXPECT_FALSE(g->text(v, PartCol::ColID).isEmpty());
    EXPECT_EQ(g->text(v, PartCol::ColItemID), QString::number(velvet));
    EXPECT_EQ(g->text(v, PartCol::ColCategory), u"PILE"_s);
    EXPECT_EQ(g->text(v, PartCol::ColPart1), u"AC-100"_s);
    EXPECT_TRUE(g->text(rowOf(f, u"Linen"_s), PartCol::ColID).isEmpty());
    // The hidden columns still hold their values: the item key was read from one of them just
    // above.
    for (int col : {PartCol::ColID, PartCol::ColItemID, PartCol::ColDescription})
        EXPECT_TRUE(g->isColHidden(col)) << col;
    EXPECT_EQ(g->cellBackColor(v, PartCol::ColPart3), grid::EditableShade);
    EXPECT_TRUE(g->view()->updatesEnabled()) << "the filled grid is painted";
    // The check relies on the three part number columns being the last in the enum: each column
    // before ColPart1 sets cancel, the others leave it false.
    for (int col = 0; col < PartCol::ColCount; ++col) {
        bool cancel = false;
        f->vsfgItems_BeforeEdit(v, col, cancel);
        EXPECT_EQ(cancel, col < PartCol::ColPart1) << col;
    }
}

TEST_F(PartNumbers, SaveStoresLinesWithPartNumbersOrRowsAndNeverDeletes)
{
    frmCustomerPartNumber* f = open();
    // Set after the window is open, yet it is the name stamped on the rows below, so the save
    // takes the user's name when it runs.
    shell::AppState.CurrentUserName = u"clerk"_s;
    f->cmbCustomer->choose(u"ACME"_s);
    f->cmbCustomer_LostFocus();
    grid::Grid* g = f->vsfgItems;
    const int v = rowOf(f, u"Velvet"_s);
    // Velvet has a stored row, so blanking its three numbers must update that row, not remove it.
    for (int col : {PartCol::ColPart1, PartCol::ColPart2, PartCol::ColPart3})
        g->setText(v, col, QString());
    // The blanks around the number are deliberate: they show that the save does not trim.
    g->setText(rowOf(f, u"Linen"_s), PartCol::ColPart3, u" L-3 "_s);
    f->btnSave_Click();

    EXPECT_EQ(row(velvet), u"|| by clerk"_s) << "blanked, the row stays";
    // Of the two blanks before "by", the first belongs to the typed " L-3 " and the second to the
    // separator that row() adds.
    EXPECT_EQ(row(linen), u"|| L-3  by clerk"_s) << "free text, stored as typed";
    // Silk has neither a stored row nor a number, so the save passes over it instead of adding an
    // empty row.
    EXPECT_EQ(row(silk), u"none"_s);
    EXPECT_EQ(row(retired), u"OLD|| by earlier"_s) << "inactive items are left alone";
    // EnteredBy is written when a row is added and kept on an update: the new Linen row names the
    // clerk, while Velvet still names its first author though its EditedBy has changed.
    EXPECT_EQ(text(u"SELECT EnteredBy FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {linen}), u"clerk"_s);
    EXPECT_EQ(text(u"SELECT EnteredBy FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {velvet}), u"earlier"_s);
    EXPECT_FALSE(g->text(rowOf(f, u"Linen"_s), PartCol::ColID).isEmpty()) << "reloaded with the new row";

    // Saving again adds no second row for Linen.
    f->btnSave_Click();
    // The reload after the first save gave Linen its row's ID, so the second save treats the line
    // as an existing row.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {linen}), 1);
}

TEST_F(PartNumbers, TheSaveTestsItemEntryForTheUserSignedInWhenItRuns)
{
    frmCustomerPartNumber* f = open();
    f->cmbCustomer->choose(u"ACME"_s);
    f->cmbCustomer_LostFocus();
    f->vsfgItems->setText(rowOf(f, u"Linen"_s), PartCol::ColPart1, u"L-1"_s);
    // The window was opened with the permission and stays open while the signed-in user changes. A
    // test made only at opening would let this save through.
    signIn({});
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(row(linen), u"none"_s);
    // A refused save does not reload the grid, so the user's typing survives the refusal.
    EXPECT_EQ(f->vsfgItems->text(rowOf(f, u"Linen"_s), PartCol::ColPart1), u"L-1"_s) << "the edits stay";
}

TEST_F(PartNumbers, ALineAnotherWorkstationGaveARowMeanwhileIsNotWrittenOver)
{
    frmCustomerPartNumber* f = open();
    f->cmbCustomer->choose(u"ACME"_s);
    f->cmbCustomer_LostFocus();
    // Both lines were loaded without a stored row, so the save will try to add one for each.
    f->vsfgItems->setText(rowOf(f, u"Silk"_s), PartCol::ColPart1, u"S-1"_s);
    f->vsfgItems->setText(rowOf(f, u"Linen"_s), PartCol::ColPart1, u"L-1"_s);
    // Stands for another workstation: the row is added behind the window's back, after the load
    // and before the save.
    addRow(u"ItemCustomerPartNumber"_s,
           {{u"ItemID"_s, silk}, {u"CustomerID"_s, acme}, {u"CustomerPartNumber1"_s, u"S-0"_s}});
    messages.answerOk(db::recordChangedText());
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, db::recordChangedTitle());
    // One row with the other workstation's number: the save neither added a second nor replaced
    // "S-0".
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {silk}), 1);
    EXPECT_EQ(text(u"SELECT CustomerPartNumber1 FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {silk}), u"S-0"_s);
    // Linen had no conflict of its own. That it is missing too shows that the lines of a save are
    // stored together or not at all.
    EXPECT_EQ(row(linen), u"none"_s) << "nothing of the save is written";
    EXPECT_EQ(f->vsfgItems->text(rowOf(f, u"Silk"_s), PartCol::ColPart1), u"S-1"_s) << "the edits stay";

    // The table itself holds one row per customer and item.
    EXPECT_THROW(addRow(u"ItemCustomerPartNumber"_s, {{u"ItemID"_s, silk}, {u"CustomerID"_s, acme}}), db::Error);
}

TEST_F(PartNumbers, TheSaveStoresTheLinesOfTheCustomerTheyWereLoadedFor)
{
    // Added before the window opens, so that the customer list contains it.
    const int bolt = addCustomer(conn(), u"Bolt Mills"_s);
    frmCustomerPartNumber* f = open();
    f->btnSave_Click(); // no customer: nothing written, the header only
    EXPECT_EQ(f->vsfgItems->rows(), 1);
    // The two rows are those from SetUp, Velvet's and Retired's.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ItemCustomerPartNumber"_s), 2);

    f->cmbCustomer->choose(u"ACME"_s);
    f->cmbCustomer_LostFocus();
    f->vsfgItems->setText(rowOf(f, u"Silk"_s), PartCol::ColPart1, u"S-1"_s);
    // Chosen without the lost-focus call, so the grid still holds ACME's lines when the save runs.
    f->cmbCustomer->choose(u"Bolt Mills"_s);
    f->btnSave_Click();
    // The Silk line goes to ACME, for whom it was loaded and edited. Using the customer now chosen
    // would file ACME's number under Bolt Mills.
    EXPECT_EQ(number(u"SELECT CustomerID FROM ItemCustomerPartNumber WHERE ItemID = ?"_s, {silk}), acme);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ItemCustomerPartNumber WHERE CustomerID = ?"_s, {bolt}), 0);
    // After storing, the save reloads for the customer now chosen. Velvet was "AC-100" for ACME
    // and is blank here, since Bolt Mills has no numbers.
    EXPECT_TRUE(f->vsfgItems->text(rowOf(f, u"Velvet"_s), PartCol::ColPart1).isEmpty()) << "now Bolt Mills' lines";
}

} // namespace
