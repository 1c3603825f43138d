/*
 * Follows control between the purchase order window and its neighbours. Choosing "(Add New ...)"
 * opens the vendor or item editor and sets a flag in the shared AppState; saving there closes the
 * editor, clears the flag and hands the new name back to the order. The item inquiries go the
 * other way and open a stored order, subject to the user's permission.
 */
#include "PurchasingFixture.h"
#include "items/HandOffs.h"
#include "items/frmItemEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace purchasing;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

using HandOffTest = PurchasingTest;

// A closed window is deleted by a posted event. The tests run no event loop, so it is delivered
// here; until then the editor could still be found.
void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Items depend on the vendor, so the item box stays disabled until the new vendor has come back.
TEST_F(HandOffTest, ANewVendorSavedInTheVendorEditorIsChosenInTheOrder)
{
    frmPurchaseOrderEntry* f = open();
    ASSERT_TRUE(f->cmbVendor->choose(u"(Add New Vendor)"_s));
    auto* editor = ui::Workspace::find<masterdata::frmVendorEntry>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(AppState.VendorEntryFromPurchaseOrder);
    EXPECT_FALSE(f->cmbItem->isEnabled());

    editor->cmbName->setEditText(u"Weaver & Sons"_s);
    leaveBox(editor->cmbName);
    editor->btnSave_Click();
    settle();
    EXPECT_EQ(ui::Workspace::find<masterdata::frmVendorEntry>(), nullptr);
    EXPECT_FALSE(AppState.VendorEntryFromPurchaseOrder);
    EXPECT_EQ(f->cmbVendor->currentText(), u"Weaver & Sons"_s);
    EXPECT_TRUE(f->cmbItem->isEnabled());
    EXPECT_EQ(f->cmbItem->count(), 1); // "(Add New Item)" alone: the vendor has no items yet
}

TEST_F(HandOffTest, ANewItemSavedInTheItemEditorIsChosenInTheLineEditor)
{
    // The item editor chooses this category below, so it has to exist first.
    db::exec(conn(), u"INSERT INTO Category (Name) VALUES ('UPHOLSTERY')"_s);
    frmPurchaseOrderEntry* f = open();
    chooseVendor(f);
    ASSERT_TRUE(f->cmbItem->choose(u"(Add New Item)"_s));
    auto* editor = ui::Workspace::find<items::frmItemEntry>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(AppState.ItemEntryFromPurchaseOrder);
    EXPECT_EQ(editor->cmbVendor->currentText(), u"Mill One"_s);
    // The vendor is fixed by the order, so the editor shows it but does not let it be changed.
    EXPECT_FALSE(editor->cmbVendor->isEnabled());

    editor->txtItem->setText(u"Cotton Duck"_s);
    ASSERT_TRUE(editor->cmbCategory->choose(u"UPHOLSTERY"_s));
    editor->txtVendorPart->setText(u"CD-7"_s);
    editor->txtDescription->setText(u"heavy duck"_s);
    editor->txtFactoryCost->setText(u"3.25"_s);
    editor->btnSave_Click();
    settle();
    EXPECT_EQ(ui::Workspace::find<items::frmItemEntry>(), nullptr);
    EXPECT_FALSE(AppState.ItemEntryFromPurchaseOrder);
    EXPECT_EQ(f->cmbItem->currentText(), u"Cotton Duck"_s);

    // Leaving the box runs the lookup that brings in the part number and cost; the line then comes
    // to 4 x 3.25 = 13.
    f->cmbItem_LostFocus();
    f->txtQty->setText(u"4"_s);
    f->btnInsert_Click();
    EXPECT_EQ(f->vsfgItems->rowCells(1).mid(0, 7),
              (QStringList{u"1"_s, u"Cotton Duck"_s, u"CD-7"_s, u"4"_s, u"0"_s, u"3.25"_s, u"13"_s}));
}

// The permission is checked on this way in too: without it the call returns false and no window
// appears.
TEST_F(HandOffTest, TheItemInquiriesOpenAnOrderForUsersHoldingPurchaseOrderEntry)
{
    const int po = addOrder(u"Annex"_s, {{apple, 10}});
    signIn({QString::fromLatin1(perm::ItemEntry)});
    messages.answerOk(u"You do not have permission to view this screen."_s);
    EXPECT_FALSE(items::purchaseOrderEntryWindow.call(&items::PurchaseOrderEntryWindow::openPurchaseOrder, po));
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);

    signIn(clerkPermissions());
    EXPECT_TRUE(items::purchaseOrderEntryWindow.call(&items::PurchaseOrderEntryWindow::openPurchaseOrder, po));
    frmPurchaseOrderEntry* f = ui::Workspace::find<frmPurchaseOrderEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtPONumber->text(), QString::number(po));
    EXPECT_EQ(f->vsfgItems->text(1, linecol::Item), u"Apple Linen"_s);
}

// The order window may be gone by the time an editor saves. The hand-back must then not open one.
TEST_F(HandOffTest, AHandBackToAClosedWindowDoesNothing)
{
    vendorSavedForPurchaseOrder(u"Mill One"_s);
    itemSavedForPurchaseOrder(u"Apple Linen"_s);
    EXPECT_EQ(ui::Workspace::find<frmPurchaseOrderEntry>(), nullptr);
}

} // namespace
