/*
 * Drives the vendor and location entry windows and the vendor rename window through their boxes
 * and click handlers, then checks the window and the database rows. A test opens a window with an
 * explicit permission list, chooses a name or types one and leaves the box, queues the answers to
 * the messages it expects, and calls the handler. Both fixtures store one named row and one record
 * that refers to it by name, so renames and deletes can be followed into the referring table.
 * Answers have to be queued before the step that raises the message.
 */
#include "EditorFixture.h"
#include "masterdata/HandOffs.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "masterdata/frmVendorNameChange.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PhoneBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "Text.h"
#include "Typing.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {


// Purchase order entry as far as the vendor editor sees it.
struct PurchaseOrderEntryDouble {
    QStringList names;
    VendorHandBack handBack()
    {
        // The callback captures this, so the double has to stay alive while the hand-back can
        // still be called. Each vendor handed back adds one entry, which lets a test tell one call
        // from two.
        return {.vendorSaved = [this](const QString& name) { names << name; }};
    }
};

// Stores the vendor "Weaver" and an item bought from it. The vendor "Other" is there without being
// added here, which is why the tests count two vendors before any delete.
class VendorEditor : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The phone is stored in the punctuated form that the phone box returns, so the tests can
        // compare box and column directly.
        addRow(u"Vendor"_s, {{u"Name"_s, u"Weaver"_s},
                             {u"Phone"_s, u"(555) 123-4567"_s},
                             {u"City"_s, u"Lyon"_s},
                             {u"State"_s, u"NY"_s}});
        // The item holds the vendor's name, not a key. A rename or delete therefore has to rewrite
        // Item as well, and the tests look this row up again to see that it did.
        item = addItem(conn(), u"Velvet"_s, {{u"Vendor"_s, u"Weaver"_s}});
    }
    void TearDown() override
    {
        // A double provided by a test is a local of the test body and is already gone here, so its
        // callback is withdrawn before the base teardown runs.
        vendorToPurchaseOrder.withdraw();
        EditorTest::TearDown();
    }
    frmVendorEntry* open(const QStringList& permissions)
    {
        return openEditor<frmVendorEntry>(permissions);
    }
    int item = 0;
};

TEST_F(VendorEditor, AStoredNameFillsTheWindowAndANewNameEmptiesIt)
{
    frmVendorEntry* f = open({qs(perm::VendorEntry)});
    EXPECT_EQ(f->windowTitle(), u"Vendor Entry/Edit"_s);
    EXPECT_EQ(f->btnSave->text(), u"Save And Close"_s);
    EXPECT_TRUE(f->btnSave->isDefault());
    // Setting the text chooses no list entry; the lookup comes with leaving the box. It ignores
    // case, so "weaver" finds the row and takes its stored spelling.
    f->cmbName->setEditText(u"weaver"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"Weaver"_s) << "the stored spelling";
    EXPECT_EQ(f->txtPhone->value(), u"(555) 123-4567"_s);
    EXPECT_EQ(f->txtCity->text(), u"Lyon"_s);
    EXPECT_EQ(f->cmbState->currentText(), u"NY"_s);
    EXPECT_TRUE(f->btnChangeName->isVisibleTo(f));

    f->cmbName->setEditText(u"Weaver "_s); // a blank typed after the name stays
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"Weaver "_s);
    // "Weaver M" only begins like a stored name. It has to count as a new vendor with no ID and
    // empty boxes, or Weaver's details would be carried over to it.
    f->cmbName->setEditText(u"Weaver M"_s);
    leaveBox(f->cmbName);
    EXPECT_FALSE(f->vendorId().has_value());
    EXPECT_TRUE(f->txtCity->text().isEmpty());
    EXPECT_EQ(f->txtPhone->value(), QString());
    // An index of -1 means that no state is chosen at all.
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_FALSE(f->btnChangeName->isVisibleTo(f));

    // The message appears while the box is being left, so its answer is queued first. The
    // apostrophe is then taken out and the rest kept: "Weaver'" becomes "Weaver".
    messages.answerOk(u"You cannot use apostrophe in vendor names"_s);
    f->cmbName->setEditText(u"Weaver'"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"Weaver"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Input"_s);
}

TEST_F(VendorEditor, TheSaveWritesOnlyFilledBoxesAndCloses)
{
    frmVendorEntry* f = open({qs(perm::VendorEntry)});
    f->cmbName->choose(u"Weaver"_s);
    // An emptied box means "leave the column alone", not "clear it": Phone and City keep their
    // stored values while the filled Country is written.
    f->txtPhone->setValue(QString());
    f->txtCity->clear();
    f->txtCountry->setText(u"France"_s);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(text(u"SELECT Phone FROM Vendor WHERE Name = 'Weaver'"_s), u"(555) 123-4567"_s);
    EXPECT_EQ(text(u"SELECT City FROM Vendor WHERE Name = 'Weaver'"_s), u"Lyon"_s);
    EXPECT_EQ(text(u"SELECT Country FROM Vendor WHERE Name = 'Weaver'"_s), u"France"_s);

    f = open({qs(perm::VendorEntry)});
    // The blanks around a new name are dropped by the save, so the row is found as "Loom Works".
    f->cmbName->setEditText(u"  Loom Works  "_s);
    leaveBox(f->cmbName);
    // Ten bare digits are stored punctuated: 5551234567 becomes (555) 123-4567.
    f->txtFax->setValue(u"5551234567"_s);
    f->btnSave_Click();
    EXPECT_EQ(text(u"SELECT Fax FROM Vendor WHERE Name = 'Loom Works'"_s), u"(555) 123-4567"_s);
    // In a new row a box left empty gives NULL, not an empty string.
    EXPECT_TRUE(db::scalar(conn(), u"SELECT Phone FROM Vendor WHERE Name = 'Loom Works'"_s).isNull());
}

TEST_F(VendorEditor, TheSaveRefusesWithoutPermissionOrName)
{
    frmVendorEntry* f = open({});
    // A usable name is typed first, so the missing permission is the only reason left for the
    // refusal.
    f->cmbName->setEditText(u"Loom Works"_s);
    leaveBox(f->cmbName);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);

    f = open({qs(perm::VendorEntry)});
    // A name of blanks alone counts as no name. The window stays open so that one can still be
    // typed.
    f->cmbName->setEditText(u"   "_s);
    leaveBox(f->cmbName);
    messages.answerOk(u"Name is Required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);
    EXPECT_FALSE(f->isUnloaded());
    // "Other" and "Weaver": neither refused save added a row.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Vendor"_s), 2);
}

TEST_F(VendorEditor, OpenedFromPurchaseOrderEntryTheSaveHandsTheVendorBack)
{
    PurchaseOrderEntryDouble purchasing;
    // The hand-back is provided before the window opens, and it stays provided for the rest of the
    // test.
    vendorToPurchaseOrder.provide(purchasing.handBack());
    restart({qs(perm::VendorEntry)});
    openVendorEntryFromPurchaseOrder();
    EXPECT_TRUE(shell::AppState.VendorEntryFromPurchaseOrder);
    frmVendorEntry* f = ui::Workspace::find<frmVendorEntry>();
    f->cmbName->setEditText(u" Loom Works "_s);
    leaveBox(f->cmbName);
    f->btnSave_Click();
    EXPECT_EQ(purchasing.names, QStringList{u"Loom Works"_s});
    // The save has to reset the flag, or the next vendor entered from the menu would be handed to
    // the purchase order too.
    EXPECT_FALSE(shell::AppState.VendorEntryFromPurchaseOrder);

    // Opened from the menu, nothing is handed back.
    settle();
    f = ui::Workspace::open<frmVendorEntry>().first;
    f->cmbName->setEditText(u"Third"_s);
    leaveBox(f->cmbName);
    f->btnSave_Click();
    // The callback is still in place here, so the unchanged count shows that the flag decides
    // whether a vendor is handed back.
    EXPECT_EQ(purchasing.names.size(), 1);
}

TEST_F(VendorEditor, TheDeleteNeedsDeleteLocationAndSparesOther)
{
    // Permission to enter vendors does not include deleting them; that takes DeleteLocation, which
    // covers vendors as well as locations.
    frmVendorEntry* f = open({qs(perm::VendorEntry)});
    f->cmbName->choose(u"Weaver"_s);
    messages.answerOk(u"You do not have permission."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Permission Denied"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);

    f = open({qs(perm::DeleteLocation)});
    f->cmbName->choose(u"Other"_s);
    // Only the refusal is queued and no yes or no, so "Other" has to be turned down before any
    // confirmation is asked.
    messages.answerOk(u"\"Other\" cannot be deleted"_s);
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Vendor"_s), 2);

    f->cmbName->choose(u"Weaver"_s);
    messages.answerNo(u"Are you sure you want to permanently delete the selected Vendor?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Vendor"_s), 2);

    messages.answerYes(u"Are you sure you want to permanently delete the selected Vendor?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Vendor"_s), 1);
    // Items of a deleted vendor move to "Other", which is why "Other" itself must stay.
    EXPECT_EQ(text(u"SELECT Vendor FROM Item WHERE ID = ?"_s, {item}), u"Other"_s);
    EXPECT_TRUE(f->cmbName->currentText().isEmpty());
    // The list is read again after the delete and holds "Other" alone, while the window stays open
    // and empty.
    EXPECT_EQ(f->cmbName->count(), 1);
    EXPECT_FALSE(f->isUnloaded());
}

TEST_F(VendorEditor, TheRenameWindowRenamesAndRefusesOther)
{
    frmVendorEntry* f = open({qs(perm::VendorEntry), qs(perm::VendorNameChange)});
    f->cmbName->choose(u"Other"_s);
    f->btnChangeName_Click();
    auto* w = ui::Workspace::find<frmVendorNameChange>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Change Vendor Name"_s);
    w->txtNewName->setText(u"Misc"_s);
    messages.answerOk(u"\"Other\" cannot be renamed"_s);
    // The rename window opens for "Other" too; the refusal comes with the Change button and leaves
    // the window open.
    w->btnChange_Click();
    EXPECT_FALSE(w->isUnloaded());

    f->cmbName->choose(u"Weaver"_s);
    // The rename window from the first attempt is still open and is used again: the same pointer
    // now shows "Weaver" as the old name.
    f->btnChangeName_Click();
    EXPECT_EQ(w->txtOldName->text(), u"Weaver"_s);
    w->txtNewName->setText(u"Weaver Mills"_s);
    // The answers are queued in the order the boxes appear: the question first, then the notice of
    // success.
    messages.answerYes(u"Are you sure you want to change this Vendor's name to Weaver Mills?"_s)
        .answerOk(u"The Vendor's name has been changed"_s);
    w->btnChange_Click();
    EXPECT_TRUE(w->isUnloaded());
    // The editor behind follows the rename. It shows the new name with the vendor's other columns
    // unchanged, and the item carries the new name as well.
    EXPECT_EQ(f->cmbName->currentText(), u"Weaver Mills"_s);
    EXPECT_EQ(f->txtCity->text(), u"Lyon"_s);
    EXPECT_EQ(text(u"SELECT Vendor FROM Item WHERE ID = ?"_s, {item}), u"Weaver Mills"_s);
}

TEST_F(VendorEditor, TheRenameWindowRefusesWithoutPermissionAndForATakenName)
{
    frmVendorEntry* f = open({qs(perm::VendorEntry)});
    f->cmbName->choose(u"Weaver"_s);
    // The button opens the rename window without VendorNameChange; the permission is tested when
    // the change is made.
    f->btnChangeName_Click();
    auto* w = ui::Workspace::find<frmVendorNameChange>();
    w->txtNewName->setText(u"Weaver Mills"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    w->btnChange_Click();

    f = open({qs(perm::VendorNameChange)});
    f->cmbName->choose(u"Weaver"_s);
    f->btnChangeName_Click();
    w = ui::Workspace::find<frmVendorNameChange>();
    // The check for a taken name ignores case, so "other" collides with the stored "Other".
    w->txtNewName->setText(u"other"_s);
    messages.answerOk(u"The new Vendor name you have entered already exists in the database.  Please choose another name."_s);
    w->btnChange_Click();
    EXPECT_EQ(messages.last().title, u"Vendor Exists"_s);
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(text(u"SELECT Vendor FROM Item WHERE ID = ?"_s, {item}), u"Weaver"_s);
}

// Stores an inactive location "Dock 2" and an order that refers to it by name, so a delete can be
// followed into Orders.
class LocationEditor : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addLocation(conn(), u"Dock 2"_s, {{u"City"_s, u"Austin"_s}, {u"Description"_s, u"North dock"_s}, {u"InActive"_s, 1}});
        order = addOrder(conn(), u"ZUROVE CONTRACT"_s, {}, {{u"Location"_s, u"Dock 2"_s}});
    }
    frmLocationEntry* open(const QStringList& permissions)
    {
        return openEditor<frmLocationEntry>(permissions);
    }
    int order = 0;
};

TEST_F(LocationEditor, AStoredNameFillsTheWindowAndTheSaveWritesFilledBoxesAndTheInactiveFlag)
{
    frmLocationEntry* f = open({qs(perm::LocationEntry)});
    EXPECT_EQ(f->windowTitle(), u"Location Entry/Edit"_s);
    EXPECT_GE(f->cmbName->findText(u"Dock 2"_s), 0) << "inactive locations are listed";
    f->cmbName->choose(u"Dock 2"_s);
    EXPECT_EQ(f->txtCity->text(), u"Austin"_s);
    EXPECT_EQ(f->txtDescription->toPlainText(), u"North dock"_s);
    EXPECT_TRUE(f->chkInActive->isChecked());

    f->cmbName->setEditText(u"Dock 3"_s);
    leaveBox(f->cmbName);
    EXPECT_TRUE(f->txtCity->text().isEmpty());
    // A new name also clears the inactive tick, so a new location starts out active.
    EXPECT_FALSE(f->chkInActive->isChecked());

    // Going back to the stored name fills the boxes again, which gives the save below a full
    // record to change.
    f->cmbName->setEditText(u"Dock 2"_s);
    leaveBox(f->cmbName);
    f->txtCity->clear();
    f->txtZip->setText(u"78701"_s);
    // Unlike an empty text box, an unticked flag is written: InActive goes from 1 to 0 while the
    // emptied City stays "Austin".
    f->chkInActive->setChecked(false);
    f->btnSave_Click();
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(text(u"SELECT City FROM Location WHERE Name = 'Dock 2'"_s), u"Austin"_s);
    EXPECT_EQ(text(u"SELECT Zip FROM Location WHERE Name = 'Dock 2'"_s), u"78701"_s);
    EXPECT_EQ(number(u"SELECT InActive FROM Location WHERE Name = 'Dock 2'"_s), 0);

    f = open({qs(perm::LocationEntry)});
    f->cmbName->setEditText(u"Dock 3  "_s);
    leaveBox(f->cmbName);
    // The box itself cuts the text, before any save: of 300 characters 255 remain.
    f->txtDescription->setPlainText(QString(300, u'x'));
    EXPECT_EQ(f->txtDescription->toPlainText().size(), 255);
    f->btnSave_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 3' AND InActive = 0"_s), 1);
}

TEST_F(LocationEditor, TheSaveAndDeleteRefuseWithTheirMessages)
{
    frmLocationEntry* f = open({});
    f->cmbName->setEditText(u"Dock 3"_s);
    leaveBox(f->cmbName);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    // The name typed is not a stored location, yet the permission is what gets reported, with a
    // wording and title different from the save's.
    messages.answerOk(u"You do not have permission."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Permission Denied"_s);

    f = open({qs(perm::LocationEntry)});
    f->cmbName->setEditText(u"  "_s);
    leaveBox(f->cmbName);
    messages.answerOk(u"Name is Required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);

    messages.answerOk(u"You cannot use apostrophe in location names"_s);
    f->cmbName->setEditText(u"Dock'"_s);
    leaveBox(f->cmbName);
    EXPECT_EQ(f->cmbName->currentText(), u"Dock"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location"_s), 2);
}

TEST_F(LocationEditor, TheDeleteMovesDocumentsToDeletedAndEmptiesTheWindow)
{
    frmLocationEntry* f = open({qs(perm::DeleteLocation)});
    f->cmbName->choose(u"Dock 2"_s);
    messages.answerNo(u"Are you sure you want to permanently delete the selected Location?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 2'"_s), 1);

    messages.answerYes(u"It cannot be undone."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 2'"_s), 0);
    // Orders of the deleted location are kept and marked "DELETED" in place of its name.
    EXPECT_EQ(text(u"SELECT Location FROM Orders WHERE ID = ?"_s, {order}), u"DELETED"_s);
    EXPECT_TRUE(f->cmbName->currentText().isEmpty());
    EXPECT_TRUE(f->txtCity->text().isEmpty());
    EXPECT_EQ(f->cmbName->findText(u"Dock 2"_s), -1);
    EXPECT_FALSE(f->isUnloaded());

    // An empty name asks, changes nothing and still refills the list.
    messages.answerYes(u"It cannot be undone."_s);
    f->btnDelete_Click();
    EXPECT_EQ(f->cmbName->count(), 1);
}

TEST_F(LocationEditor, AFailedDeleteShowsTheDatabasesMessageAndKeepsTheWindowAsItWas)
{
    frmLocationEntry* f = open({qs(perm::DeleteLocation)});
    f->cmbName->choose(u"Dock 2"_s);
    {
        // The block confines the injected failure to this one click, so the checks after it run
        // against a working table.
        FailingTable failing(conn(), u"Location"_s, u"DELETE"_s);
        messages.answerYes(u"It cannot be undone."_s).answerOk(u"injected failure"_s);
        f->btnDelete_Click();
    }
    EXPECT_EQ(messages.last().title, u"Database Error"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
    EXPECT_EQ(f->cmbName->currentText(), u"Dock 2"_s);
    EXPECT_EQ(f->txtCity->text(), u"Austin"_s);
    // The order still names "Dock 2", so a failed delete leaves no half-done change behind. A
    // depth of 0 shows that its transaction was ended as well.
    EXPECT_EQ(text(u"SELECT Location FROM Orders WHERE ID = ?"_s, {order}), u"Dock 2"_s);
    EXPECT_EQ(conn().transactionDepth(), 0);
}

} // namespace
