/*
 * Drives the kit entry window through its widgets and click handlers against a test database,
 * checking what it shows, what it stores and which messages it raises. The fixture stores items
 * first and then opens the window, so the item list is filled by the time a test starts. A test
 * types a name and leaves the box, which loads the kit of that name, then picks members and clicks
 * Save or Delete. Replies to message boxes are queued before the click that raises them, and the
 * title or text is checked afterwards.
 */
#include "ItemsFixture.h"
#include "TestWorkspace.h"
#include "items/Kits.h"
#include "items/frmKitEntry.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "Typing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

// Holds one open window for a test. The form pointer belongs to the workspace, so it is valid just
// as long as that workspace exists.
class KitEntry : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        apple = addItem(conn(), u"Apple Linen"_s, {{u"Description"_s, u"green"_s}});
        obrien = addItem(conn(), u"O'Brien Twill"_s, {{u"Description"_s, u"brown"_s}});
        // An inactive item, there to show that the window's item list leaves it out.
        addItem(conn(), u"Old Stock"_s, {{u"Inactive"_s, 1}});
        form = ui::Workspace::open<frmKitEntry>().first;
    }

    // Adds a member the way a user does, by selecting its row and clicking Add. The ASSERT leaves
    // this helper but not the calling test, which runs on after a failed pick.
    void pick(int itemId)
    {
        const int i = form->lstAllItems->indexOfKey(itemId);
        ASSERT_GE(i, 0);
        form->lstAllItems->setCurrentRow(i);
        form->btnAdd_Click();
    }

    QStringList kitTexts() const
    {
        QStringList out;
        for (int i = 0; i < form->lstKitItems->count(); ++i)
            out << form->lstKitItems->text(i);
        return out;
    }

    // Optional so that a test can destroy the workspace and build a new one midway; form must then
    // be fetched again.
    std::optional<TestWorkspace> workspace{std::in_place};
    frmKitEntry* form = nullptr;
    int apple = 0;
    int obrien = 0;
};

TEST_F(KitEntry, AKitIsNamedFilledSavedAndShownAgain)
{
    EXPECT_EQ(form->windowTitle(), u"Kit Entry/Edit"_s);
    // The two active items added in SetUp plus one that the base fixture supplies; Old Stock is
    // missing.
    ASSERT_EQ(form->lstAllItems->count(), 3) << "the active items";
    EXPECT_EQ(form->lstAllItems->text(1), u"O'Brien Twill -- brown"_s);

    messages.answerOk(u"No Item selected."_s);
    form->btnAdd_Click();
    EXPECT_EQ(messages.last().title, u"No Item Selected"_s);

    form->cmbKitName->setEditText(u"Bob's Bundle"_s);
    leaveBox(form->cmbKitName);
    pick(obrien);
    pick(apple);
    // The same item picked again becomes a second member, and memberIds keeps the order of the
    // clicks.
    pick(obrien);
    EXPECT_EQ(form->memberIds(), (QList<int>{obrien, apple, obrien}));
    // Removal goes by row and not by item: row 2 is the second O'Brien, and the one in row 0
    // stays.
    form->lstKitItems->setCurrentRow(2);
    form->btnRemove_Click();
    EXPECT_EQ(form->memberIds(), (QList<int>{obrien, apple}));
    form->chkInActive->setChecked(true);
    form->btnSave_Click();
    // The one message so far is the earlier "No Item selected.", so the save went through
    // silently.
    EXPECT_TRUE(messages.shown().size() == 1u);
    // A successful save clears the name and members and adds the new kit to the name list.
    EXPECT_EQ(form->cmbKitName->currentText(), QString());
    EXPECT_EQ(form->lstKitItems->count(), 0);
    EXPECT_EQ(form->cmbKitName->count(), 1);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Status FROM Kit WHERE KitName = ?"_s, {u"Bob's Bundle"_s}).toString(),
              u"InActive"_s);

    // Typing the name shows the kit, its members by name.
    form->cmbKitName->setEditText(u"bob's bundle"_s);
    leaveBox(form->cmbKitName);
    // Picked as O'Brien then Apple, but shown by item name, so Apple comes first.
    EXPECT_EQ(kitTexts(), QStringList({u"Apple Linen -- green"_s, u"O'Brien Twill -- brown"_s}));
    EXPECT_TRUE(form->chkInActive->isChecked());
    // Another name that matches no kit empties the members.
    form->cmbKitName->setEditText(u"bob's bundle 2"_s);
    leaveBox(form->cmbKitName);
    EXPECT_TRUE(kitTexts().isEmpty());
}

TEST_F(KitEntry, ANewNameTypedKeyByKeyIsNotCompletedFromTheStoredKits)
{
    ASSERT_EQ(saveKit(conn(), std::nullopt, u"Bob's Bundle"_s, false, {apple}), KitSaveResult::Saved);
    // The kit was stored after SetUp had opened the window, so the window is opened anew with the
    // kit already in the database.
    workspace.reset();
    workspace.emplace();
    form = ui::Workspace::open<frmKitEntry>().first;
    form->cmbKitName->setFocus();
    // Real key events are needed here, since setEditText would bypass any completion; "Bo" is a
    // prefix of the stored "Bob's Bundle".
    QTest::keyClicks(form->cmbKitName->lineEdit(), u"Bo"_s);
    EXPECT_EQ(form->cmbKitName->currentText(), u"Bo"_s);
    EXPECT_TRUE(form->lstKitItems->count() == 0) << "no kit is named Bo";
    pick(obrien);
    form->btnSave_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems WHERE KitName = 'Bo'"_s), 1);
    // The stored kit still has its single member, so the save went to a new kit named Bo.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems WHERE KitName = ?"_s, {u"Bob's Bundle"_s}), 1);
}

TEST_F(KitEntry, SaveAndDeleteNeedItemEntryAndANameWithMembers)
{
    form->cmbKitName->setEditText(u"   "_s);
    leaveBox(form->cmbKitName);
    pick(apple);
    messages.answerOk(u"Kit Name is required."_s);
    form->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Kit Name is required."_s) << "the items picked are not asked for";
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);

    // The members picked stay while the name is corrected.
    form->cmbKitName->setEditText(u"Linens"_s);
    leaveBox(form->cmbKitName);
    EXPECT_EQ(form->lstKitItems->count(), 1);
    // Signed in without permissions: the save is refused and no kit row is written, while the
    // window keeps its input for the next attempt.
    signIn({}, u"viewer"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    form->btnSave_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 0);

    signIn({u"Item Entry"_s}, u"buyer"_s);
    form->btnSave_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems"_s), 1);

    // The save just before cleared the window, so Delete finds no kit to act on.
    messages.answerOk(u"No Kit selected."_s);
    form->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"No Kit Selected"_s);

    form->cmbKitName->choose(u"Linens"_s);
    signIn({}, u"viewer2"_s);
    messages.answerOk(u"You do not have permission to delete this record."_s);
    form->btnDelete_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 1);

    signIn({u"Item Entry"_s}, u"buyer2"_s);
    // Answering No leaves the kit in place; the Yes that follows removes the kit, its members and
    // its entry in the name list.
    messages.answerNo(u"Are you sure you want to delete the 'Linens' Kit?"_s);
    form->btnDelete_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 1);
    messages.answerYes(u"Linens"_s);
    form->btnDelete_Click();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems"_s), 0);
    EXPECT_EQ(form->cmbKitName->count(), 0);
}

} // namespace
