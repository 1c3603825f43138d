/*
 * Tests the user entry window from opening to saving and deleting, together with the rules behind
 * it in UserEditor. A typical test adds users with chosen column values, loads one by name, edits
 * widgets, clicks a button and then reads single columns back. Message answers are scripted before
 * the step that raises the message, so their order has to match the order of the prompts. The
 * signed-in user is shared state: signInAs changes it while a window is open, and several tests
 * rely on that. A successful save closes the window, while a refused or failed one leaves it open
 * with its edits.
 */
#include "UserEntryFixture.h"
#include "platform/db/DbError.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PhoneBox.h"
#include "shell/Login.h"
#include "shell/PermissionNames.h"
#include "shell/UserEditor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include "Text.h"
#include "Typing.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {


// The two blanks between the sentences belong to the message text.
const QString usernameExists = QStringLiteral("This username already exists.  Please choose a different username.");

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class UserEditorTest : public UserEntryTest {};

TEST_F(UserEditorTest, OpeningFillsTheListsAndLoadingFindsUsersByNameOrPreparesANewOne)
{
    const int ann = addUser(conn(), qs("ann"), {qs(perm::OrderEntry), qs(perm::CompanyInfo)}, qs("Sales Rep"),
                            {{qs("Name"), qs("Ann Smith")},
                             {qs("Territory"), qs("East")},
                             {qs("State"), qs("NC")},
                             {qs("Phone"), qs("(555) 123-4567")},
                             {qs("AccessDate"), QDate(2024, 1, 2)},
                             {qs("DefaultLocationID"), addLocation(conn(), qs("Back Room"))},
                             {qs("DefaultSalesType"), qs("Container")},
                             {qs("InvoicePrintQty"), 3},
                             {qs("Inactive"), 1}});
    // The territory has to exist before the window opens, because opening is what fills the lists.
    db::exec(conn(), qs("INSERT INTO Territory (Name) VALUES ('East')"));
    addUser(conn(), qs("support"), {}, qs("Admin"), {{qs("Name"), qs("Corvantis")}});

    frmUserEntry* f = open();
    EXPECT_EQ(f->windowTitle(), qs("User Entry/Edit"));
    EXPECT_FALSE(f->isRestricted());
    QStringList names;
    for (int i = 0; i < f->cmbName->count(); ++i)
        names << f->cmbName->itemText(i);
    // The reserved support user is never offered.
    EXPECT_EQ(names, (QStringList{qs("Ann Smith"), qs("boss"), qs("House Account"), qs("Zurove Import")}));
    EXPECT_EQ(f->lstAllPermissions->count(), 68);
    // No type is chosen yet, so the permission lists are filled but cannot be used.
    EXPECT_FALSE(f->lstAllPermissions->isEnabled());
    EXPECT_FALSE(f->btnAddAll->isEnabled());
    EXPECT_FALSE(f->cmbTerritory->isEnabled());
    EXPECT_TRUE(f->optNoWeb->isChecked());
    EXPECT_FALSE(f->lstAllCustomers->isEnabled());
    // With no user loaded the date box shows the test's current day, the same day a new user gets
    // further down.
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15));

    // Letter case aside, the typed name finds the user.
    f->cmbName->setEditText(qs("ann SMITH"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->userId(), ann);
    EXPECT_EQ(f->cmbName->currentText(), qs("Ann Smith"));
    EXPECT_EQ(f->txtUsername->text(), qs("ann"));
    EXPECT_EQ(f->cmbType->currentText(), qs("Sales Rep"));
    EXPECT_TRUE(f->cmbTerritory->isEnabled());
    EXPECT_EQ(f->cmbTerritory->currentText(), qs("East"));
    EXPECT_EQ(f->txtPhone->value(), qs("(555) 123-4567"));
    EXPECT_EQ(f->dtDate->date(), QDate(2024, 1, 2));
    EXPECT_EQ(f->cmbLocation->currentText(), qs("Back Room"));
    EXPECT_EQ(f->cmbSaleType->currentText(), qs("Container"));
    EXPECT_EQ(f->txtInvoicePrintQty->text(), qs("3"));
    EXPECT_EQ(f->txtSalesOrderPrintQty->text(), QString());
    EXPECT_TRUE(f->chkInActive->isChecked());
    EXPECT_EQ(texts(f->lstUserPermissions), (QStringList{qs(perm::CompanyInfo), qs(perm::OrderEntry)}));
    // 68 permissions less the two granted ones: a granted permission is listed on one side only.
    EXPECT_EQ(f->lstAllPermissions->count(), 66);
    EXPECT_TRUE(f->lstAllPermissions->isEnabled());

    // The reserved user loads when its name is typed.
    f->cmbName->setEditText(qs("Corvantis"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->txtUsername->text(), qs("support"));
    EXPECT_EQ(f->cmbType->currentText(), qs("Admin"));
    // An Admin's permission lists are locked, just as they are with no type at all.
    EXPECT_FALSE(f->lstAllPermissions->isEnabled());

    // A name nobody has: a blank new user that keeps the typed name.
    f->cmbName->setEditText(qs("Nina New"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->cmbName->currentText(), qs("Nina New"));
    // An empty ID is what marks the window as holding a new user; the typed name is kept, but the
    // remaining fields go back to their opening state.
    EXPECT_EQ(f->userId(), std::nullopt);
    EXPECT_EQ(f->txtUsername->text(), QString());
    EXPECT_EQ(f->cmbType->currentIndex(), -1);
    EXPECT_EQ(f->lstAllPermissions->count(), 68);
    EXPECT_EQ(f->lstUserPermissions->count(), 0);
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15));
    // Three names were committed in a row without a question, because nothing was edited between
    // them.
    EXPECT_EQ(messages.shown().size(), 0u);
}

TEST_F(UserEditorTest, TheTypeRuleDecidesTerritoryAndPermissionLists)
{
    // Nobody has this name, so the window holds a blank new user whose type can be switched
    // freely.
    frmUserEntry* f = load(qs("Nina New"));
    struct Case {
        const char* type;
        bool territory, permissions;
    };
    // Territory belongs to sales reps only, while permissions are open to sales reps and users.
    // The last row stands for no type chosen.
    const Case cases[] = {{"Sales Rep", true, true}, {"User", false, true}, {"Admin", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // No type can be picked by an empty text, so the selection is cleared by index instead.
        if (*c.type)
            ASSERT_TRUE(f->cmbType->choose(qs(c.type)));
        else
            f->cmbType->chooseIndex(-1);
        EXPECT_EQ(f->cmbTerritory->isEnabled(), c.territory);
        for (QWidget* w : std::initializer_list<QWidget*>{f->lstAllPermissions, f->lstUserPermissions, f->btnAdd,
                                                          f->btnRemove, f->btnAddAll, f->btnRemoveAll})
            EXPECT_EQ(w->isEnabled(), c.permissions) << w->objectName().toStdString();
    }
}

TEST_F(UserEditorTest, AnApostropheTypedIsCutFromTheEndOneCharacterPerMessageAPastedOneIsTakenOut)
{
    frmUserEntry* f = open();
    const QString text = qs("You cannot use apostrophe in user names");
    // This starting text differs from the next one by just the apostrophe, as after a single
    // keystroke.
    f->cmbName->setEditText(qs("abcd"));
    // Typed into the middle: everything after it goes too.
    messages.answerOk(text).answerOk(text).answerOk(text);
    f->cmbName->setEditText(qs("ab'cd"));
    EXPECT_EQ(f->cmbName->currentText(), qs("ab"));
    EXPECT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.last().title, qs("Invalid Input"));

    // Pasted: the apostrophes go, with one message.
    messages.answerOk(text);
    f->cmbName->setEditText(qs("O'Brien O'Neil"));
    // Both apostrophes go for a single message, which brings the total from three to four.
    EXPECT_EQ(f->cmbName->currentText(), qs("OBrien ONeil"));
    EXPECT_EQ(messages.shown().size(), 4u);
}

TEST_F(UserEditorTest, AUserNameAnotherUserHasIsRefusedOnLeavingTheBoxAndAgainAtTheSave)
{
    addUser(conn(), qs("ann"));
    const int bob = addUser(conn(), qs("bob"));
    frmUserEntry* f = load(qs("bob"));

    // The own user name passes; another user's, in any letter case and with blanks, does not.
    f->txtUsername_LostFocus();
    EXPECT_EQ(messages.shown().size(), 0u);
    // This matches "ann" only after the blanks are cut and letter case is ignored, so it covers
    // both at once.
    f->txtUsername->setText(qs(" ANN "));
    messages.answerOk(usernameExists);
    f->txtUsername_LostFocus();
    EXPECT_EQ(messages.last().title, qs("Username Exists"));
    // The refused name is taken out of the box. That counts as an edit to bob, which is why the
    // next name change asks about saving.
    EXPECT_EQ(f->txtUsername->text(), QString());
    // An empty box finds nobody (no user has an empty user name).
    f->txtUsername_LostFocus();
    // The count stays at one: the emptied box raises no second message.
    EXPECT_EQ(messages.shown().size(), 1u);

    // Another name committed is a new user (bob's emptied user name let go):
    // bob's user name typed for it is refused at the save.
    f->cmbName->setEditText(qs("Bobby"));
    messages.answerDiscard(qs("Save the changes to user bob?"));
    leaveBox(f->cmbName);
    // The window no longer holds bob but a new user, so a user name that passed as his own above
    // now belongs to somebody else.
    f->txtUsername->setText(qs("bob"));
    // With the required fields filled, the user name is the one thing left that can stop the save.
    fillRequired(f);
    messages.answerOk(usernameExists);
    f->btnSave_Click();
    EXPECT_FALSE(userIdOf(qs("Bobby")).has_value());
    EXPECT_EQ(f->txtUsername->text(), QString());
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});

    // The unique index stands behind the check.
    EXPECT_THROW(db::exec(conn(), qs("UPDATE \"user\" SET Username = 'ANN' WHERE ID = ?"), {bob}), db::Error);
}

TEST_F(UserEditorTest, ANewUserIsStoredWithTheWriteWhenRulesAndCanLogIn)
{
    frmUserEntry* f = load(qs("Nina New"));
    // The name was typed already, so the message lists just the two fields still empty.
    messages.answerOk(qs("Type and State are required."));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, qs("Type and State are required.")) << "the name typed is not asked for";
    EXPECT_EQ(messages.last().title, qs("Required Fields"));
    EXPECT_FALSE(userIdOf(qs("Nina New")).has_value());

    fillRequired(f, qs("User"));
    // Blanks around the user name and password are cut at the save, while the one inside "pass
    // word" has to survive. The login further down uses the cut forms.
    f->txtUsername->setText(qs("  nina "));
    f->txtPassword->setText(qs("pass word "));
    f->txtCity->setText(qs("Raleigh"));
    f->txtFax->setValue(qs("5550001111"));
    // Three kinds of quantity: a number is stored as it is, a zero is stored as zero, and text
    // that is no number leaves the column null.
    f->txtSalesOrderPrintQty->setText(qs("2"));
    f->txtInvoicePrintQty->setText(qs("0"));
    f->txtPackingSlipPrintQty->setText(qs("abc"));
    f->cmbLocation->choose(qs("VQP - MS"));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());

    const std::optional<int> id = userIdOf(qs("Nina New"));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(column(*id, qs("Username")).toString(), qs("nina"));
    EXPECT_EQ(column(*id, qs("Type")).toString(), qs("User"));
    EXPECT_EQ(column(*id, qs("State")).toString(), qs("NC"));
    EXPECT_EQ(column(*id, qs("City")).toString(), qs("Raleigh"));
    // Ten plain digits went in, and the stored value carries the phone format: 5550001111 becomes
    // (555) 000-1111.
    EXPECT_EQ(column(*id, qs("Fax")).toString(), qs("(555) 000-1111"));
    EXPECT_TRUE(column(*id, qs("Address1")).isNull());
    EXPECT_TRUE(column(*id, qs("Territory")).isNull());
    EXPECT_EQ(column(*id, qs("Inactive")).toInt(), 0);
    EXPECT_EQ(db::toDate(column(*id, qs("AccessDate"))), QDate(2026, 3, 15));
    EXPECT_EQ(db::toDate(column(*id, qs("DateEntered"))), QDate(2026, 3, 15));
    EXPECT_EQ(column(*id, qs("DefaultLocationID")).toInt(),
              db::scalar(conn(), qs("SELECT ID FROM Location WHERE Name = 'VQP - MS'")).toInt());
    EXPECT_EQ(column(*id, qs("DefaultSalesType")).toString(), QString());
    EXPECT_EQ(column(*id, qs("SalesOrderPrintQty")).toInt(), 2);
    EXPECT_EQ(column(*id, qs("InvoicePrintQty")).toInt(), 0);
    // toInt gives 0 for a null too, so this check is what proves that a real zero was stored.
    EXPECT_FALSE(column(*id, qs("InvoicePrintQty")).isNull());
    EXPECT_TRUE(column(*id, qs("PackingSlipPrintQty")).isNull());
    EXPECT_EQ(column(*id, qs("WebPermission")).toString(), qs("None"));
    EXPECT_TRUE(grantsOf(*id).isEmpty());

    // Stored without the blanks around them, as the login compares them.
    EXPECT_TRUE(Login::findUser(conn(), qs("nina"), qs("pass word")).has_value());

    // A sales rep gets the chosen territory; a user without a user name and password gets neither.
    db::exec(conn(), qs("INSERT INTO Territory (Name) VALUES ('West')"));
    f = load(qs("Rex Rep"));
    fillRequired(f, qs("Sales Rep"));
    // The type has to be set before this, since the territory box is enabled for a sales rep only.
    ASSERT_TRUE(f->cmbTerritory->choose(qs("West")));
    f->btnSave_Click();
    const std::optional<int> rex = userIdOf(qs("Rex Rep"));
    ASSERT_TRUE(rex.has_value());
    EXPECT_EQ(column(*rex, qs("Territory")).toString(), qs("West"));
    EXPECT_TRUE(column(*rex, qs("Username")).isNull());
    EXPECT_TRUE(column(*rex, qs("Password")).isNull());
}

TEST_F(UserEditorTest, SavingAnExistingUserKeepsWhatEmptiedBoxesHeldAndANullAccessDate)
{
    // The null sales type and access date are there to show how a save treats each: the first
    // turns into an empty text, the second stays null unless the date is changed.
    const int ann = addUser(conn(), qs("ann"), {}, qs("Sales Rep"),
                            {{qs("Address1"), qs("1 Loom St")},
                             {qs("State"), qs("NC")},
                             {qs("Territory"), qs("East")},
                             {qs("DefaultSalesType"), QVariant()},
                             {qs("AccessDate"), QVariant()},
                             {qs("PickTicketPrintQty"), 6}});
    db::exec(conn(), qs("INSERT INTO Territory (Name) VALUES ('East')"));

    frmUserEntry* f = load(qs("ann"));
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15)); // shown as today
    // For an existing user an emptied box, or a quantity that is no number, means "leave the
    // column alone". For a new user the same input ends as null.
    f->txtAddress1->clear();
    f->txtPassword->clear();
    f->txtPickTicketPrintQty->setText(qs("lots"));
    // Leaving Sales Rep also locks the territory box, and the save then has to spare the stored
    // territory.
    ASSERT_TRUE(f->cmbType->choose(qs("User")));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());

    EXPECT_EQ(column(ann, qs("Address1")).toString(), qs("1 Loom St"));
    EXPECT_EQ(column(ann, qs("Password")).toString(), qs("secret"));
    EXPECT_EQ(column(ann, qs("PickTicketPrintQty")).toInt(), 6);
    EXPECT_EQ(column(ann, qs("Type")).toString(), qs("User"));
    // A sales rep turned user keeps the stored territory.
    EXPECT_EQ(column(ann, qs("Territory")).toString(), qs("East"));
    EXPECT_EQ(column(ann, qs("DefaultSalesType")).toString(), QString());
    // A null would read as an empty text as well, so the line above needs this one to show that
    // the save replaced the null.
    EXPECT_FALSE(column(ann, qs("DefaultSalesType")).isNull());
    // Not changed in the window: still none, so the user still sees everything.
    EXPECT_TRUE(column(ann, qs("AccessDate")).isNull());

    // Changed in the window: stored.
    f = load(qs("ann"));
    // The same save that kept the null before now writes a date; the difference is that the value
    // was changed in the window.
    f->dtDate->setValue(QDate(2025, 7, 1));
    f->btnSave_Click();
    EXPECT_EQ(db::toDate(column(ann, qs("AccessDate"))), QDate(2025, 7, 1));
}

TEST_F(UserEditorTest, ASaveThatFailsHalfwayWritesNothingAndKeepsTheWindow)
{
    frmUserEntry* f = load(qs("Nina New"));
    fillRequired(f);
    // The same grant twice breaks the grant rows' key after the user row was written.
    f->lstUserPermissions->addEntry(qs(perm::OrderEntry), 1);
    f->lstUserPermissions->addEntry(qs(perm::OrderEntry), 1);
    // Answers the message whatever its text, since the wording of a database error is not what is
    // tested; the title is checked instead.
    messages.answerOk();
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, qs("Database Error"));
    // The user row was written before the grants failed, so its absence shows that the whole save
    // was undone and not just the grants.
    EXPECT_FALSE(userIdOf(qs("Nina New")).has_value());
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});
}

TEST_F(UserEditorTest, DeletingHandsOrdersAndCustomersToTheHouseRepAfterPermissionAndConfirmation)
{
    const int rep = addUser(conn(), qs("rep"), {qs(perm::OrderEntry)}, qs("Sales Rep"), {{qs("WebPermission"), qs("WebSalesRep")}});
    addCustomer(conn(), qs("ACME"), {{qs("SalesRep"), rep}});
    // Belongs to another rep and must come through the deletion unchanged.
    addCustomer(conn(), qs("Other Co"), {{qs("SalesRep"), admin}});
    const int order = addOrder(conn(), qs("ACME"), {}, {{qs("SalesRep"), rep}});
    db::exec(conn(), qs("INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, 'ACME')"), {rep});

    // Without "Delete User".
    const int clerk = addUser(conn(), qs("clerk"), {qs(perm::UserEntry)});
    // The clerk may open the window in full but lacks the right to delete, so the refusal can only
    // come from the button's own check.
    signInAs(clerk);
    frmUserEntry* f = load(qs("rep"));
    messages.answerOk(qs("You do not have permission."));
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, qs("Permission Denied"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_TRUE(userIdOf(qs("rep")).has_value());

    // The same window is used on under another user: the right to delete is looked up at the
    // click, not when the window opens.
    signInAs(admin);
    messages.answerNo(qs("Are you sure you want to permanently delete the selected user?"));
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, qs("Delete Confirmation"));
    EXPECT_TRUE(userIdOf(qs("rep")).has_value());

    messages.answerYes();
    f->btnDelete_Click();
    EXPECT_FALSE(userIdOf(qs("rep")).has_value());
    // The order and the customer move to the house rep, so neither is left pointing at a user who
    // no longer exists.
    EXPECT_EQ(db::scalar(conn(), qs("SELECT SalesRep FROM Orders WHERE ID = ?"), {order}).toInt(), UserEditor::HouseSalesRep);
    EXPECT_EQ(db::scalar(conn(), qs("SELECT SalesRep FROM Customer WHERE Name = 'ACME'")).toInt(), UserEditor::HouseSalesRep);
    EXPECT_EQ(db::scalar(conn(), qs("SELECT SalesRep FROM Customer WHERE Name = 'Other Co'")).toInt(), admin);
    // Grants and web customers stay behind.
    EXPECT_EQ(grantsOf(rep), QStringList{qs(perm::OrderEntry)});
    EXPECT_EQ(webCustomersOf(rep), QStringList{qs("ACME")});
    // The window stays open, blank, with the name gone from its list.
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});
    EXPECT_EQ(f->cmbName->currentText(), QString());
    EXPECT_EQ(f->userId(), std::nullopt);
    EXPECT_EQ(f->cmbName->findText(qs("rep")), -1);

    // With no user loaded the confirmation is asked and nothing is written.
    const int users = db::scalar(conn(), qs("SELECT COUNT(*) FROM \"user\"")).toInt();
    f = load(qs("Nobody Yet"));
    messages.answerYes();
    f->btnDelete_Click();
    EXPECT_EQ(db::scalar(conn(), qs("SELECT COUNT(*) FROM \"user\"")).toInt(), users);
    EXPECT_EQ(f->cmbName->currentText(), QString());
}

TEST_F(UserEditorTest, TheHouseAndImportSalesRepsCannotBeDeleted)
{
    const int rep = addUser(conn(), qs("rep"), {}, qs("Sales Rep"));
    for (const char* name : {"House Account", "Zurove Import"}) {
        SCOPED_TRACE(name);
        frmUserEntry* f = load(qs(name));
        // The refusal is the one message scripted, because it comes in place of the confirmation
        // question.
        messages.answerOk(qs("This user cannot be deleted."));
        f->btnDelete_Click();
        EXPECT_EQ(messages.last().title, qs("Permission Denied"));
        EXPECT_TRUE(userIdOf(qs(name)).has_value());
    }
    // Called without the window, so the protection is seen to sit in remove itself; it reports
    // Protected as a result instead of raising a message.
    EXPECT_EQ(UserEditor::remove(conn(), loaded(conn(), QStringLiteral("User"), UserEditor::HouseSalesRep)), UserEditor::DeleteResult::Protected);
    EXPECT_EQ(UserEditor::remove(conn(), loaded(conn(), QStringLiteral("User"), UserEditor::ImportSalesRep)), UserEditor::DeleteResult::Protected);
    // Its customers change hands: their versions rise with the rep.
    const int customer = addCustomer(conn(), qs("ACME"), {{qs("SalesRep"), rep}});
    EXPECT_EQ(UserEditor::remove(conn(), loaded(conn(), QStringLiteral("User"), rep)), UserEditor::DeleteResult::Deleted);
    // Both columns are read in one query: "34 1" is the house rep's ID 34, a blank, and version 1.
    EXPECT_EQ(db::scalar(conn(), qs("SELECT SalesRep || ' ' || Version FROM Customer WHERE ID = ?"), {customer}).toString(),
              qs("34 1"));
}

TEST_F(UserEditorTest, WithoutUserEntryOnlyTheOwnPasswordCanChange)
{
    // The values are picked so that a full save would leave a trace: it would turn the null sales
    // type into an empty text, for example. Territory "Gone" has no row of its own in the
    // Territory table.
    const int ann = addUser(conn(), qs("ann"), {qs(perm::OrderEntry)}, qs("User"),
                            {{qs("State"), qs("NC")},
                             {qs("AccessDate"), QVariant()},
                             {qs("DefaultSalesType"), QVariant()},
                             {qs("Territory"), qs("Gone")},
                             {qs("WebPermission"), qs("WebCustomer")}});
    db::exec(conn(), qs("INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, 'ACME')"), {ann});
    // Signing in comes before opening, because the window settles on its restricted form when it
    // opens.
    signInAs(ann);

    frmUserEntry* f = open();
    ASSERT_TRUE(f->isRestricted());
    EXPECT_EQ(f->cmbName->currentText(), qs("ann"));
    EXPECT_EQ(texts(f->lstUserPermissions), QStringList{qs(perm::OrderEntry)});
    EXPECT_TRUE(f->optWebCustomer->isChecked());
    EXPECT_EQ(texts(f->lstUserCustomers), QStringList{qs("ACME")});
    // Goes through the named widgets instead of a fixed list, so a widget added later is covered
    // too. Unnamed children and those Qt names with "qt_" are parts inside other widgets and are
    // skipped.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(qs("qt_")))
            continue;
        const bool usable = name == qs("txtPassword") || name == qs("btnSave") || name == qs("btnExit");
        EXPECT_EQ(w->isEnabled(), usable) << name.toStdString();
    }

    f->txtPassword->setText(qs("n3w"));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(column(ann, qs("Password")).toString(), qs("n3w"));
    // Nothing else changed.
    EXPECT_TRUE(column(ann, qs("AccessDate")).isNull());
    // Still null, unlike after a full save, which shows that the restricted save left this column
    // alone.
    EXPECT_TRUE(column(ann, qs("DefaultSalesType")).isNull());
    EXPECT_EQ(column(ann, qs("Territory")).toString(), qs("Gone"));
    EXPECT_EQ(column(ann, qs("WebPermission")).toString(), qs("WebCustomer"));
    EXPECT_EQ(grantsOf(ann), QStringList{qs(perm::OrderEntry)});
    EXPECT_EQ(webCustomersOf(ann), QStringList{qs("ACME")});

    // With the own row gone the name box stays empty and the save asks for the required fields.
    db::exec(conn(), qs("DELETE FROM \"user\" WHERE ID = ?"), {ann});
    f = open();
    ASSERT_TRUE(f->isRestricted());
    EXPECT_EQ(f->cmbName->currentText(), QString());
    // Only the end of the message is given here, since the list of fields comes before it; that it
    // starts with the name is checked after the save.
    messages.answerOk(qs("are required."));
    f->btnSave_Click();
    EXPECT_TRUE(messages.last().text.startsWith(qs("Name"))) << messages.last().text.toStdString();
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});
}

TEST_F(UserEditorTest, AnEditorLeftOpenAcrossALogOffSavesWithTheRightsOfTheUserLoggedInNow)
{
    const int ann = addUser(conn(), qs("ann"), {}, qs("User"), {{qs("State"), qs("NC")}});
    const int bob = addUser(conn(), qs("bob"), {}, qs("User"), {{qs("State"), qs("NC")}});
    const QString refusal = qs("You do not have permission to save this record.");

    // Opened in full by the administrator; after a log-off ann, who may not
    // edit users, is logged in.
    frmUserEntry* f = load(qs("Carl New"));
    // Everything a save needs is filled in, so the missing right is the only reason left for
    // refusing it.
    fillRequired(f);
    f->txtUsername->setText(qs("carl"));
    signInAs(ann);
    messages.answerOk(refusal);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, qs("Invalid Permission"));
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});
    EXPECT_FALSE(userIdOf(qs("Carl New")).has_value());
    // What the refused save held is let go.
    messages.answerDiscard(qs("Save the new user?"));
    f->unload();

    // Opened restricted by ann for her own password; bob may not change it.
    f = open();
    ASSERT_TRUE(f->isRestricted());
    f->txtPassword->setText(qs("n3w"));
    // The window still holds ann while bob is signed in. Being restricted is therefore not enough:
    // the save must also compare the loaded user with the one signed in now.
    signInAs(bob);
    messages.answerOk(refusal);
    f->btnSave_Click();
    EXPECT_EQ(column(ann, qs("Password")).toString(), qs("secret"));
    EXPECT_EQ(openWindows(), QStringList{qs("frmUserEntry")});
    // Back as ann, the save goes through.
    signInAs(ann);
    // The refusal left the typed password in the box, so the same click succeeds without typing it
    // again. No answer is scripted, as no message is expected.
    f->btnSave_Click();
    EXPECT_EQ(column(ann, qs("Password")).toString(), qs("n3w"));
    EXPECT_TRUE(openWindows().isEmpty());
}

TEST_F(UserEditorTest, ThePasswordShowsAStarForEveryCharacter)
{
    frmUserEntry* f = open();
    EXPECT_EQ(f->txtPassword->echoMode(), QLineEdit::Password);
    // The echo mode only hides the text; which character is drawn comes from the style hint, an
    // integer, hence the conversion of the star.
    EXPECT_EQ(f->txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, f->txtPassword), int(u'*'));
}

} // namespace
