/*
 * Drives the customer entry window, and the rename window it opens, against a test database and
 * checks the boxes, stored rows and messages that result. A test usually opens the editor with a
 * list of permissions, commits a name so that a stored customer fills the window, changes some
 * boxes and calls a button's handler directly. Apart from one test that works with real message
 * boxes, expected messages are queued with their answers before the step that raises them. ACME
 * and Bolt are stored before each test, and the hand-off to order entry is withdrawn after it. The
 * rename tests reuse this fixture, since a rename must also show in the editor.
 */
#include "EditorFixture.h"
#include "LateInput.h"
#include "masterdata/HandOffs.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerNameChange.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include "Text.h"
#include "Typing.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {


// Order entry as far as the customer editor sees it.
struct OrderEntryDouble {
    // Names handed back, in order of arrival; empty means that no save reported one.
    QStringList names;
    CustomerHandBack handBack()
    {
        // The callback captures this, so the double must stay alive and in place while a save can
        // still reach it.
        return {.customerSaved = [this](const QString& name) { names << name; }};
    }
};

// The two stored customers differ on purpose: ACME has nearly all its boxes filled, while Bolt is
// inactive and has a billing name without a billing address. Going from one to the other therefore
// shows whether old values stay behind.
class CustomerEditor : public EditorTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the rows below use its conn() and repId.
        EditorTest::SetUp();
        // No discount or credit limit is given, so the window has to come up with its own value
        // for them. The sales rep is stored by id, though the list shows a name.
        addCustomer(conn(), u"ACME"_s,
                    {{u"Address1"_s, u"1 Loom Rd"_s},
                     {u"Phone"_s, u"555-0100"_s},
                     {u"State"_s, u"TX"_s},
                     {u"Terms"_s, u"Net 30"_s},
                     {u"Zone"_s, u"EAST"_s},
                     {u"CustomerType"_s, u"RETAIL"_s},
                     {u"SalesRep"_s, repId},
                     {u"TaxRate"_s, 8.25},
                     {u"OceanFreightRate"_s, 12},
                     {u"Memo"_s, u"Call first"_s},
                     {u"BillTo"_s, u"ACME Billing"_s},
                     {u"BillAddress1"_s, u"PO Box 7"_s}});
        addCustomer(conn(), u"Bolt"_s, {{u"Inactive"_s, 1}, {u"BillTo"_s, u"Bolt Billing"_s}});
    }
    void TearDown() override
    {
        // Runs after tests that never provided a hand-off too, so a callback into one test's local
        // double cannot carry over into the next test.
        customerToOrderEntry.withdraw();
        EditorTest::TearDown();
    }
    // The default is just enough permission to save. An empty list passed explicitly stays empty
    // and stands for a user without permissions.
    frmCustomerEntry* open(const QStringList& permissions = {qs(perm::CustomerEntry)})
    {
        return openEditor<frmCustomerEntry>(permissions);
    }
    // The name put into the box and the box left: the name is committed.
    static void type(frmCustomerEntry* f, const QString& name)
    {
        f->cmbCustomer->setEditText(name);
        leaveBox(f->cmbCustomer);
    }
    // Chooses every list entry a save requires.
    static void chooseRequired(frmCustomerEntry* f)
    {
        // TX is also what the refusal test looks for afterwards to see that the input was kept.
        f->cmbState->choose(u"TX"_s);
        f->cmbTerms->choose(u"Net 30"_s);
        f->cmbSalesRep->choose(u"Rita Rep"_s);
        f->cmbZone->choose(u"EAST"_s);
        f->cmbType->choose(u"RETAIL"_s);
    }
};

TEST_F(CustomerEditor, OpensWithEveryCustomerAndItsListsAndNothingChosen)
{
    frmCustomerEntry* f = open();
    EXPECT_EQ(f->objectName(), u"frmCustomerEntry"_s);
    EXPECT_EQ(f->windowTitle(), u"Customer Entry/Edit"_s);
    QStringList names;
    for (int i = 0; i < f->cmbCustomer->count(); ++i)
        names << f->cmbCustomer->itemText(i);
    // The ZUROVE names are not added by SetUp, so they come with the test database. Bolt is
    // expected as well: an inactive customer stays in the list.
    EXPECT_EQ(names, (QStringList{u"ACME"_s, u"Bolt"_s, u"ZUROVE CONTRACT"_s, u"ZUROVE CROSS REFERENCE"_s,
                                  u"ZUROVE RESIDENTIAL"_s}));
    // Rita and the two seeded reps (house account and partner import).
    EXPECT_EQ(f->cmbSalesRep->count(), 3);
    // An invalid QVariant means that no rep is chosen, which differs from a chosen rep with key 0.
    EXPECT_EQ(f->cmbSalesRep->chosenKey(), QVariant());
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_EQ(f->cmbBillState->count(), f->cmbState->count());
    EXPECT_EQ(f->txtTaxRate->text(), u"0"_s);
    EXPECT_EQ(f->txtDiscount->text(), u"0"_s);
    // isVisibleTo asks whether the button would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(f->btnChangeName->isVisibleTo(f));
    EXPECT_FALSE(f->chkInActive->isEnabled()) << "no \"Customer Status Change\"";
    // Typed keys search six of the lists; the type list and the name box take them as they are.
    for (ui::ComboBox* list : {f->cmbState, f->cmbBillState, f->cmbShipState, f->cmbTerms, f->cmbSalesRep, f->cmbZone})
        EXPECT_TRUE(list->typeAhead()) << list->objectName().toStdString();
    EXPECT_FALSE(f->cmbType->typeAhead());
    EXPECT_FALSE(f->cmbCustomer->typeAhead());
}

TEST_F(CustomerEditor, TheInactiveBoxNeedsTheStatusChangePermission)
{
    frmCustomerEntry* f = open({qs(perm::CustomerEntry), qs(perm::CustomerStatusChange)});
    EXPECT_TRUE(f->chkInActive->isEnabled());
}

TEST_F(CustomerEditor, TypingFillsTheWindowForAStoredNameAndEmptiesItForAnyOther)
{
    frmCustomerEntry* f = open();
    type(f, u"ACME"_s);
    EXPECT_TRUE(f->customerId().has_value());
    EXPECT_EQ(f->txtAddress1->text(), u"1 Loom Rd"_s);
    EXPECT_EQ(f->cmbState->currentText(), u"TX"_s);
    // Compares the key behind the entry, not the name shown, because the id is what the customer
    // row holds.
    EXPECT_EQ(f->cmbSalesRep->chosenKey(), QVariant(repId));
    EXPECT_EQ(f->txtTaxRate->text(), u"8.25"_s);
    EXPECT_EQ(f->txtDiscount->text(), u"0"_s);
    // The box keeps the plain value apart from its display: a stored 12 reads as 12 through text()
    // and as $12.00 through shownText().
    EXPECT_EQ(f->txtFreightRate->text(), u"12"_s);
    EXPECT_EQ(f->txtFreightRate->shownText(), u"$12.00"_s);
    EXPECT_TRUE(f->btnChangeName->isVisibleTo(f));

    type(f, u"ACMEX"_s); // a new customer
    EXPECT_FALSE(f->customerId().has_value());
    EXPECT_TRUE(f->txtAddress1->text().isEmpty());
    // Emptying is not the same for all number boxes: the freight rate goes blank, while the credit
    // limit goes back to 0.
    EXPECT_TRUE(f->txtFreightRate->text().isEmpty());
    EXPECT_EQ(f->txtCreditLimit->text(), u"0"_s);
    EXPECT_EQ(f->cmbState->currentIndex(), -1);
    EXPECT_EQ(f->cmbSalesRep->currentIndex(), -1);
    EXPECT_FALSE(f->btnChangeName->isVisibleTo(f)) << "no rename for a name no customer has";

    // A stored billing Address 1 that is empty shows empty, not the last customer's.
    type(f, u"ACME"_s);
    EXPECT_EQ(f->txtBillAddress1->text(), u"PO Box 7"_s);
    // Goes straight from ACME to Bolt. An unknown name in between would empty the boxes and hide
    // an address left over from ACME.
    f->cmbCustomer->choose(u"Bolt"_s);
    EXPECT_EQ(f->txtBillTo->text(), u"Bolt Billing"_s);
    EXPECT_TRUE(f->txtBillAddress1->text().isEmpty());
    EXPECT_TRUE(f->chkInActive->isChecked());
}

TEST_F(CustomerEditor, ATypedApostropheIsCutOffWithOneMessageForEachCharacterRemovedAPastedOneTakenOut)
{
    frmCustomerEntry* f = open();
    messages.answerOk(u"You cannot use apostrophe in customer names"_s);
    // The apostrophe is the last character, so one cut and one message are enough, and ACME is
    // then looked up as if it had been typed that way.
    type(f, u"ACME'"_s);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(messages.last().title, u"Invalid Input"_s);
    EXPECT_EQ(messages.last().kind, ui::BoxKind::Ok);
    EXPECT_EQ(f->txtAddress1->text(), u"1 Loom Rd"_s) << "the remaining name's customer is shown";

    messages.clear();
    // Three answers without a text, one for each character about to be cut.
    messages.answerOk().answerOk().answerOk();
    // The box holds ACME, so this counts as one apostrophe typed after AC. E, M and the apostrophe
    // come off the end, three characters with three messages, and AC is left.
    type(f, u"AC'ME"_s);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"AC"_s);
    EXPECT_EQ(messages.shown().size(), 3u);

    // Pasted over the name: one message, and only the apostrophe goes.
    messages.clear();
    messages.answerOk(u"You cannot use apostrophe in customer names"_s);
    // The box held AC, so far more than one character has changed and the text counts as pasted.
    // Cutting back to the apostrophe would have left only O.
    type(f, u"O'Brien Fabrics"_s);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"OBrien Fabrics"_s);
    EXPECT_EQ(messages.shown().size(), 1u);

    // Each box, typed into (from the text before it) and pasted into.
    const struct {
        // The text before decides the outcome. From Bobs to Bob's one character came in, so the s
        // and the apostrophe are cut with two messages. From Ann to D'Arcy O'Neil the whole text
        // changed, so both apostrophes are taken out with a single message.
        QLineEdit* box;
        const char* before;
        const char* after;
        const char* left;
        int messages;
    } guarded[] = {{f->txtContact, "O", "O'", "O", 1},
                   {f->txtBillTo, "Bobs", "Bob's", "Bob", 2},
                   {f->txtShipto, "", "It's", "Its", 1},
                   {f->txtBillContact, "", "'", "", 1},
                   {f->txtShipContact, "Ann", "D'Arcy O'Neil", "DArcy ONeil", 1}};
    for (const auto& g : guarded) {
        // Set before the messages are cleared, so that only the change to the second text is
        // counted.
        g.box->setText(QString::fromLatin1(g.before));
        messages.clear();
        for (int i = 0; i < g.messages; ++i)
            messages.answerOk(u"You cannot use apostrophe."_s);
        g.box->setText(QString::fromLatin1(g.after));
        EXPECT_EQ(g.box->text(), QString::fromLatin1(g.left)) << g.box->objectName().toStdString();
        EXPECT_EQ(messages.shown().size(), size_t(g.messages)) << g.box->objectName().toStdString();
    }
    messages.clear();
    f->txtAddress1->setText(u"O'Hara Mill"_s); // other boxes take apostrophes
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CustomerEditor, ARepWhoIsNoSalesRepIsAddedToTheListOnce)
{
    // Olga is a user outside the three reps the list starts with, so she can only get there
    // through a customer that names her.
    const int clerk = addUser(conn(), u"Office Olga"_s);
    addCustomer(conn(), u"Cobb"_s, {{u"SalesRep"_s, clerk}});
    addCustomer(conn(), u"Dunn"_s, {{u"SalesRep"_s, clerk}});
    frmCustomerEntry* f = open();
    // Cobb and Dunn share Olga, and Cobb comes up twice. Adding her on each load would give 3 + 3
    // = 6 entries instead of 3 + 1 = 4.
    for (const char* name : {"Cobb", "Dunn", "Cobb"})
        f->cmbCustomer->choose(QString::fromLatin1(name));
    EXPECT_EQ(f->cmbSalesRep->count(), 4) << "the three reps and Olga once";
    EXPECT_EQ(f->cmbSalesRep->currentText(), u"Office Olga"_s);
    EXPECT_EQ(f->cmbSalesRep->chosenKey(), QVariant(clerk));
}

TEST_F(CustomerEditor, SavingAStoredCustomerKeepsAnEmptiedPhoneAndEmptiesTheMemo)
{
    frmCustomerEntry* f = open();
    f->cmbCustomer->choose(u"ACME"_s);
    // Phone and memo are both emptied, but the save treats them differently: an empty phone leaves
    // the stored number alone, an empty memo overwrites the stored one.
    f->txtPhone->clear();
    f->txtMemo->clear();
    // A real change that must reach the row. Without it, the unchanged phone could also mean that
    // nothing was saved.
    f->txtCity->setText(u"Austin"_s);
    f->btnSave_Click();

    EXPECT_EQ(text(u"SELECT Phone FROM Customer WHERE Name = 'ACME'"_s), u"555-0100"_s);
    // In Qt a null and an empty QString compare equal, so this holds whether the column is NULL or
    // an empty string.
    EXPECT_EQ(text(u"SELECT Memo FROM Customer WHERE Name = 'ACME'"_s), QString());
    EXPECT_EQ(text(u"SELECT City FROM Customer WHERE Name = 'ACME'"_s), u"Austin"_s);
    // Reset for the next customer.
    EXPECT_TRUE(f->cmbCustomer->currentText().isEmpty());
    EXPECT_TRUE(f->txtAddress1->text().isEmpty());
    EXPECT_EQ(f->txtTaxRate->text(), u"0"_s);
    EXPECT_EQ(f->cmbTerms->currentIndex(), -1);
    EXPECT_FALSE(f->btnChangeName->isVisibleTo(f));
    // The window closes after a save only when order entry opened it; here it stays open for the
    // next customer.
    EXPECT_FALSE(f->isUnloaded());
}

TEST_F(CustomerEditor, ANewCustomerIsAddedAndOfferedInTheNameList)
{
    frmCustomerEntry* f = open();
    type(f, u"Cobb"_s);
    chooseRequired(f);
    // Ticked after the name and state are in, since the billing boxes are expected to take over
    // both.
    f->chkSameBill->setChecked(true);
    EXPECT_EQ(f->txtBillTo->text(), u"Cobb"_s);
    EXPECT_EQ(f->cmbBillState->currentText(), u"TX"_s);
    f->btnSave_Click();
    EXPECT_EQ(text(u"SELECT BillState FROM Customer WHERE Name = 'Cobb'"_s), u"TX"_s);
    // findText returns -1 for a missing entry, so 0 or more means the new name is listed without
    // reopening the window.
    EXPECT_GE(f->cmbCustomer->findText(u"Cobb"_s), 0);
}

TEST_F(CustomerEditor, TheSaveRefusesWithoutPermissionRequiredEntriesOrNumbers)
{
    // One refused save: what labels a failure, fill prepares the window, and text, title and kind
    // describe the one message expected.
    struct Case {
        const char* what;
        QStringList permissions;
        std::function<void(frmCustomerEntry*)> fill;
        const char* text;
        const char* title;
        ui::BoxKind kind;
    };
    const Case cases[] = {
        {"no permission", {}, [](frmCustomerEntry* f) { type(f, u"Cobb"_s); chooseRequired(f); },
         "You do not have permission to save this record.", "Invalid Permission", ui::BoxKind::OkExclamation},
        {"blank name", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) { type(f, u"   "_s); chooseRequired(f); },
         "Customer is required.", "Required Fields", ui::BoxKind::Ok},
        {"no zone", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             // These cases start from an entry that could be saved and then spoil one thing, so
             // the message can only be about that. Here the zone is taken back to no choice.
             type(f, u"Cobb"_s);
             chooseRequired(f);
             f->cmbZone->chooseIndex(-1);
         },
         "Ship Zone is required.", "Required Fields", ui::BoxKind::Ok},
        {"tax text", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             type(f, u"Cobb"_s);
             chooseRequired(f);
             f->txtTaxRate->setText(u"eight"_s);
         },
         "Tax % must be a number.", "Invalid Entry", ui::BoxKind::Ok},
        {"discount text", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             type(f, u"Cobb"_s);
             chooseRequired(f);
             // The percent sign makes this text, not a number, so it gets a different message from
             // 150, which is a number but out of range.
             f->txtDiscount->setText(u"5 %"_s);
         },
         "Disc. % must be a number.", "Invalid Entry", ui::BoxKind::Ok},
        {"negative tax", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             type(f, u"Cobb"_s);
             chooseRequired(f);
             f->txtTaxRate->setText(u"-8"_s);
         },
         "Tax % must not be negative.", "Invalid Entry", ui::BoxKind::Ok},
        {"discount above 100", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             type(f, u"Cobb"_s);
             chooseRequired(f);
             // Discount has limits at both ends, 0 and 100, and its message names them; tax and
             // credit limit are only tested for being negative.
             f->txtDiscount->setText(u"150"_s);
         },
         "Disc. % must be a number from 0 to 100.", "Invalid Entry", ui::BoxKind::Ok},
        {"negative credit limit", {qs(perm::CustomerEntry)}, [](frmCustomerEntry* f) {
             type(f, u"Cobb"_s);
             chooseRequired(f);
             f->txtCreditLimit->setText(u"-1000"_s);
         },
         "Credit Limit must not be negative.", "Invalid Entry", ui::BoxKind::Ok},
    };
    for (const Case& c : cases) {
        // The case without permissions still gets a window: it is the save that refuses, not the
        // opening.
        frmCustomerEntry* f = open(c.permissions);
        c.fill(f);
        // Cleared after filling, so that only what the save itself shows is compared.
        messages.clear();
        messages.answerOk(QString::fromLatin1(c.text));
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, QString::fromLatin1(c.title)) << c.what;
        EXPECT_EQ(messages.last().kind, c.kind) << c.what;
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer WHERE Name = 'Cobb'"_s), 0) << c.what;
        EXPECT_FALSE(f->isUnloaded()) << c.what;
        EXPECT_EQ(f->cmbState->currentText(), u"TX"_s) << "the window keeps its input";
    }
}

// ACME's phone changed, another name typed in the name box, then Enter Enter
// at once: the first Enter asks about ACME's changes; the second, handed
// over once the question is up, answers nothing (it would save ACME and show
// the new name). The clerk's Escape keeps ACME and the change.
TEST_F(CustomerEditor, EnterEnterAtOnceLeavesTheQuestionAboutTheChangesToTheClerk)
{
    frmCustomerEntry* f = open();
    type(f, u"ACME"_s);
    f->txtPhone->setText(u"555-0199"_s);
    f->cmbCustomer->setFocus();
    // Typed without leaving the box, so the name is still uncommitted and the first Enter is what
    // commits it.
    typeInNameBox(f->cmbCustomer, u"Cobb Mills"_s);
    QWindow* window = f->window()->windowHandle();
    // Taken before the first Enter goes out. The second Enter carries this time and so counts as
    // pressed before the question was up, even though it arrives afterwards.
    const quint32 enterEnter = windowSystemNow(window);
    // With no handler set, the question appears as a real QMessageBox that can receive keys. The
    // previous handler is kept so that it can be put back below.
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    QString asked;
    // Has to exist before the first Enter is sent, because that key brings up the box it waits
    // for. The first function acts while the question is up, the second is the clerk's own answer.
    AtTheNextBox clerk(
        [&](QMessageBox* box) {
            asked = box->text();
            // Sent to the box's own window, where Return would normally press the default button.
            sendKey(box->windowHandle(), Qt::Key_Return, enterEnter);
        },
        [](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); });
    QTest::keyClick(window, Qt::Key_Return);
    ui::Messages::setHandler(scripted);

    EXPECT_EQ(asked, u"Save the changes to customer ACME?"_s);
    EXPECT_TRUE(clerk.upWhenAnswered) << "the second Enter answered the question";
    EXPECT_TRUE(clerk.answeredByClerk);
    EXPECT_EQ(text(u"SELECT Phone FROM Customer WHERE Name = 'ACME'"_s), u"555-0100"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer WHERE Name = 'Cobb Mills'"_s), 0);
    // Escape drops the switch to Cobb Mills, so the name box goes back to ACME and the unsaved
    // phone stays in its box.
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(f->txtPhone->text(), u"555-0199"_s);
}

TEST_F(CustomerEditor, OpenedFromOrderEntryTheSaveHandsTheStoredNameBackAndCloses)
{
    OrderEntryDouble orderEntry;
    // Provided before the editor is opened, so the receiver is in place by the time the save has a
    // name to hand back.
    customerToOrderEntry.provide(orderEntry.handBack());
    restart({qs(perm::CustomerEntry)});
    openCustomerEntryFromOrderEntry();
    EXPECT_TRUE(shell::AppState.CustomerEntryFromOrderEntry);
    frmCustomerEntry* f = ui::Workspace::find<frmCustomerEntry>();
    ASSERT_NE(f, nullptr);
    // Case and trailing blanks do not matter in the lookup, so this finds ACME. Order entry must
    // get the stored spelling, not the typed one.
    type(f, u"acme  "_s); // an existing customer: updated, and still handed back
    f->btnSave_Click();
    EXPECT_EQ(orderEntry.names, QStringList{u"ACME"_s});
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_FALSE(shell::AppState.CustomerEntryFromOrderEntry);
}

TEST_F(CustomerEditor, ClosingWithoutSavingHandsNothingBackAndClearsTheFlag)
{
    OrderEntryDouble orderEntry;
    customerToOrderEntry.provide(orderEntry.handBack());
    restart({qs(perm::CustomerEntry)});
    openCustomerEntryFromOrderEntry();
    // Leaves without a name typed, so there are no changes to ask about.
    ui::Workspace::find<frmCustomerEntry>()->btnExit_Click();
    EXPECT_FALSE(shell::AppState.CustomerEntryFromOrderEntry);
    EXPECT_TRUE(orderEntry.names.isEmpty());
}

TEST_F(CustomerEditor, ChangeNameOpensTheRenameOnlyForAStoredCustomer)
{
    frmCustomerEntry* f = open();
    // Calls the handler directly, although the button is hidden without a stored customer, so the
    // handler has to do its own check. No name and an unknown name are both tried before ACME.
    f->btnChangeName_Click();
    EXPECT_EQ(ui::Workspace::find<frmCustomerNameChange>(), nullptr);
    type(f, u"Nobody"_s);
    f->btnChangeName_Click();
    EXPECT_EQ(ui::Workspace::find<frmCustomerNameChange>(), nullptr);
    type(f, u"ACME"_s);
    f->btnChangeName_Click();
    auto* rename = ui::Workspace::find<frmCustomerNameChange>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->txtOldName->text(), u"ACME"_s);
    EXPECT_FALSE(rename->txtOldName->isEnabled());
    EXPECT_EQ(rename->windowTitle(), u"Change Customer Name"_s);
}

// Adds the way into the rename window, which is reached through an editor that shows ACME.
class CustomerRenameWindow : public CustomerEditor {
protected:
    // ACME must be committed before the click, since the handler opens nothing without a stored
    // customer. Returns null if no rename window came up.
    frmCustomerNameChange* openRename(const QStringList& permissions)
    {
        editor = open(permissions);
        type(editor, u"ACME"_s);
        editor->btnChangeName_Click();
        return ui::Workspace::find<frmCustomerNameChange>();
    }
    // Set by openRename and null until then; kept so that a test can look at the editor after the
    // rename.
    frmCustomerEntry* editor = nullptr;
};

TEST_F(CustomerRenameWindow, RenamesConfirmedAndShowsTheCustomerUnderItsNewName)
{
    frmCustomerNameChange* w = openRename({qs(perm::CustomerEntry), qs(perm::CustomerNameChange)});
    w->txtNewName->setText(u" Acme Textiles "_s);
    // The question repeats the name as typed, blanks included, hence two spaces after "to" and one
    // before the question mark. The stored name is trimmed, as the checks below show.
    messages.answerYes(u"Are you sure you want to change this customer's name to  Acme Textiles ?"_s)
        .answerOk(u"The customer's name has been changed"_s);
    w->btnChange_Click();
    EXPECT_EQ(messages.shown().at(0).title, u"Confirm Change"_s);
    EXPECT_EQ(messages.shown().at(0).kind, ui::BoxKind::YesNo);
    EXPECT_EQ(messages.shown().at(1).title, u"Name Changed"_s);
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(editor->cmbCustomer->currentText(), u"Acme Textiles"_s);
    EXPECT_EQ(editor->txtAddress1->text(), u"1 Loom Rd"_s);
    EXPECT_GE(editor->cmbCustomer->findText(u"Acme Textiles"_s), 0);
    // The old name must be gone: the row is renamed, not copied.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer WHERE Name = 'ACME'"_s), 0);
}

TEST_F(CustomerRenameWindow, RefusalsAndNoLeaveTheWindowOpenAndTheDatabaseUntouched)
{
    struct Case {
        QStringList permissions;
        const char* newName;
        // Ok closes a refusal message; No is used in the last case, where the name passes and the
        // question itself is turned down.
        ui::Answer confirm; // asked only when the checks pass
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {{}, "Acme Textiles", ui::Answer::Ok, "You do not have permission to save this record.", "Invalid Permission"},
        {{qs(perm::CustomerNameChange)}, "", ui::Answer::Ok, "New Name is a required field.", "Required Field"},
        {{qs(perm::CustomerNameChange)}, "  ", ui::Answer::Ok, "New Name is a required field.", "Required Field"},
        {{qs(perm::CustomerNameChange)}, "bolt", ui::Answer::Ok,
         "The new customer name you have entered already exists in the database.  Please choose another name.",
         "Customer Exists"},
        {{qs(perm::CustomerNameChange)}, "Acme's", ui::Answer::Ok, "You cannot use apostrophe in customer names",
         "Invalid Input"},
        {{qs(perm::CustomerNameChange)}, "Gone Mills", ui::Answer::Ok,
         "Retained prices of a former customer are still kept under the new name.  Please choose another name.",
         "Customer Exists"},
        {{qs(perm::CustomerNameChange)}, "Acme Textiles", ui::Answer::No,
         "Are you sure you want to change this customer's name to Acme Textiles?", "Confirm Change"},
    };
    // Gives the "Gone Mills" case its reason: no customer has that name, but a price row does, and
    // a rename to it would mix ACME with those prices.
    const int item = addItem(conn(), u"Velvet"_s);
    db::exec(conn(), u"INSERT INTO CustomerPriceHistory (Customer, ItemID, FOBPrice) VALUES ('Gone Mills', ?, 4)"_s,
             {item});
    for (const Case& c : cases) {
        // The entry permission is added to each case for the editor; the case itself decides
        // whether the rename permission comes with it.
        frmCustomerNameChange* w = openRename(QStringList{qs(perm::CustomerEntry)} + c.permissions);
        ASSERT_NE(w, nullptr);
        w->txtNewName->setText(QString::fromLatin1(c.newName));
        messages.clear();
        // Queues the answer together with the exact text, so a refusal for another reason does not
        // pass as the expected one.
        messages.expect(c.confirm, QString::fromLatin1(c.text));
        w->btnChange_Click();
        EXPECT_EQ(messages.last().title, QString::fromLatin1(c.title)) << c.newName;
        EXPECT_FALSE(w->isUnloaded()) << c.newName;
        // Compared with the raw input: a name of two blanks is refused as empty but stays in the
        // box as typed.
        EXPECT_EQ(w->txtNewName->text(), QString::fromLatin1(c.newName));
        EXPECT_EQ(w->txtOldName->text(), u"ACME"_s);
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer WHERE Name = 'ACME'"_s), 1) << c.newName;
    }
}

} // namespace
