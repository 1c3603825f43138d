// Two workstations on one database: an item or a kit that the other
// workstation saved, renamed or deleted after this one showed it is never
// written over unseen, stored again, or given its old name back.
#include "ItemsFixture.h"
#include "TestWorkspace.h"
#include "items/ContinuityPeriods.h"
#include "items/ItemRecord.h"
#include "items/ItemRename.h"
#include "items/Kits.h"
#include "items/frmItemEntry.h"
#include "items/frmItemNameChange.h"
#include "items/frmKitEntry.h"
#include "masterdata/VendorRecord.h"
#include "masterdata/VendorRename.h"
#include "platform/db/RowVersion.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "Typing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

class TwoWorkstations : public OnTwoWorkstations<ItemsTest> {
protected:
    void SetUp() override
    {
        OnTwoWorkstations<ItemsTest>::SetUp();
        db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES ('Mill One')"_s);
        velvet = addItem(conn(), u"Velvet Blue"_s,
                         {{u"Vendor"_s, u"Mill One"_s},
                          {u"VendorPartNumber"_s, u"MO-1"_s},
                          {u"Description"_s, u"blue"_s}});
        addCustomer(conn(), u"ACME"_s);
        addOrder(conn(), u"ACME"_s, {{.item = velvet, .quantity = 5}});
    }
    void TearDown() override
    {
        workspace.reset();
        OnTwoWorkstations<ItemsTest>::TearDown();
    }

    std::optional<TestWorkspace> workspace{std::in_place};
    int velvet = 0;
};

// Item Entry shows the item and the user changes its description; meanwhile
// the other workstation saves it, renames it, renames its vendor or deletes
// it. The save is refused, the window keeps what was typed, the item keeps
// the other's name and vendor, and a deleted item is not stored again.
TEST_F(TwoWorkstations, AnItemChangedElsewhereSinceItWasShownIsNeitherWrittenOverNorStoredAgain)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection& a, int item)> act;
        const char* title;
        const char* name; // the item's name afterwards ("" when deleted)
    };
    const Case cases[] = {
        {"saved",
         [](db::Connection& a, int item) {
             const std::optional<StoredItem> stored = loadItem(a, item);
             saveItem(a, stored->loadedRow(), stored->fields, {});
         },
         "Record Changed", "Velvet Blue"},
        {"renamed",
         [](db::Connection& a, int item) {
             ASSERT_EQ(itemNameChange(a, loadItem(a, item)->loadedRow(), u"Velvet Blue"_s, u"Velvet Navy"_s).run(),
                       records::RenameCheck::Ok);
         },
         "Record Changed", "Velvet Navy"},
        {"its vendor renamed",
         [](db::Connection& a, int) {
             ASSERT_EQ(masterdata::vendorNameChange(a, masterdata::loadVendor(a, u"Mill One"_s)->loadedRow(),
                                                    u"Mill One"_s, u"Mill 1"_s)
                           .run(),
                       records::RenameCheck::Ok);
         },
         "Record Changed", "Velvet Blue"},
        {"deleted",
         [](db::Connection& a, int item) { db::exec(a, u"DELETE FROM Item WHERE ID = ?"_s, {item}); },
         "Record Deleted", ""},
    };
    frmItemEntry* f = ui::Workspace::open<frmItemEntry>().first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::exec(conn(), u"DELETE FROM Item WHERE ID <> 3833"_s);
        db::exec(conn(), u"UPDATE Vendor SET Name = 'Mill One' WHERE Name = 'Mill 1'"_s);
        const int item = addItem(conn(), u"Velvet Blue"_s,
                                 {{u"Vendor"_s, u"Mill One"_s}, {u"VendorPartNumber"_s, u"MO-1"_s},
                                  {u"Description"_s, u"blue"_s}});
        f->showItem(item);
        ASSERT_EQ(f->itemId(), item);
        f->txtDescription->setText(u"navy blue"_s);

        c.act(otherWorkstation(), item);
        messages.answerOk();
        f->btnSave_Click();

        EXPECT_EQ(messages.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(f->txtDescription->text(), u"navy blue"_s) << "the window keeps its input";
        EXPECT_EQ(f->itemId(), item);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Item WHERE ID <> 3833"_s), *c.name ? 1 : 0);
        EXPECT_EQ(itemText(item, u"Name"_s), QString::fromLatin1(c.name));
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Item WHERE Description = 'navy blue'"_s), 0);
    }
}

// The rename window renames the item its editor showed; the other
// workstation saved the item in between: refused the same way, window open.
TEST_F(TwoWorkstations, ARenameOfAnItemChangedSinceItWasShownIsRefused)
{
    frmItemEntry* f = ui::Workspace::open<frmItemEntry>().first;
    f->showItem(velvet);
    f->btnChangeName_Click();
    auto* rename = ui::Workspace::find<frmItemNameChange>();
    ASSERT_TRUE(rename);
    rename->txtNewName->setText(u"Velvet Navy"_s);

    const std::optional<StoredItem> stored = loadItem(otherWorkstation(), velvet);
    saveItem(otherWorkstation(), stored->loadedRow(), stored->fields, {});
    messages.answerOk(db::recordChangedText());
    rename->btnChange_Click();

    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(ui::Workspace::find<frmItemNameChange>(), rename);
    EXPECT_EQ(itemText(velvet, u"Name"_s), u"Velvet Blue"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT ItemName FROM OrderItems"_s).toString(), u"Velvet Blue"_s);
}

// Kit entry shows a kit; the other workstation saves or deletes it before
// this one saves or deletes it: refused, the other's kit as it left it.
TEST_F(TwoWorkstations, AKitChangedOrDeletedElsewhereSinceItWasShownIsNotWrittenOver)
{
    const int apple = addItem(conn(), u"Apple Linen"_s);
    ASSERT_EQ(saveKit(conn(), std::nullopt, u"Linens"_s, false, {velvet}), KitSaveResult::Saved);
    auto* form = ui::Workspace::open<frmKitEntry>().first;
    form->cmbKitName->setEditText(u"Linens"_s);
    leaveBox(form->cmbKitName);
    ASSERT_EQ(form->lstKitItems->count(), 1);
    form->lstAllItems->setCurrentRow(form->lstAllItems->indexOfKey(apple));
    form->btnAdd_Click();

    // Another member chosen there.
    const std::optional<StoredKit> theirs = loadKit(otherWorkstation(), u"Linens"_s);
    ASSERT_EQ(saveKit(otherWorkstation(), theirs->loadedRow(), u"Linens"_s, true, {velvet, velvet}),
              KitSaveResult::Saved);
    messages.answerOk(db::recordChangedText());
    form->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(form->lstKitItems->count(), 2) << "the window keeps its members";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems WHERE ItemID = ?"_s, {velvet}), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems WHERE ItemID = ?"_s, {apple}), 0);

    messages.answerYes().answerOk(db::recordChangedText());
    form->btnDelete_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 1);

    // Deleted there: this one's save says so and does not store the kit again.
    form->cmbKitName->setEditText(QString());
    leaveBox(form->cmbKitName);
    form->cmbKitName->setEditText(u"Linens"_s);
    leaveBox(form->cmbKitName);
    deleteKit(otherWorkstation(), loadKit(otherWorkstation(), u"Linens"_s)->loadedRow(), u"Linens"_s);
    messages.answerOk(db::recordDeletedText());
    form->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Deleted"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems"_s), 0);
}

// A continuity period the other workstation changed after Item Entry showed
// it is neither written over by Update nor removed by Delete, the fields
// keeping what was typed; shown again, it is updated over the other's
// change. One deleted there is said to be gone and is not stored again.
TEST_F(TwoWorkstations, AContinuityPeriodChangedElsewhereSinceItWasShownIsNotWrittenOver)
{
    ASSERT_EQ(savePeriod(conn(), {0, velvet, u"ACME"_s, u"1/1/2026"_s, u"6/30/2026"_s, u"spring"_s}), PeriodCheck::Ok);
    const auto endDate = [&] { return db::scalar(conn(), u"SELECT MAX(EndDate) FROM ItemContinuity"_s).toString(); };
    frmItemEntry* f = ui::Workspace::open<frmItemEntry>().first;
    f->showItem(velvet);
    f->vsfgCont->setCurrentCell(1, 2);
    ASSERT_NE(f->continuityId(), 0);
    f->txtEndDate->setText(u"7/31/2026"_s);

    db::exec(otherWorkstation(), u"UPDATE ItemContinuity SET EndDate = '8/31/2026', EditedBy = 'ann'"_s);
    messages.answerOk(db::recordChangedText());
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(messages.last().title, db::recordChangedTitle());
    EXPECT_EQ(endDate(), u"8/31/2026"_s);
    EXPECT_EQ(f->txtEndDate->text(), u"7/31/2026"_s) << "the fields keep what was typed";

    messages.answerYes().answerOk(db::recordChangedText());
    f->btnContinuityDelete_Click();
    EXPECT_EQ(messages.last().title, db::recordChangedTitle());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 1);

    f->showItem(velvet);
    f->vsfgCont->setCurrentCell(1, 1);
    EXPECT_EQ(f->txtEndDate->text(), u"8/31/2026"_s);
    f->txtEndDate->setText(u"9/30/2026"_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(endDate(), u"9/30/2026"_s);

    f->vsfgCont->setCurrentCell(1, 2);
    db::exec(otherWorkstation(), u"DELETE FROM ItemContinuity"_s);
    messages.answerOk(u"The selected Continuity has been deleted by another user."_s);
    f->btnContinuityUpdate_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
}

} // namespace
