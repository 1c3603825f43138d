// After a rename the editor that asked for it shows the renamed record as
// freshly loaded: Exit asks nothing and the next edit saves. Work typed in
// the editor is never dropped nor saved unasked on the way.
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "Text.h"
#include "Typing.h"
#include "items/frmItemEntry.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Workspace.h"
#include "shell/NameChangeWindow.h"
#include "shell/PermissionNames.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// One editor with a rename window: how a record is shown in it (as the
// clerk shows one), the name it shows, a box of the record that a test
// edits and the column that stores it, and its commands.
struct RenamingEditorCase {
    const char* label;
    QString table;
    QString document; // as the closing question names it: "customer"
    std::function<ui::Form*()> open;
    std::function<void(ui::Form*, const QString& name)> show;
    std::function<QString(ui::Form*)> nameShown;
    std::function<QLineEdit*(ui::Form*)> field;
    QString column; // the field's
    std::function<void(ui::Form*)> changeName;
    std::function<void(ui::Form*)> save;
};

// Each table holds both records under the same names.
const QString Renamed = u"Łódź Weavers"_s;
const QString Other = u"Ōsaka Silk"_s;

class RenamedRecord : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        signIn({qs(perm::CustomerEntry), qs(perm::CustomerNameChange), qs(perm::VendorEntry),
                qs(perm::VendorNameChange), qs(perm::ItemEntry), qs(perm::ItemNameChange)});
        db::Connection& c = conn();
        db::exec(c, u"INSERT INTO Zone (Name) VALUES ('EAST')"_s);
        db::exec(c, u"INSERT INTO CustomerType (Name) VALUES ('RETAIL')"_s);
        if (!db::exists(c, u"SELECT 1 FROM Category WHERE Name = 'OTHER'"_s))
            db::exec(c, u"INSERT INTO Category (Name) VALUES ('OTHER')"_s);
        const int rep = addUser(c, u"Rita Rep"_s, {}, u"Sales Rep"_s);
        // Every record saves as loaded: each field its save requires is filled.
        for (const QString& name : {Renamed, Other}) {
            addCustomer(c, name,
                        {{u"State"_s, u"TX"_s}, {u"Terms"_s, u"Net 60"_s}, {u"SalesRep"_s, rep},
                         {u"Zone"_s, u"EAST"_s}, {u"CustomerType"_s, u"RETAIL"_s}, {u"Address2"_s, u"Suite 1"_s}});
            db::insertRowReturningId(c, u"Vendor"_s, {{u"Name"_s, name}, {u"Address2"_s, u"Suite 1"_s}});
            addItem(c, name, {{u"VendorPartNumber"_s, u"VP-1"_s}, {u"Description"_s, u"Suite 1"_s}});
        }
    }

    static std::vector<RenamingEditorCase> editors()
    {
        using items::frmItemEntry;
        using masterdata::frmCustomerEntry;
        using masterdata::frmVendorEntry;
        return {
            {"customer", u"Customer"_s, u"customer"_s, [] { return ui::Workspace::open<frmCustomerEntry>().first; },
             [](ui::Form* f, const QString& name) { enterName(static_cast<frmCustomerEntry*>(f)->cmbCustomer, name); },
             [](ui::Form* f) { return static_cast<frmCustomerEntry*>(f)->cmbCustomer->currentText(); },
             [](ui::Form* f) { return static_cast<frmCustomerEntry*>(f)->txtAddress2; }, u"Address2"_s,
             [](ui::Form* f) { static_cast<frmCustomerEntry*>(f)->btnChangeName_Click(); },
             [](ui::Form* f) { static_cast<frmCustomerEntry*>(f)->btnSave_Click(); }},
            {"vendor", u"Vendor"_s, u"vendor"_s, [] { return ui::Workspace::open<frmVendorEntry>().first; },
             [](ui::Form* f, const QString& name) { enterName(static_cast<frmVendorEntry*>(f)->cmbName, name); },
             [](ui::Form* f) { return static_cast<frmVendorEntry*>(f)->cmbName->currentText(); },
             [](ui::Form* f) { return static_cast<frmVendorEntry*>(f)->txtAddress2; }, u"Address2"_s,
             [](ui::Form* f) { static_cast<frmVendorEntry*>(f)->btnChangeName_Click(); },
             [](ui::Form* f) { static_cast<frmVendorEntry*>(f)->btnSave_Click(); }},
            {"item", u"Item"_s, u"item"_s, [] { return ui::Workspace::open<frmItemEntry>().first; },
             // Its row of the item list clicked.
             [](ui::Form* f, const QString& name) {
                 grid::Grid* list = static_cast<frmItemEntry*>(f)->vsfgItems;
                 const int row = list->findRow(name, items::itemlistcol::Item);
                 ASSERT_GT(row, 0) << name.toStdString();
                 list->setCurrentCell(row, items::itemlistcol::Item);
             },
             [](ui::Form* f) { return static_cast<frmItemEntry*>(f)->txtItem->text(); },
             [](ui::Form* f) { return static_cast<frmItemEntry*>(f)->txtDescription; }, u"Description"_s,
             [](ui::Form* f) { static_cast<frmItemEntry*>(f)->btnChangeName_Click(); },
             [](ui::Form* f) { static_cast<frmItemEntry*>(f)->btnSave_Click(); }},
        };
    }

    static shell::NameChangeWindow* renameWindow()
    {
        for (QMdiSubWindow* sub : ui::Workspace::openWindows())
            if (auto* w = qobject_cast<shell::NameChangeWindow*>(sub->widget()); w && !w->isUnloaded())
                return w;
        return nullptr;
    }

    // The editor opened, showing the record of that name.
    static ui::Form* openShowing(const RenamingEditorCase& e, const QString& name)
    {
        ui::Form* f = e.open();
        e.show(f, name);
        return f;
    }
    // The edited field's text replaced by `text`, typed key by key.
    static QLineEdit* retype(const RenamingEditorCase& e, ui::Form* f, const QString& text)
    {
        QLineEdit* field = e.field(f);
        field->selectAll();
        typeKeys(field, text);
        return field;
    }
    static QString question(const RenamingEditorCase& e, const QString& name)
    {
        return u"Save the changes to %1 %2?"_s.arg(e.document, name);
    }

    // The new name typed key by key into the rename window and confirmed.
    void confirmRename(const QString& newName, const std::function<void()>& answersAfter = {})
    {
        shell::NameChangeWindow* w = renameWindow();
        ASSERT_NE(w, nullptr) << "no rename window open";
        typeKeys(w->txtNewName, newName);
        messages.answerYes(newName + u"?"_s).answerOk(u"name has been changed"_s);
        if (answersAfter)
            answersAfter();
        w->btnChange_Click();
        EXPECT_TRUE(w->isUnloaded());
    }

    // Escape in the editor (its "Exit").
    static void exit(ui::Form* f) { f->cancelButton()->click(); }

    QString stored(const RenamingEditorCase& e, const QString& name, const QString& column)
    {
        return db::scalar(conn(), u"SELECT %1 FROM %2 WHERE Name = ?"_s.arg(column, e.table), {name}).toString();
    }

    TestWorkspace workspace;
};

TEST_F(RenamedRecord, AfterARenameExitAsksNothingAndTheNextEditSaves)
{
    // One new name reads right to left.
    const QString first = u"مصنع النسيج"_s;
    const QString second = u"Ἀθήνα Weavers"_s;
    for (const RenamingEditorCase& e : editors()) {
        SCOPED_TRACE(e.label);
        ui::Form* f = openShowing(e, Renamed);
        e.changeName(f);
        confirmRename(first);
        EXPECT_EQ(e.nameShown(f), first);
        EXPECT_FALSE(f->heldWork().changed());
        const size_t shown = messages.shown().size();
        exit(f);
        EXPECT_TRUE(f->isUnloaded());
        EXPECT_EQ(messages.shown().size(), shown) << "Exit asked: " << messages.last().text.toStdString();

        f = openShowing(e, first);
        e.changeName(f);
        confirmRename(second);
        EXPECT_EQ(e.nameShown(f), second);
        retype(e, f, u"Ünit 7"_s);
        e.save(f);
        EXPECT_EQ(stored(e, second, e.column), u"Ünit 7"_s) << "the edit is stored, no \"Record Changed\"";
        EXPECT_EQ(messages.pending(), 0);
    }
}

// Typed before "Change Name" and while the rename window is open, the work
// stays in the editor as typed, now over the renamed record: nothing is
// stored until the clerk says so, and then it is stored under the new name.
TEST_F(RenamedRecord, WorkTypedIntoTheRenamedRecordIsKeptAndSavesUnderTheNewName)
{
    const QString renamed = u"Ærø Mills"_s;
    for (const RenamingEditorCase& e : editors()) {
        SCOPED_TRACE(e.label);
        ui::Form* f = openShowing(e, Renamed);
        QLineEdit* field = retype(e, f, u"Ünit "_s);
        e.changeName(f);
        typeKeys(field, u"9"_s);
        confirmRename(renamed);

        EXPECT_EQ(e.nameShown(f), renamed);
        EXPECT_EQ(field->text(), u"Ünit 9"_s);
        EXPECT_EQ(stored(e, renamed, e.column), u"Suite 1"_s) << "saved unasked";

        messages.answerCancel(question(e, renamed));
        exit(f);
        ASSERT_FALSE(f->isUnloaded());
        EXPECT_EQ(field->text(), u"Ünit 9"_s);

        messages.answerSave(question(e, renamed));
        exit(f);
        EXPECT_TRUE(f->isUnloaded());
        EXPECT_EQ(stored(e, renamed, e.column), u"Ünit 9"_s);
        EXPECT_EQ(messages.pending(), 0);
    }
}

// The editor moved on to another record and changed it while the rename
// window was open: the renamed record replaces it only as choosing it
// would, after the question; Cancel keeps the other record and its work.
TEST_F(RenamedRecord, WorkOnAnotherRecordIsAskedAboutBeforeTheRenamedRecordShows)
{
    const QString renamed = u"Ærø Mills"_s;
    for (const RenamingEditorCase& e : editors()) {
        SCOPED_TRACE(e.label);
        ui::Form* f = openShowing(e, Renamed);
        e.changeName(f);
        e.show(f, Other);
        QLineEdit* field = retype(e, f, u"Ünit 3"_s);
        confirmRename(renamed, [&] { messages.answerCancel(question(e, Other)); });

        EXPECT_EQ(stored(e, renamed, u"Name"_s), renamed);
        EXPECT_EQ(e.nameShown(f), Other);
        EXPECT_EQ(field->text(), u"Ünit 3"_s);
        EXPECT_EQ(stored(e, Other, e.column), u"Suite 1"_s);
        EXPECT_TRUE(f->heldWork().changed());
        discardHeldWork();
        ui::Workspace::closeAll();
    }
}

} // namespace
