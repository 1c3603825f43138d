/*
 * Drives the eight small windows that each maintain one list of names, by calling their button
 * handlers and reading the tables and boxes afterwards. One test takes every window through the
 * same steps of adding, repeating and refusing a name, with the differences held in a table. The
 * others cover what only some windows do: deleting, with or without a search for records in use,
 * and the length limit for states. Message boxes are answered from a queue, so an answer has to be
 * set up before the handler that shows the box is called.
 */
#include "EditorFixture.h"
#include "Text.h"
#include "masterdata/LookupListEditor.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Workspace.h"
#include "shell/PermissionNames.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

// The windows as the user sees them and what their saves need.
struct EditorCase {
    // Compared exactly with the window title, including the double blank that some titles have.
    const char* caption;
    // The category, customer type and order type windows share one box name, so it does not tell
    // which window is open.
    const char* boxName;
    const char* buttons; // left to right
    // True where Save is the default button, the one that Enter presses.
    bool saveIsDefault;
    const char* permission;
    // Shown when the box holds nothing but blanks at a save.
    const char* missingName;
    // A function and not a window, because the table is built before main() runs, when no widget
    // can exist yet, and because the test opens each window twice.
    std::function<LookupListEditor*()> open;
};

// Returning the base class gives every window type the same signature, so that all of them fit
// into EditorCase::open.
template <typename F>
LookupListEditor* openListWindow()
{
    return ui::Workspace::open<F>().first;
}

const QList<EditorCase> editorCases = {
    {"Category Entry", "cmbCategory", "Delete Save Exit", false, perm::CategoryEntry, "Category Name is Required.",
     openListWindow<frmCategoryEntry>},
    {"Customer Type Entry", "cmbCategory", "Delete Save Exit", false, perm::CustomerTypeEntry, "Name is Required.",
     openListWindow<frmCustomerTypeEntry>},
    {"Order Type Entry", "cmbCategory", "Delete Save Exit", false, perm::OrderTypeEntry,
     "Order Type Name is Required.", openListWindow<frmOrderTypeEntry>},
    {"Payment Method  Entry", "cmbName", "Save Delete Exit", true, perm::PaymentmethodEntry,
     "Payment Name is Required.", openListWindow<frmPaymentMethodEntry>},
    {"Product Category for Container  Entry", "cmbName", "Save Delete Exit", true,
     perm::ProductCategoryForContainerEntry, "Product Category Name is Required.",
     openListWindow<frmProductCategoryForContainerEntry>},
    {"State Entry", "cmbState", "Save Exit", true, perm::StateEntry, "State Name is Required.",
     openListWindow<frmStateEntry>},
    {"Shipping Zone  Entry", "cmbName", "Save Exit", true, perm::ZoneEntry, "Zone Name is Required.",
     openListWindow<frmZoneEntry>},
    {"Territory  Entry", "cmbName", "Save Exit", true, perm::TerritoryEntry, "Territory Name is Required.",
     openListWindow<frmTerritoryEntry>},
};

class LookupEditors : public EditorTest {
protected:
    // A table name cannot be bound as a parameter, so the window's own list supplies it for the
    // SQL text.
    int rows(const LookupList& l) { return number(u"SELECT COUNT(*) FROM %1"_s.arg(l.table)); }
};

QString buttonRow(const LookupListEditor* f)
{
    QList<QPushButton*> buttons = f->findChildren<QPushButton*>();
    // findChildren does not follow the layout on screen, so the buttons are sorted by position.
    // x() counts from the parent widget, so the order is right only while all the buttons share
    // one parent.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton* b : buttons)
        captions << b->text();
    return captions.join(u' ');
}

TEST_F(LookupEditors, EveryWindowAddsATrimmedNameOnceAndRefusesWithoutPermissionOrName)
{
    for (const EditorCase& e : editorCases) {
        SCOPED_TRACE(e.caption);
        // The session holds this one permission, so a window that asked for a different one would
        // refuse the save below.
        restart({qs(e.permission)});
        LookupListEditor* f = e.open();
        const LookupList& l = f->list();
        EXPECT_EQ(f->windowTitle(), qs(e.caption));
        EXPECT_EQ(f->box->objectName(), qs(e.boxName));
        EXPECT_EQ(f->findChild<ui::ComboBox*>(qs(e.boxName)), f->box);
        EXPECT_EQ(buttonRow(f), qs(e.buttons));
        EXPECT_EQ(f->btnSave->isDefault(), e.saveIsDefault);
        EXPECT_EQ(f->box->count(), rows(l)) << "the list holds every name";
        EXPECT_TRUE(f->box->currentText().isEmpty());

        // Lists may hold rows from the start, so the test counts from here and not from zero.
        const int before = rows(l);
        f->box->setEditText(u"  New Entry  "_s);
        f->btnSave_Click();
        EXPECT_EQ(rows(l), before + 1);
        // The pattern begins with the name itself, so a name stored with its leading blanks would
        // not be found.
        EXPECT_EQ(text(u"SELECT %1 FROM %2 WHERE %1 LIKE 'New%'"_s.arg(l.column, l.table)), u"New Entry"_s);
        EXPECT_TRUE(f->box->currentText().isEmpty());
        EXPECT_EQ(f->box->count(), before + 1);

        // The same name in other letters and with blanks is there already: nothing is added or said.
        f->box->setEditText(u"new entry "_s);
        f->btnSave_Click();
        EXPECT_EQ(rows(l), before + 1);
        EXPECT_TRUE(f->box->currentText().isEmpty());
        EXPECT_TRUE(messages.shown().empty());

        f->box->setEditText(u"   "_s);
        messages.answerOk(qs(e.missingName));
        f->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Required Fields"_s);
        // Refused input stays in the box, whereas a stored or already known name empties it.
        EXPECT_EQ(f->box->currentText(), u"   "_s);

        // Without the window's permission the refusal comes first, whatever the box holds.
        restart({});
        LookupListEditor* g = e.open();
        messages.answerOk(u"You do not have permission to save this record."_s);
        g->btnSave_Click();
        EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_EQ(rows(l), before + 1);
        // The next window expects that no message has been shown yet, so the ones from this round
        // have to go.
        messages.clear();
    }
}

TEST_F(LookupEditors, ACategoryInUseListsItsItemsInNameOrderUntilTheyMove)
{
    addRow(u"Category"_s, {{u"Name"_s, u"VELVET"_s}});
    addItem(conn(), u"Velvet Red"_s, {{u"Category"_s, u"VELVET"_s}});
    // The category is in small letters here and in capitals above, and both items must count as
    // using it. The expected list puts blue before Red, which needs an order that ignores case; by
    // character code the capital V would come first.
    addItem(conn(), u"velvet blue"_s, {{u"Category"_s, u"velvet"_s}});
    auto* f = openEditor<frmCategoryEntry>({qs(perm::CategoryEntry)});

    f->cmbCategory->setEditText(u"Velvet"_s);
    // Two boxes follow each other: the question comes first, and the items in use are reported
    // only after Yes.
    messages.answerYes(u"Are you sure you want to delete the selected category?"_s)
        .answerOk(u"The category cannot be deleted because it is assigned to the following items:\n"
                  "velvet blue\nVelvet Red\n"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.shown().at(0).title, u"Delete Confirmation"_s);
    EXPECT_EQ(messages.last().title, u"Cannot Delete"_s);
    EXPECT_EQ(messages.last().text, u"The category cannot be deleted because it is assigned to the following items:\n"
                                     "velvet blue\nVelvet Red\n"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Category WHERE Name = 'VELVET'"_s), 1);
    EXPECT_EQ(f->cmbCategory->currentText(), u"Velvet"_s);

    // This has to move both items, the one stored under "velvet" too, or the delete below would be
    // refused again.
    db::exec(conn(), u"UPDATE Item SET Category = 'OTHER' WHERE Category = 'VELVET'"_s);
    messages.answerYes();
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Category WHERE Name = 'VELVET'"_s), 0);
    EXPECT_TRUE(f->cmbCategory->currentText().isEmpty());
    EXPECT_EQ(f->cmbCategory->findText(u"VELVET"_s), -1);
}

TEST_F(LookupEditors, AnOrderTypeInUseListsItsOrdersInNumberOrderAndTheProgramsTypesStay)
{
    addRow(u"OrderType"_s, {{u"Name"_s, u"SAMPLE"_s}});
    const int item = addItem(conn(), u"Velvet"_s);
    addCustomer(conn(), u"ACME"_s);
    QList<int> orders;
    // The second and the tenth order carry the type. Should the numbers start at 1, these are 2
    // and 10, which sort as 10, 2 when compared as text, so the expected list tells a numeric
    // order from a textual one.
    for (int i = 0; i < 10; ++i)
        orders << addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 1}},
                           {{u"OrderType"_s, i == 1 || i == 9 ? u"SAMPLE"_s : u"REGULAR"_s}});
    auto* f = openEditor<frmOrderTypeEntry>({qs(perm::OrderTypeEntry)});
    f->cmbCategory->choose(u"SAMPLE"_s);
    // The adjacent literals are joined before arg() applies, so both numbers go into the one text,
    // the lower first.
    const QString refusal = u"The Order Type cannot be deleted because it is assigned to the following Orders:\n"
                            "%1\n%2\n"_s.arg(orders[1]).arg(orders[9]);
    messages.answerYes(u"Are you sure you want to delete the selected Order Type?"_s).answerOk(refusal);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().text, refusal);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM OrderType WHERE Name = 'SAMPLE'"_s), 1);

    // Order entry needs its two types even when no order carries them.
    db::exec(conn(), u"DELETE FROM Orders"_s);
    for (const QString& needed : {u"REGULAR"_s, u"zurove - drop ship"_s}) {
        f->cmbCategory->setEditText(needed);
        messages.answerYes().answerOk(u"is needed by the program and cannot be deleted."_s);
        f->btnDelete_Click();
    }
    // SAMPLE, whose delete was refused above, and the two types the program needs.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM OrderType"_s), 3);
}

TEST_F(LookupEditors, ACustomerTypeInUseListsItsCustomers)
{
    // Added in reverse order, so that Alpha before Zeta in the message can only come from sorting.
    addCustomer(conn(), u"Zeta"_s, {{u"CustomerType"_s, u"RETAIL"_s}});
    addCustomer(conn(), u"Alpha"_s, {{u"CustomerType"_s, u"RETAIL"_s}});
    auto* f = openEditor<frmCustomerTypeEntry>({qs(perm::CustomerTypeEntry)});
    f->cmbCategory->choose(u"RETAIL"_s);
    messages.answerYes(u"Customer Type"_s)
        .answerOk(u"The Customer Type cannot be deleted because it is assigned to the following Customers:\n"
                  "Alpha\nZeta\n"_s);
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CustomerType"_s), 1);
}

TEST_F(LookupEditors, TheGuardedDeletesDoNothingWithAnEmptyBoxAndRefuseWithTheirOwnText)
{
    // An empty box: no permission test, no question.
    auto* category = openEditor<frmCategoryEntry>({});
    category->btnDelete_Click();
    // Opened beside the category window in the same session without permissions, because both
    // windows are used again below.
    auto* orderType = ui::Workspace::open<frmOrderTypeEntry>().first;
    orderType->btnDelete_Click();
    EXPECT_TRUE(messages.shown().empty());

    category->cmbCategory->setEditText(u"OTHER"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    category->btnDelete_Click();
    orderType->cmbCategory->setEditText(u"REGULAR"_s);
    // The two windows word their refusal differently: the category window speaks of saving even
    // for a delete, this one of deleting.
    messages.answerOk(u"You do not have permission to delete this record."_s);
    orderType->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);

    // Answered No, nothing happens.
    auto* f = openEditor<frmCategoryEntry>({qs(perm::CategoryEntry)});
    f->cmbCategory->setEditText(u"OTHER"_s);
    messages.answerNo();
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Category"_s), 1);
    EXPECT_EQ(f->cmbCategory->currentText(), u"OTHER"_s);
}

TEST_F(LookupEditors, PaymentMethodsAndProductCategoriesGoAtOnceAndTheirDocumentsKeepTheName)
{
    // A payment uses the method, yet the delete below goes through after the question alone. The
    // payment holds the name as text of its own and so keeps it.
    addRow(u"ReceivePayment"_s, {{u"Customer"_s, u"ACME"_s}, {u"PaymentMethod"_s, u"Check"_s}});
    addRow(u"ProductCategoryForContainer"_s, {{u"ProductCategory"_s, u"Drapery"_s}});

    // The permission first, then the missing name.
    auto* f = openEditor<frmPaymentMethodEntry>({});
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnDelete_Click();
    // Now the permission is there but no method is chosen, so the same click gets as far as the
    // missing name.
    f = openEditor<frmPaymentMethodEntry>({qs(perm::PaymentmethodEntry)});
    messages.answerOk(u"Payment Name is Required."_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Required Fields"_s);

    f->cmbName->choose(u"Check"_s);
    messages.answerYes(u"Are you sure you want to delete this Payment Method?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM PaymentType WHERE PaymentType = 'Check'"_s), 0);
    EXPECT_EQ(f->cmbName->findText(u"Check"_s), -1);
    EXPECT_EQ(text(u"SELECT PaymentMethod FROM ReceivePayment"_s), u"Check"_s);

    auto* p = openEditor<frmProductCategoryForContainerEntry>({qs(perm::ProductCategoryForContainerEntry)});
    // Typed in small letters, while the row is stored as Drapery; the delete must still find it.
    // No comes first, to show that the row stays until Yes is given.
    p->cmbName->setEditText(u"drapery"_s);
    messages.answerNo(u"Are you sure you want to delete this Product Category?"_s);
    p->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ProductCategoryForContainer"_s), 1);
    messages.answerYes(u"Are you sure you want to delete this Product Category?"_s);
    p->btnDelete_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ProductCategoryForContainer"_s), 0);
}

TEST_F(LookupEditors, AStateNameOfMoreThanTwentyCharactersIsRefusedOnLeaveAndAtSave)
{
    auto* f = openEditor<frmStateEntry>({qs(perm::StateEntry)});
    const int before = number(u"SELECT COUNT(*) FROM State"_s);
    // The first part has 5 + 1 + 8 + 1 + 5 = 20 characters, so the added X takes the name just
    // over the limit.
    const QString tooLong = u"North Carolina Coast"_s + u"X"_s; // 21
    const QString refusal = u"State Name cannot be longer than 20 characters. Please Re-Enter."_s;

    f->cmbState->setEditText(tooLong);
    messages.answerOk(refusal);
    f->cmbState_LostFocus();
    EXPECT_EQ(messages.last().title, u"Invalid State Name"_s);
    EXPECT_EQ(f->cmbState->currentText(), tooLong) << "the text is not cut";

    // Enter presses Save while the box still has the focus: the save checks again.
    messages.answerOk(refusal);
    f->btnSave_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM State"_s), before);
    EXPECT_EQ(f->cmbState->currentText(), tooLong);

    // Exactly 20 characters are allowed: neither handler shows a box and the state is added.
    f->cmbState->setEditText(tooLong.left(20));
    f->cmbState_LostFocus();
    f->btnSave_Click();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM State"_s), before + 1);
    // Both messages come from the two refusals above, so the accepted name caused none.
    EXPECT_EQ(messages.shown().size(), 2u);
}

} // namespace
