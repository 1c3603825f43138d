// Every editor that stays open after a save or a delete refills its own
// list of the records it edits: a record saved new is in it at once, a
// record deleted is gone, without closing the window or pressing Refresh.
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "items/frmItemEntry.h"
#include "items/frmKitEntry.h"
#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmShipMethodEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "shell/frmUserEntry.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Reads the drop-down's items and not the text in its edit field, so a name merely typed into the
// box doesn't count as listed.
QStringList entries(const QComboBox* box)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

// Starts below the fixed rows, so headings are never taken for records; with one fixed row,
// reading begins at row 1. A grid with nothing but fixed rows gives an empty list.
QStringList column(const grid::Grid* g, int col)
{
    QStringList all;
    for (int row = g->fixedRows(); row < g->rows(); ++row)
        all << g->text(row, col);
    return all;
}

// An editor of the table: what its list of the records it edits shows; how
// a record named `name` comes to be (typed and saved in the editor, or, where
// its save closes the window, stored beforehand); and how the editor deletes
// it (none where the editor has no delete).
struct Editor {
    const char* window;
    // Goes through open() again on each call, so it reports what the window holds at that moment,
    // not a copy taken earlier.
    std::function<QStringList()> list;
    std::function<void(const QString& name)> saveNew;
    // Must be set wherever saveNew is null: the test calls one or the other, and calling an empty
    // std::function throws.
    std::function<void(const QString& name)> storeBefore;
    std::function<void(const QString& name)> remove;
};

class ListsFollowSaves : public ProgramTest {
protected:
    // The zone, customer type and sales rep are stored before any window opens, because the
    // customer editor's save picks "EAST", "RETAIL" and "Rita Rep" from its boxes.
    void SetUp() override
    {
        ProgramTest::SetUp();
        signIn({}, u"boss"_s, u"Admin"_s);
        db::exec(conn(), u"INSERT INTO Zone (Name) VALUES ('EAST')"_s);
        db::exec(conn(), u"INSERT INTO CustomerType (Name) VALUES ('RETAIL')"_s);
        addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
        workspace.emplace();
    }
    // The workspace goes before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override
    {
        workspace.reset();
        ProgramTest::TearDown();
    }

    template <typename F>
    F* open()
    {
        return ui::Workspace::open<F>().first;
    }

    std::vector<Editor> editors();

    // Optional so that its lifetime runs from the end of SetUp to the start of TearDown, rather
    // than from the fixture's construction, when the base SetUp has not yet run.
    std::optional<TestWorkspace> workspace;
};

// Building the table opens no window: each step is a lambda that opens its editor when called. The
// lambdas capture this, so the table must not outlive the fixture.
std::vector<Editor> ListsFollowSaves::editors()
{
    using namespace masterdata;
    using namespace items;
    std::vector<Editor> all = {
        {"frmCustomerEntry",
         [this] { return entries(open<frmCustomerEntry>()->cmbCustomer); },
         [this](const QString& name) {
             auto* f = open<frmCustomerEntry>();
             f->cmbCustomer->setEditText(name);
             f->cmbState->choose(u"TX"_s);
             f->cmbTerms->choose(u"Net 60"_s);
             f->cmbSalesRep->choose(u"Rita Rep"_s);
             f->cmbZone->choose(u"EAST"_s);
             f->cmbType->choose(u"RETAIL"_s);
             f->btnSave_Click();
         },
         nullptr,
         nullptr},
        {"frmVendorEntry",
         [this] { return entries(open<frmVendorEntry>()->cmbName); },
         nullptr,
         [this](const QString& name) { db::exec(conn(), u"INSERT INTO Vendor (Name) VALUES (?)"_s, {name}); },
         [this](const QString& name) {
             auto* f = open<frmVendorEntry>();
             f->cmbName->setEditText(name);
             // The answer is set before the click, since the confirmation is asked while
             // btnDelete_Click runs. The other deletes in the table keep the same order.
             messages.answerYes();
             f->btnDelete_Click();
         }},
        {"frmLocationEntry",
         [this] { return entries(open<frmLocationEntry>()->cmbName); },
         nullptr,
         [this](const QString& name) { addLocation(conn(), name); },
         [this](const QString& name) {
             auto* f = open<frmLocationEntry>();
             f->cmbName->setEditText(name);
             messages.answerYes();
             f->btnDelete_Click();
         }},
        {"frmShipMethodEntry",
         [this] { return entries(open<frmShipMethodEntry>()->cmbName); },
         [this](const QString& name) {
             auto* f = open<frmShipMethodEntry>();
             f->btnNew_Click();
             f->txtName->setText(name);
             f->btnSave_Click();
         },
         nullptr,
         [this](const QString& name) {
             auto* f = open<frmShipMethodEntry>();
             f->cmbName->choose(name);
             messages.answerYes();
             f->btnDelete_Click();
         }},
        {"frmItemEntry",
         [this] { return column(open<frmItemEntry>()->vsfgItems, itemlistcol::Item); },
         [this](const QString& name) {
             auto* f = open<frmItemEntry>();
             f->btnNew_Click();
             f->txtItem->setText(name);
             f->cmbCategory->choose(u"OTHER"_s);
             f->cmbVendor->choose(u"Other"_s);
             f->txtVendorPart->setText(name);
             f->txtDescription->setText(name);
             f->btnSave_Click();
         },
         nullptr,
         [this](const QString& name) {
             auto* f = open<frmItemEntry>();
             // This editor picks its record from the grid, not by a typed name, so the row holding
             // the name is made current before the delete.
             f->vsfgItems->setCurrentCell(f->vsfgItems->findRow(name, itemlistcol::Item, 1), itemlistcol::Item);
             messages.answerYes();
             f->btnDelete_Click();
         }},
        {"frmKitEntry",
         [this] { return entries(open<frmKitEntry>()->cmbKitName); },
         [this](const QString& name) {
             auto* f = open<frmKitEntry>();
             f->cmbKitName->setEditText(name);
             // Takes whichever item comes first to give the kit a component, so at least one item
             // must be in the list.
             f->lstAllItems->setCurrentRow(0);
             f->btnAdd_Click();
             f->btnSave_Click();
         },
         nullptr,
         [this](const QString& name) {
             auto* f = open<frmKitEntry>();
             f->cmbKitName->setEditText(name);
             messages.answerYes();
             f->btnDelete_Click();
         }},
        {"frmUserEntry",
         [this] { return entries(open<shell::frmUserEntry>()->cmbName); },
         nullptr,
         [this](const QString& name) { addUser(conn(), name, {}, u"User"_s); },
         [this](const QString& name) {
             auto* f = open<shell::frmUserEntry>();
             f->cmbName->setEditText(name);
             // Setting the text from code moves no focus, so the handler that would follow a user
             // leaving the box is called by hand before the delete.
             f->cmbName_LostFocus();
             messages.answerYes();
             f->btnDelete_Click();
         }},
    };
    // The lookup lists: every one saves, five of them delete.
    const auto lookup = [this](const char* window, auto* form, bool deletes) {
        using F = std::remove_pointer_t<decltype(form)>;
        // The form argument is only there to carry its type: F is deduced from the pointer, which
        // is null and must never be dereferenced.
        Editor e{window,
                 [this] { return entries(open<F>()->box); },
                 [this](const QString& name) {
                     auto* f = open<F>();
                     f->box->setEditText(name);
                     f->btnSave_Click();
                 },
                 nullptr,
                 nullptr};
        // Without a delete, remove stays empty, and the test stops after checking the save.
        if (deletes)
            e.remove = [this](const QString& name) {
                auto* f = open<F>();
                f->box->setEditText(name);
                messages.answerYes();
                f->btnDelete_Click();
            };
        return e;
    };
    all.push_back(lookup("frmCategoryEntry", (frmCategoryEntry*)nullptr, true));
    all.push_back(lookup("frmCustomerTypeEntry", (frmCustomerTypeEntry*)nullptr, true));
    all.push_back(lookup("frmOrderTypeEntry", (frmOrderTypeEntry*)nullptr, true));
    all.push_back(lookup("frmPaymentMethodEntry", (frmPaymentMethodEntry*)nullptr, true));
    all.push_back(lookup("frmProductCategoryForContainerEntry", (frmProductCategoryForContainerEntry*)nullptr, true));
    all.push_back(lookup("frmStateEntry", (frmStateEntry*)nullptr, false));
    all.push_back(lookup("frmZoneEntry", (frmZoneEntry*)nullptr, false));
    all.push_back(lookup("frmTerritoryEntry", (frmTerritoryEntry*)nullptr, false));
    return all;
}

TEST_F(ListsFollowSaves, ASavedRecordIsInItsEditorsListAtOnceAndADeletedOneIsGone)
{
    // Numbers the names across the whole table, the customer getting "ZZ 1" and the vendor "ZZ 2",
    // so no editor can pass on a record left by another.
    int n = 0;
    for (const Editor& e : editors()) {
        const QString name = u"ZZ %1"_s.arg(++n);
        SCOPED_TRACE(e.window);
        if (e.saveNew) {
            e.saveNew(name);
            EXPECT_TRUE(e.list().contains(name)) << "saved new";
        } else {
            e.storeBefore(name);
            // Shows that the record was listed before the delete; otherwise its absence afterwards
            // would prove nothing. Being an ASSERT, a failure here ends the test for the remaining
            // editors too.
            ASSERT_TRUE(e.list().contains(name));
        }
        // Skips closeAll as well, so the window of an editor without a delete stays open into the
        // next editor's turn.
        if (!e.remove)
            continue;
        e.remove(name);
        EXPECT_FALSE(e.list().contains(name)) << "deleted";
        // The confirmation must be the last message shown: a refusal reported after the yes would
        // have put another title here.
        EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s) << "the delete was refused";
        // Closes this editor's window before the next one's turn.
        ui::Workspace::closeAll();
    }
}

} // namespace
