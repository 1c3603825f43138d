/*
 * Drives the user entry window through its permission and customer lists and compares what the
 * lists show with what a save puts in the database. A test adds users and customers, loads a name
 * into the window, calls the click and lost-focus handlers directly, saves, then reads the rows
 * back by user ID. After a save the user is loaded again before the lists are looked at, so f is
 * assigned anew and the earlier pointer is dropped. Window, connection and scripted message
 * answers come from the shared fixture.
 */
#include "UserEntryFixture.h"
#include "platform/ui/ComboBox.h"
#include "shell/PermissionNames.h"

#include <QPushButton>
#include <QRadioButton>
#include "Text.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace shell;

namespace {


class UserAccessTest : public UserEntryTest {
protected:
    // Selects the entries with these texts (and only those).
    static void select(ui::ListBox* list, const QStringList& entries)
    {
        // setSelected switches on one entry at a time, so whatever an earlier step left selected
        // has to be cleared first, or it would move along with the new choice.
        list->clearSelection();
        for (const QString& e : entries)
            list->setSelected(list->indexOfText(e), true);
    }
};

TEST_F(UserAccessTest, TheMoveButtonsWalkFromTheLastEntryAndTheSaveWritesTheGrants)
{
    // The state is filled in because a save is refused while Type or State is empty.
    const int ann = addUser(conn(), qs("ann"), {}, qs("User"), {{qs("State"), qs("NC")}});
    frmUserEntry* f = load(qs("ann"));
    const QStringList all = texts(f->lstAllPermissions);
    // With no grants the left list holds the full set of 68 permissions. The later counts follow
    // from it: two granted leave 66.
    ASSERT_EQ(all.size(), 68);
    QStringList sorted = all;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(all, sorted);

    // Selected B and D of A, B, C, D arrive as D, B.
    const QString a = all.at(0), b = all.at(1), c = all.at(2), d = all.at(3);
    // The button walks from the bottom up: D at index 3 moves first and B at index 1 second, each
    // being appended, so the right list reads D, B.
    select(f->lstAllPermissions, {b, d});
    f->btnAdd_Click();
    EXPECT_EQ(texts(f->lstUserPermissions), (QStringList{d, b}));
    EXPECT_EQ(f->lstAllPermissions->count(), 66);
    // Nothing selected: nothing moves.
    f->lstAllPermissions->clearSelection();
    f->btnAdd_Click();
    EXPECT_EQ(f->lstUserPermissions->count(), 2);

    // "< Rem" puts B back at the end of "All Permissions", with its ID.
    select(f->lstUserPermissions, {b});
    f->btnRemove_Click();
    EXPECT_EQ(texts(f->lstUserPermissions), QStringList{d});
    EXPECT_EQ(texts(f->lstAllPermissions).last(), b);
    // The key must travel with the text in both directions, so the entry that came back is
    // compared with the ID stored under that name.
    EXPECT_EQ(f->lstAllPermissions->key(f->lstAllPermissions->count() - 1).toInt(),
              db::scalar(conn(), qs("SELECT ID FROM Permission WHERE Name = ?"), {b}).toInt());

    // "Add >>" reverses the whole list; "<< Rem" right after restores its order.
    const QStringList before = texts(f->lstAllPermissions);
    // D is still granted here, so the left list goes from 67 entries to 68. The two button clicks
    // after this are compared with that full list and not with the sorted one from the start.
    f->btnRemoveAll_Click();
    const QStringList allBack = texts(f->lstAllPermissions);
    f->btnAddAll_Click();
    EXPECT_EQ(f->lstAllPermissions->count(), 0);
    QStringList reversed(allBack.rbegin(), allBack.rend());
    EXPECT_EQ(texts(f->lstUserPermissions), reversed);
    f->btnRemoveAll_Click();
    EXPECT_EQ(texts(f->lstAllPermissions), allBack);
    EXPECT_NE(before, allBack);

    // Grant C and A, save, and load again: both lists ordered by name.
    select(f->lstAllPermissions, {c, a});
    // C lies below A, so C moves first and the right list holds C, A. The grants are nevertheless
    // expected as A, C, since grantsOf does not follow the order of the list.
    f->btnAdd_Click();
    f->btnSave_Click();
    EXPECT_EQ(grantsOf(ann), (QStringList{a, c}));
    f = load(qs("ann"));
    EXPECT_EQ(texts(f->lstUserPermissions), (QStringList{a, c}));
    EXPECT_EQ(f->lstAllPermissions->count(), 66);

    // A save without touching the lists writes back the same grants.
    f->btnSave_Click();
    EXPECT_EQ(grantsOf(ann), (QStringList{a, c}));
    // An emptied list removes them all.
    f = load(qs("ann"));
    f->btnRemoveAll_Click();
    f->btnSave_Click();
    EXPECT_TRUE(grantsOf(ann).isEmpty());
}

TEST_F(UserAccessTest, AnAdminKeepsNoGrantRowsWhileASalesRepHoldsThemLikeAUser)
{
    const int ann = addUser(conn(), qs("ann"), {qs(perm::OrderEntry), qs(perm::ItemEntry)}, qs("User"), {{qs("State"), qs("NC")}});
    const int rex = addUser(conn(), qs("rex"), {qs(perm::OrderEntry)}, qs("Sales Rep"), {{qs("State"), qs("NC")}});

    frmUserEntry* f = load(qs("rex"));
    select(f->lstAllPermissions, {qs(perm::ShipmentEntry)});
    f->btnAdd_Click();
    f->btnSave_Click();
    EXPECT_EQ(grantsOf(rex), (QStringList{qs(perm::OrderEntry), qs(perm::ShipmentEntry)}));

    f = load(qs("ann"));
    ASSERT_TRUE(f->cmbType->choose(qs("Admin")));
    // Choosing the type leaves the entries in place. The grants go at the save, which decides by
    // the type chosen at that moment.
    EXPECT_EQ(f->lstUserPermissions->count(), 2); // shown, but not stored
    f->btnSave_Click();
    EXPECT_EQ(db::scalar(conn(), qs("SELECT Type FROM \"user\" WHERE ID = ?"), {ann}).toString(), qs("Admin"));
    EXPECT_TRUE(grantsOf(ann).isEmpty());
}

TEST_F(UserAccessTest, TheWebLevelDecidesTheCustomerListsAndWhatIsStored)
{
    addCustomer(conn(), qs("Acme"));
    addCustomer(conn(), qs("Bolt Fabrics"));
    addCustomer(conn(), qs("Closed Co"), {{qs("Inactive"), 1}});
    const int ann = addUser(conn(), qs("ann"), {}, qs("User"), {{qs("State"), qs("NC")}});
    // The three ZUROVE customers are not added by this test, they are in the database already.
    // Closed Co is absent because it is inactive.
    const QStringList active{qs("Acme"), qs("Bolt Fabrics"), qs("ZUROVE CONTRACT"), qs("ZUROVE CROSS REFERENCE"),
                             qs("ZUROVE RESIDENTIAL")};

    frmUserEntry* f = open();
    EXPECT_EQ(texts(f->lstAllCustomers), active);

    // A new user is offered the active customers only.
    f->cmbName->setEditText(qs("Nina New"));
    // Setting the text alone looks nobody up. The lookup runs when the box loses focus, so the
    // handler is called by hand.
    f->cmbName_LostFocus();
    EXPECT_EQ(texts(f->lstAllCustomers), active);

    // Usable for the two levels that see customers.
    struct Level {
        QRadioButton* option;
        bool usable;
    };
    // "No Web" comes last so that the widgets are seen going back to disabled after two levels
    // that enabled them.
    for (const Level& l : {Level{f->optWebAdmin, false}, Level{f->optWebSalesRep, true}, Level{f->optWebCustomer, true},
                           Level{f->optNoWeb, false}}) {
        SCOPED_TRACE(l.option->objectName().toStdString());
        l.option->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{f->lstAllCustomers, f->lstUserCustomers, f->btnAddCustomer,
                                                          f->btnRemoveCustomer})
            EXPECT_EQ(w->isEnabled(), l.usable) << w->objectName().toStdString();
    }

    // An existing user also sees inactive customers. One customer moves per click: the current one.
    f = load(qs("ann"));
    // Five active customers plus Closed Co make six.
    EXPECT_EQ(texts(f->lstAllCustomers).size(), 6);
    EXPECT_TRUE(texts(f->lstAllCustomers).contains(qs("Closed Co")));
    f->optWebSalesRep->setChecked(true);
    f->lstAllCustomers->setCurrentRow(f->lstAllCustomers->indexOfText(qs("Closed Co")));
    // Acme is selected but is not the current row, so it has to stay behind when the button is
    // clicked.
    f->lstAllCustomers->setSelected(f->lstAllCustomers->indexOfText(qs("Acme")), true);
    f->btnAddCustomer_Click();
    // The current row is set again before the second click, as the first one took the current
    // entry out of the list.
    f->lstAllCustomers->setCurrentRow(f->lstAllCustomers->indexOfText(qs("Bolt Fabrics")));
    f->btnAddCustomer_Click();
    EXPECT_EQ(texts(f->lstUserCustomers), (QStringList{qs("Closed Co"), qs("Bolt Fabrics")}));
    f->btnSave_Click();
    EXPECT_EQ(db::scalar(conn(), qs("SELECT WebPermission FROM \"user\" WHERE ID = ?"), {ann}).toString(), qs("WebSalesRep"));
    EXPECT_EQ(webCustomersOf(ann), (QStringList{qs("Bolt Fabrics"), qs("Closed Co")}));

    // Loaded again: the level is chosen and the assigned customers are listed by name.
    f = load(qs("ann"));
    EXPECT_TRUE(f->optWebSalesRep->isChecked());
    EXPECT_TRUE(f->lstUserCustomers->isEnabled());
    EXPECT_EQ(texts(f->lstUserCustomers), (QStringList{qs("Bolt Fabrics"), qs("Closed Co")}));
    EXPECT_FALSE(texts(f->lstAllCustomers).contains(qs("Closed Co")));

    // An emptied list keeps the stored customers.
    f->lstUserCustomers->setCurrentRow(0);
    f->btnRemoveCustomer_Click();
    f->lstUserCustomers->setCurrentRow(0);
    f->btnRemoveCustomer_Click();
    EXPECT_EQ(f->lstUserCustomers->count(), 0);
    // The level changes from sales rep to customer, so the save has something to write while the
    // customer list is empty: the new level is stored and the two old rows stay.
    f->optWebCustomer->setChecked(true);
    f->btnSave_Click();
    EXPECT_EQ(db::scalar(conn(), qs("SELECT WebPermission FROM \"user\" WHERE ID = ?"), {ann}).toString(), qs("WebCustomer"));
    EXPECT_EQ(webCustomersOf(ann), (QStringList{qs("Bolt Fabrics"), qs("Closed Co")}));

    // "Web Admin" and "No Web Access" keep none.
    for (const char* level : {"WebAdmin", "None"}) {
        SCOPED_TRACE(level);
        // Each pass starts from one known row. The first pass replaces the two customers left from
        // above, the second replaces the row that the first pass's save removed.
        db::exec(conn(), qs("DELETE FROM WebUserCustomers WHERE UserID = ?"), {ann});
        db::exec(conn(), qs("INSERT INTO WebUserCustomers (UserID, CustomerName) VALUES (?, 'Acme')"), {ann});
        f = load(qs("ann"));
        (QString::fromLatin1(level) == qs("None") ? f->optNoWeb : f->optWebAdmin)->setChecked(true);
        EXPECT_EQ(texts(f->lstUserCustomers), QStringList{qs("Acme")}); // the lists keep their entries
        f->btnSave_Click();
        EXPECT_EQ(db::scalar(conn(), qs("SELECT WebPermission FROM \"user\" WHERE ID = ?"), {ann}).toString(), qs(level));
        EXPECT_TRUE(webCustomersOf(ann).isEmpty());
    }
}

TEST_F(UserAccessTest, AnUnknownStoredLevelShowsNoWebAccessAndANewNameKeepsTheChosenLevel)
{
    addUser(conn(), qs("odd"), {}, qs("User"), {{qs("WebPermission"), QVariant()}});
    frmUserEntry* f = open();
    // Another level is chosen first, so that "No Web" after the lookup must come from loading the
    // user and not from the state the window opened in.
    f->optWebCustomer->setChecked(true);
    f->cmbName->setEditText(qs("odd"));
    // The level chosen above counts as an unsaved edit, so leaving the name box asks before it
    // loads somebody else. No user is loaded yet, hence the wording for a new one.
    messages.answerDiscard(qs("Save the new user?"));
    f->cmbName_LostFocus();
    EXPECT_TRUE(f->optNoWeb->isChecked());
    EXPECT_FALSE(f->lstAllCustomers->isEnabled());

    f->optWebAdmin->setChecked(true);
    f->cmbName->setEditText(qs("Nina New"));
    messages.answerDiscard(qs("Save the changes to user odd?"));
    f->cmbName_LostFocus();
    // Unlike loading a stored user, preparing a new one does not reset the level, even though the
    // edits were discarded.
    EXPECT_TRUE(f->optWebAdmin->isChecked());
}

} // namespace
