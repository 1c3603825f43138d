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
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

const QString usernameExists = QStringLiteral("This username already exists.  Please choose a different username.");

class UserEditorTest : public UserEntryTest {};

TEST_F(UserEditorTest, OpeningFillsTheListsAndLoadingFindsUsersByNameOrPreparesANewOne)
{
    const int ann = addUser(conn(), s("ann"), {s(perm::OrderEntry), s(perm::CompanyInfo)}, s("Sales Rep"),
                            {{s("Name"), s("Ann Smith")},
                             {s("Territory"), s("East")},
                             {s("State"), s("NC")},
                             {s("Phone"), s("(555) 123-4567")},
                             {s("AccessDate"), QDate(2024, 1, 2)},
                             {s("DefaultLocationID"), addLocation(conn(), s("Back Room"))},
                             {s("DefaultSalesType"), s("Container")},
                             {s("InvoicePrintQty"), 3},
                             {s("Inactive"), 1}});
    db::exec(conn(), s("INSERT INTO Territory (Name) VALUES ('East')"));
    addUser(conn(), s("support"), {}, s("Admin"), {{s("Name"), s("Corvantis")}});

    frmUserEntry* f = open();
    EXPECT_EQ(f->windowTitle(), s("User Entry/Edit"));
    EXPECT_FALSE(f->isRestricted());
    QStringList names;
    for (int i = 0; i < f->cmbName->count(); ++i)
        names << f->cmbName->itemText(i);
    // The reserved support user is never offered.
    EXPECT_EQ(names, (QStringList{s("Ann Smith"), s("boss"), s("House Account"), s("Zurove Import")}));
    EXPECT_EQ(f->lstAllPermissions->count(), 68);
    EXPECT_FALSE(f->lstAllPermissions->isEnabled());
    EXPECT_FALSE(f->btnAddAll->isEnabled());
    EXPECT_FALSE(f->cmbTerritory->isEnabled());
    EXPECT_TRUE(f->optNoWeb->isChecked());
    EXPECT_FALSE(f->lstAllCustomers->isEnabled());
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15));

    // Letter case aside, the typed name finds the user.
    f->cmbName->setEditText(s("ann SMITH"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->txtUserID->text(), QString::number(ann));
    EXPECT_EQ(f->cmbName->currentText(), s("Ann Smith"));
    EXPECT_EQ(f->txtUsername->text(), s("ann"));
    EXPECT_EQ(f->cmbType->currentText(), s("Sales Rep"));
    EXPECT_TRUE(f->cmbTerritory->isEnabled());
    EXPECT_EQ(f->cmbTerritory->currentText(), s("East"));
    EXPECT_EQ(f->txtPhone->value(), s("(555) 123-4567"));
    EXPECT_EQ(f->dtDate->date(), QDate(2024, 1, 2));
    EXPECT_EQ(f->cmbLocation->currentText(), s("Back Room"));
    EXPECT_EQ(f->cmbSaleType->currentText(), s("Container"));
    EXPECT_EQ(f->txtInvoicePrintQty->text(), s("3"));
    EXPECT_EQ(f->txtSalesOrderPrintQty->text(), QString());
    EXPECT_TRUE(f->chkInActive->isChecked());
    EXPECT_EQ(texts(f->lstUserPermissions), (QStringList{s(perm::CompanyInfo), s(perm::OrderEntry)}));
    EXPECT_EQ(f->lstAllPermissions->count(), 66);
    EXPECT_TRUE(f->lstAllPermissions->isEnabled());

    // The reserved user loads when its name is typed.
    f->cmbName->setEditText(s("Corvantis"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->txtUsername->text(), s("support"));
    EXPECT_EQ(f->cmbType->currentText(), s("Admin"));
    EXPECT_FALSE(f->lstAllPermissions->isEnabled());

    // A name nobody has: a blank new user that keeps the typed name.
    f->cmbName->setEditText(s("Nina New"));
    f->cmbName_LostFocus();
    EXPECT_EQ(f->cmbName->currentText(), s("Nina New"));
    EXPECT_EQ(f->txtUserID->text(), QString());
    EXPECT_EQ(f->txtUsername->text(), QString());
    EXPECT_EQ(f->cmbType->currentIndex(), -1);
    EXPECT_EQ(f->lstAllPermissions->count(), 68);
    EXPECT_EQ(f->lstUserPermissions->count(), 0);
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15));
    EXPECT_EQ(messages.shown().size(), 0u);
}

TEST_F(UserEditorTest, TheTypeRuleDecidesTerritoryAndPermissionLists)
{
    frmUserEntry* f = load(s("Nina New"));
    struct Case {
        const char* type;
        bool territory, permissions;
    };
    const Case cases[] = {{"Sales Rep", true, true}, {"User", false, true}, {"Admin", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (*c.type)
            ASSERT_TRUE(f->cmbType->choose(s(c.type)));
        else
            f->cmbType->chooseIndex(-1);
        EXPECT_EQ(f->cmbTerritory->isEnabled(), c.territory);
        for (QWidget* w : std::initializer_list<QWidget*>{f->lstAllPermissions, f->lstUserPermissions, f->btnAdd,
                                                          f->btnRemove, f->btnAddAll, f->btnRemoveAll})
            EXPECT_EQ(w->isEnabled(), c.permissions) << w->objectName().toStdString();
    }
}

TEST_F(UserEditorTest, AnApostropheInTheNameIsCutFromTheEndOneCharacterPerMessage)
{
    frmUserEntry* f = open();
    const QString text = s("You cannot use apostrophe in user names");
    messages.answerOk(text);
    f->cmbName->setEditText(s("O'"));
    EXPECT_EQ(f->cmbName->currentText(), s("O"));
    EXPECT_EQ(messages.last().title, s("Invalid Input"));

    // Pasted into the middle: everything after it goes too.
    messages.answerOk(text).answerOk(text).answerOk(text);
    f->cmbName->setEditText(s("ab'cd"));
    EXPECT_EQ(f->cmbName->currentText(), s("ab"));
    EXPECT_EQ(messages.shown().size(), 4u);
}

TEST_F(UserEditorTest, AUserNameAnotherUserHasIsRefusedOnLeavingTheBoxAndAgainAtTheSave)
{
    addUser(conn(), s("ann"));
    const int bob = addUser(conn(), s("bob"));
    frmUserEntry* f = load(s("bob"));

    // The own user name passes; another user's, in any letter case and with blanks, does not.
    f->txtUsername_LostFocus();
    EXPECT_EQ(messages.shown().size(), 0u);
    f->txtUsername->setText(s(" ANN "));
    messages.answerOk(usernameExists);
    f->txtUsername_LostFocus();
    EXPECT_EQ(messages.last().title, s("Username Exists"));
    EXPECT_EQ(f->txtUsername->text(), QString());
    // An empty box finds nobody (no user has an empty user name).
    f->txtUsername_LostFocus();
    EXPECT_EQ(messages.shown().size(), 1u);

    // A changed name is a new user: bob's user name, still in the box, is refused at the save.
    f->txtUsername->setText(s("bob"));
    f->cmbName->setEditText(s("Bobby"));
    fillRequired(f);
    messages.answerOk(usernameExists);
    f->btnSave_Click();
    EXPECT_FALSE(userIdOf(s("Bobby")).has_value());
    EXPECT_EQ(f->txtUsername->text(), QString());
    EXPECT_EQ(openWindows(), QStringList{s("frmUserEntry")});

    // The unique index stands behind the check.
    EXPECT_THROW(db::exec(conn(), s("UPDATE \"user\" SET Username = 'ANN' WHERE ID = ?"), {bob}), db::Error);
}

TEST_F(UserEditorTest, ANewUserIsStoredWithTheWriteWhenRulesAndCanLogIn)
{
    frmUserEntry* f = load(s("Nina New"));
    messages.answerOk(s("Name, State, and Type are Required."));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, s("Required Fields"));
    EXPECT_FALSE(userIdOf(s("Nina New")).has_value());

    fillRequired(f, s("User"));
    f->txtUsername->setText(s("  nina "));
    f->txtPassword->setText(s("pass word "));
    f->txtCity->setText(s("Raleigh"));
    f->txtFax->setValue(s("5550001111"));
    f->txtSalesOrderPrintQty->setText(s("2"));
    f->txtInvoicePrintQty->setText(s("0"));
    f->txtPackingSlipPrintQty->setText(s("abc"));
    f->cmbLocation->choose(s("VQP - MS"));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());

    const std::optional<int> id = userIdOf(s("Nina New"));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(column(*id, s("Username")).toString(), s("nina"));
    EXPECT_EQ(column(*id, s("Type")).toString(), s("User"));
    EXPECT_EQ(column(*id, s("State")).toString(), s("NC"));
    EXPECT_EQ(column(*id, s("City")).toString(), s("Raleigh"));
    EXPECT_EQ(column(*id, s("Fax")).toString(), s("(555) 000-1111"));
    EXPECT_TRUE(column(*id, s("Address1")).isNull());
    EXPECT_TRUE(column(*id, s("Territory")).isNull());
    EXPECT_EQ(column(*id, s("Inactive")).toInt(), 0);
    EXPECT_EQ(db::toDate(column(*id, s("AccessDate"))), QDate(2026, 3, 15));
    EXPECT_EQ(db::toDate(column(*id, s("DateEntered"))), QDate(2026, 3, 15));
    EXPECT_EQ(column(*id, s("DefaultLocationID")).toInt(),
              db::scalar(conn(), s("SELECT ID FROM Location WHERE Name = 'VQP - MS'")).toInt());
    EXPECT_EQ(column(*id, s("DefaultSalesType")).toString(), QString());
    EXPECT_EQ(column(*id, s("SalesOrderPrintQty")).toInt(), 2);
    EXPECT_EQ(column(*id, s("InvoicePrintQty")).toInt(), 0);
    EXPECT_FALSE(column(*id, s("InvoicePrintQty")).isNull());
    EXPECT_TRUE(column(*id, s("PackingSlipPrintQty")).isNull());
    EXPECT_EQ(column(*id, s("WebPermission")).toString(), s("None"));
    EXPECT_TRUE(grantsOf(*id).isEmpty());

    // Stored without the blanks around them, as the login compares them.
    EXPECT_TRUE(Login::findUser(conn(), s("nina"), s("pass word")).has_value());

    // A sales rep gets the chosen territory; a user without a user name and password gets neither.
    db::exec(conn(), s("INSERT INTO Territory (Name) VALUES ('West')"));
    f = load(s("Rex Rep"));
    fillRequired(f, s("Sales Rep"));
    ASSERT_TRUE(f->cmbTerritory->choose(s("West")));
    f->btnSave_Click();
    const std::optional<int> rex = userIdOf(s("Rex Rep"));
    ASSERT_TRUE(rex.has_value());
    EXPECT_EQ(column(*rex, s("Territory")).toString(), s("West"));
    EXPECT_TRUE(column(*rex, s("Username")).isNull());
    EXPECT_TRUE(column(*rex, s("Password")).isNull());
}

TEST_F(UserEditorTest, SavingAnExistingUserKeepsWhatEmptiedBoxesHeldAndANullAccessDate)
{
    const int ann = addUser(conn(), s("ann"), {}, s("Sales Rep"),
                            {{s("Address1"), s("1 Loom St")},
                             {s("State"), s("NC")},
                             {s("Territory"), s("East")},
                             {s("DefaultSalesType"), QVariant()},
                             {s("AccessDate"), QVariant()},
                             {s("PickTicketPrintQty"), 6}});
    db::exec(conn(), s("INSERT INTO Territory (Name) VALUES ('East')"));

    frmUserEntry* f = load(s("ann"));
    EXPECT_EQ(f->dtDate->date(), QDate(2026, 3, 15)); // shown as today
    f->txtAddress1->clear();
    f->txtPassword->clear();
    f->txtPickTicketPrintQty->setText(s("lots"));
    ASSERT_TRUE(f->cmbType->choose(s("User")));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());

    EXPECT_EQ(column(ann, s("Address1")).toString(), s("1 Loom St"));
    EXPECT_EQ(column(ann, s("Password")).toString(), s("secret"));
    EXPECT_EQ(column(ann, s("PickTicketPrintQty")).toInt(), 6);
    EXPECT_EQ(column(ann, s("Type")).toString(), s("User"));
    // A sales rep turned user keeps the stored territory.
    EXPECT_EQ(column(ann, s("Territory")).toString(), s("East"));
    EXPECT_EQ(column(ann, s("DefaultSalesType")).toString(), QString());
    EXPECT_FALSE(column(ann, s("DefaultSalesType")).isNull());
    // Not changed in the window: still none, so the user still sees everything.
    EXPECT_TRUE(column(ann, s("AccessDate")).isNull());

    // Changed in the window: stored.
    f = load(s("ann"));
    f->dtDate->setValue(QDate(2025, 7, 1));
    f->btnSave_Click();
    EXPECT_EQ(db::toDate(column(ann, s("AccessDate"))), QDate(2025, 7, 1));
}

TEST_F(UserEditorTest, ASaveThatFailsHalfwayWritesNothingAndKeepsTheWindow)
{
    frmUserEntry* f = load(s("Nina New"));
    fillRequired(f);
    // The same grant twice breaks the grant rows' key after the user row was written.
    f->lstUserPermissions->addEntry(s(perm::OrderEntry), 1);
    f->lstUserPermissions->addEntry(s(perm::OrderEntry), 1);
    messages.answerOk();
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, s("Database Error"));
    EXPECT_FALSE(userIdOf(s("Nina New")).has_value());
    EXPECT_EQ(openWindows(), QStringList{s("frmUserEntry")});
}

TEST_F(UserEditorTest, DeletingHandsOrdersAndCustomersToTheHouseRepAfterPermissionAndConfirmation)
{
    const int rep = addUser(conn(), s("rep"), {s(perm::OrderEntry)}, s("Sales Rep"), {{s("WebPermission"), s("WebSalesRep")}});
    addCustomer(conn(), s("ACME"), {{s("SalesRep"), rep}});
    addCustomer(conn(), s("Other Co"), {{s("SalesRep"), admin}});
    const int order = addOrder(conn(), s("ACME"), {}, {{s("SalesRep"), rep}});
    db::exec(conn(), s("INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, 'ACME')"), {rep});

    // Without "Delete User".
    const int clerk = addUser(conn(), s("clerk"), {s(perm::UserEntry)});
    signInAs(clerk);
    frmUserEntry* f = load(s("rep"));
    messages.answerOk(s("You do not have permission."));
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, s("Permission Denied"));
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_TRUE(userIdOf(s("rep")).has_value());

    signInAs(admin);
    messages.answerNo(s("Are you sure you want to permanently delete the selected user?"));
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, s("Delete Confirmation"));
    EXPECT_TRUE(userIdOf(s("rep")).has_value());

    messages.answerYes();
    f->btnDelete_Click();
    EXPECT_FALSE(userIdOf(s("rep")).has_value());
    EXPECT_EQ(db::scalar(conn(), s("SELECT SalesRep FROM Orders WHERE ID = ?"), {order}).toInt(), UserEditor::HouseSalesRep);
    EXPECT_EQ(db::scalar(conn(), s("SELECT SalesRep FROM Customer WHERE Name = 'ACME'")).toInt(), UserEditor::HouseSalesRep);
    EXPECT_EQ(db::scalar(conn(), s("SELECT SalesRep FROM Customer WHERE Name = 'Other Co'")).toInt(), admin);
    // Grants and web customers stay behind.
    EXPECT_EQ(grantsOf(rep), QStringList{s(perm::OrderEntry)});
    EXPECT_EQ(webCustomersOf(rep), QStringList{s("ACME")});
    // The window stays open, blank, with the name gone from its list.
    EXPECT_EQ(openWindows(), QStringList{s("frmUserEntry")});
    EXPECT_EQ(f->cmbName->currentText(), QString());
    EXPECT_EQ(f->txtUserID->text(), QString());
    EXPECT_EQ(f->cmbName->findText(s("rep")), -1);

    // With no user loaded the confirmation is asked and nothing is written.
    const int users = db::scalar(conn(), s("SELECT COUNT(*) FROM \"user\"")).toInt();
    f = load(s("Nobody Yet"));
    messages.answerYes();
    f->btnDelete_Click();
    EXPECT_EQ(db::scalar(conn(), s("SELECT COUNT(*) FROM \"user\"")).toInt(), users);
    EXPECT_EQ(f->cmbName->currentText(), QString());
}

TEST_F(UserEditorTest, TheHouseAndImportSalesRepsCannotBeDeleted)
{
    const int rep = addUser(conn(), s("rep"), {}, s("Sales Rep"));
    for (const char* name : {"House Account", "Zurove Import"}) {
        SCOPED_TRACE(name);
        frmUserEntry* f = load(s(name));
        messages.answerOk(s("This user cannot be deleted."));
        f->btnDelete_Click();
        EXPECT_EQ(messages.last().title, s("Permission Denied"));
        EXPECT_TRUE(userIdOf(s(name)).has_value());
    }
    EXPECT_EQ(UserEditor::remove(conn(), UserEditor::HouseSalesRep), UserEditor::DeleteResult::Protected);
    EXPECT_EQ(UserEditor::remove(conn(), UserEditor::ImportSalesRep), UserEditor::DeleteResult::Protected);
    EXPECT_EQ(UserEditor::remove(conn(), rep), UserEditor::DeleteResult::Deleted);
}

TEST_F(UserEditorTest, WithoutUserEntryOnlyTheOwnPasswordCanChange)
{
    const int ann = addUser(conn(), s("ann"), {s(perm::OrderEntry)}, s("User"),
                            {{s("State"), s("NC")},
                             {s("AccessDate"), QVariant()},
                             {s("DefaultSalesType"), QVariant()},
                             {s("Territory"), s("Gone")},
                             {s("WebPermission"), s("WebCustomer")}});
    db::exec(conn(), s("INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, 'ACME')"), {ann});
    signInAs(ann);

    frmUserEntry* f = open();
    ASSERT_TRUE(f->isRestricted());
    EXPECT_EQ(f->cmbName->currentText(), s("ann"));
    EXPECT_EQ(texts(f->lstUserPermissions), QStringList{s(perm::OrderEntry)});
    EXPECT_TRUE(f->optWebCustomer->isChecked());
    EXPECT_EQ(texts(f->lstUserCustomers), QStringList{s("ACME")});
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(s("qt_")))
            continue;
        const bool usable = name == s("txtPassword") || name == s("btnSave") || name == s("btnExit");
        EXPECT_EQ(w->isEnabled(), usable) << name.toStdString();
    }

    f->txtPassword->setText(s("n3w"));
    f->btnSave_Click();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(column(ann, s("Password")).toString(), s("n3w"));
    // Nothing else changed.
    EXPECT_TRUE(column(ann, s("AccessDate")).isNull());
    EXPECT_TRUE(column(ann, s("DefaultSalesType")).isNull());
    EXPECT_EQ(column(ann, s("Territory")).toString(), s("Gone"));
    EXPECT_EQ(column(ann, s("WebPermission")).toString(), s("WebCustomer"));
    EXPECT_EQ(grantsOf(ann), QStringList{s(perm::OrderEntry)});
    EXPECT_EQ(webCustomersOf(ann), QStringList{s("ACME")});

    // With the own row gone the name box stays empty and the save asks for the required fields.
    db::exec(conn(), s("DELETE FROM \"user\" WHERE ID = ?"), {ann});
    f = open();
    ASSERT_TRUE(f->isRestricted());
    EXPECT_EQ(f->cmbName->currentText(), QString());
    messages.answerOk(s("Name, State, and Type are Required."));
    f->btnSave_Click();
    EXPECT_EQ(openWindows(), QStringList{s("frmUserEntry")});
}

} // namespace
