// Showing another record in an editing window: a name box keeps every key as
// typed and looks nothing up until the clerk commits to the name (a pick from
// its list, Enter, leaving the box); then, and only then, changed work is
// asked about (Cancel keeps it, Discard lets it go, Save stores it). "New"
// and the rows of a side list ask the same before they empty the window or
// show another record.
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "Text.h"
#include "Typing.h"
#include "items/frmItemEntry.h"
#include "items/frmKitEntry.h"
#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmShipMethodEntry.h"
#include "masterdata/frmTermsEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Workspace.h"
#include "shell/frmUserEntry.h"

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// An editor whose name box shows the record it names: how it is opened, its
// name box, how a record of a name is stored for it, one change of a shown
// record, and whether that change is stored under a name.
struct NameBoxEditor {
    QString kind; // as its question names it: "Save the changes to terms Net 30?"
    // The window belongs to the workspace and may be deleted when it closes, so the tests hold the
    // result in a QPointer.
    std::function<ui::Form*()> open;
    std::function<ui::ComboBox*(ui::Form*)> nameBox;
    // Writes the record straight to the database, past the window. The tests call it before they
    // open the window in which the name is picked or typed.
    std::function<void(db::Connection&, const QString& name)> store;
    // Changes something other than the name, so that the work counts as changedBesideKey. It must
    // set the very value that changeStored looks for.
    std::function<void(ui::Form*)> change;
    // Looks for the name and the changed value in the same row, so a record that store has just
    // written does not count as changed.
    std::function<bool(db::Connection&, const QString& name)> changeStored;
};

// Signs in an administrator and stores the rows that the editors' records refer to, then sets up a
// workspace for the windows. The data comes before the workspace, and the workspace goes before
// the database does. Every window a test opens goes through open, and closeEverything clears them
// away between rounds without a question being asked.
class AnotherRecord : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        signIn({}, u"boss"_s, u"Admin"_s);
        // Inserted only if it is not there yet, so that a database that already has the category
        // does not get a second one.
        if (!db::exists(conn(), u"SELECT 1 FROM Category WHERE Name = 'OTHER'"_s))
            db::exec(conn(), u"INSERT INTO Category (Name) VALUES ('OTHER')"_s);
        // The item that each kit stored by editors() contains. Its Greek name takes the text
        // beyond Latin letters.
        member = addItem(conn(), u"Ωμέγα Velvet"_s);
        // What a customer's save requires.
        db::exec(conn(), u"INSERT INTO Zone (Name) VALUES ('EAST')"_s);
        db::exec(conn(), u"INSERT INTO CustomerType (Name) VALUES ('RETAIL')"_s);
        rep = addUser(conn(), u"Rita Rep"_s, {}, u"Sales Rep"_s);
        workspace.emplace();
    }
    void TearDown() override
    {
        // Reset by hand because a member would otherwise last until the fixture is destroyed,
        // which is after ProgramTest::TearDown.
        workspace.reset();
        // Windows whose deletion was only scheduled are deleted now, while the base fixture still
        // stands.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
    }

    template <typename F>
    static F* open()
    {
        // The workspace answers a pair, of which the tests need just the window.
        return ui::Workspace::open<F>().first;
    }
    static bool isOpen(const QPointer<ui::Form>& f)
    {
        // A window that closes may merely be scheduled for deletion. Delivering that first turns
        // the QPointer null, and isUnloaded covers a window that is closed but still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f && !f->isUnloaded();
    }
    static void closeEverything()
    {
        // Let go before the windows close, since closing one with unsaved work asks a question for
        // which no answer has been prepared.
        discardHeldWork();
        ui::Workspace::closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString changesTo(const NameBoxEditor& e, const QString& name)
    {
        // With kind "terms" and name "Net 30" this gives "Save the changes to terms Net 30?". The
        // tests also compare it with heldWork().question() to tell which record a window shows.
        return u"Save the changes to %1 %2?"_s.arg(e.kind, name);
    }
    // Names the kind but not the typed name, so the same text holds at every stage of typing a new
    // name.
    static QString newOne(const NameBoxEditor& e) { return u"Save the new %1?"_s.arg(e.kind); }

    std::vector<NameBoxEditor> editors() const;

    int member = 0;
    int rep = 0;
    // Optional so that it can be made after the data in SetUp and destroyed before the database in
    // TearDown.
    std::optional<TestWorkspace> workspace;
};

// Describes the six editors in one form, so that each test can put them all through the same
// steps. A new editor with such a name box needs just an entry here, provided its change and
// changeStored agree on the value.
std::vector<NameBoxEditor> AnotherRecord::editors() const
{
    using namespace masterdata;
    // Copied to locals so that the lambdas keep the numbers themselves and do not depend on the
    // fixture object.
    const int item = member;
    const int salesRep = rep;
    // Makes the check for one table. A table name cannot be a bound parameter, so it is put into
    // the text through %1, while the record's name is bound to the question mark.
    auto cityStored = [](const QString& table) {
        return [table](db::Connection& c, const QString& name) {
            return db::exists(c, u"SELECT 1 FROM %1 WHERE Name = ? AND City = 'Tulsa'"_s.arg(table), {name});
        };
    };
    // The entries are filled by position: kind, open, nameBox, store, change, changeStored. Three
    // of the fields are functions on a window or a connection with like signatures, so their order
    // has to be kept.
    return {
        {u"customer"_s, [] { return open<frmCustomerEntry>(); },
         [](ui::Form* f) { return static_cast<frmCustomerEntry*>(f)->cmbCustomer; },
         [salesRep](db::Connection& c, const QString& n) {
             // The Save answer sends this record through the window's own checks, so it is stored
             // with all that a customer's save requires. EAST, RETAIL and the sales rep come from
             // SetUp.
             addCustomer(c, n,
                         {{u"State"_s, u"TX"_s}, {u"Terms"_s, u"Net 60"_s}, {u"SalesRep"_s, salesRep},
                          {u"Zone"_s, u"EAST"_s}, {u"CustomerType"_s, u"RETAIL"_s}});
         },
         [](ui::Form* f) { static_cast<frmCustomerEntry*>(f)->txtCity->setText(u"Tulsa"_s); }, cityStored(u"Customer"_s)},
        {u"vendor"_s, [] { return open<frmVendorEntry>(); },
         [](ui::Form* f) { return static_cast<frmVendorEntry*>(f)->cmbName; },
         [](db::Connection& c, const QString& n) { db::exec(c, u"INSERT INTO Vendor (Name) VALUES (?)"_s, {n}); },
         [](ui::Form* f) { static_cast<frmVendorEntry*>(f)->txtCity->setText(u"Tulsa"_s); }, cityStored(u"Vendor"_s)},
        {u"location"_s, [] { return open<frmLocationEntry>(); },
         [](ui::Form* f) { return static_cast<frmLocationEntry*>(f)->cmbName; },
         [](db::Connection& c, const QString& n) { addLocation(c, n); },
         [](ui::Form* f) { static_cast<frmLocationEntry*>(f)->txtCity->setText(u"Tulsa"_s); }, cityStored(u"Location"_s)},
        {u"terms"_s, [] { return open<frmTermsEntry>(); },
         [](ui::Form* f) { return static_cast<frmTermsEntry*>(f)->cmbName; },
         [](db::Connection& c, const QString& n) {
             // The description is left out here, so "Tulsa" can get there only through the
             // window's save.
             db::exec(c, u"INSERT INTO Term (Name, DueDays, DiscountDays, Discount) VALUES (?, 30, 0, 0)"_s, {n});
         },
         [](ui::Form* f) { static_cast<frmTermsEntry*>(f)->txtDescription->setPlainText(u"Tulsa"_s); },
         [](db::Connection& c, const QString& n) {
             // Terms take the change in their description, where the records with an address take
             // it in their city.
             return db::exists(c, u"SELECT 1 FROM Term WHERE Name = ? AND Description = 'Tulsa'"_s, {n});
         }},
        {u"kit"_s, [] { return open<items::frmKitEntry>(); },
         [](ui::Form* f) { return static_cast<items::frmKitEntry*>(f)->cmbKitName; },
         [item](db::Connection& c, const QString& n) {
             // Stored as Active, so that the InActive which changeStored looks for can come only
             // from the ticked box.
             db::exec(c, u"INSERT INTO Kit (KitName, Status) VALUES (?, 'Active')"_s, {n});
             // The kit line refers to the item that SetUp stored.
             db::exec(c, u"INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"_s, {n, item});
         },
         [](ui::Form* f) { static_cast<items::frmKitEntry*>(f)->chkInActive->setChecked(true); },
         [](db::Connection& c, const QString& n) {
             return db::exists(c, u"SELECT 1 FROM Kit WHERE KitName = ? AND Status = 'InActive'"_s, {n});
         }},
        {u"user"_s, [] { return open<shell::frmUserEntry>(); },
         [](ui::Form* f) { return static_cast<shell::frmUserEntry*>(f)->cmbName; },
         [](db::Connection& c, const QString& n) { addUser(c, n, {}, u"User"_s, {{u"State"_s, u"TX"_s}}); },
         [](ui::Form* f) { static_cast<shell::frmUserEntry*>(f)->txtCity->setText(u"Tulsa"_s); },
         [](db::Connection& c, const QString& n) {
             // The table name is quoted because USER is a reserved word in SQL.
             return db::exists(c, u"SELECT 1 FROM \"user\" WHERE Name = ? AND City = 'Tulsa'"_s, {n});
         }},
    };
}

// Every name box keeps each key as typed, asks and loads nothing while the
// clerk types, and on the commit shows the record the name names: the stored
// spelling replaces the typed text only when the two differ in letter case
// alone; a trailing blank stays as typed (the save trims it).
TEST_F(AnotherRecord, ANameBoxKeepsEveryKeyAsTypedAndShowsTheRecordOnlyWhenCommitted)
{
    // One name as typed, the text the box must hold after the commit, and the record that must
    // then be shown.
    struct Typed {
        const char* typed;
        const char* boxAfter;
        const char* shows; // the stored record shown; empty: a new one
    };
    // "net 30" becomes "Net 30" because only the case differs. "Net 30 " keeps its blank in the
    // box and still shows Net 30. "Net 3" is the start of a stored name and must not be completed
    // to it, and "Net 30 Days" runs past one and must not stick at it. The Łódź rows try the same
    // with letters outside ASCII.
    const Typed table[] = {
        {"Net 30 Days", "Net 30 Days", ""},
        {"net 30", "Net 30", "Net 30"},
        {"NET 30", "Net 30", "Net 30"},
        {"Net 30 ", "Net 30 ", "Net 30"},
        {"Net 3", "Net 3", ""},
        {"Łódź Textiles", "Łódź Textiles", "Łódź Textiles"},
        {"Łódź Textiles Annex", "Łódź Textiles Annex", ""},
    };
    const auto all = editors();
    for (const NameBoxEditor& e : all) {
        // Stored once for all the rounds below: they close their windows without saving, so the
        // two records stay as they are.
        e.store(conn(), u"Net 30"_s);
        e.store(conn(), u"Łódź Textiles"_s);
    }
    for (const NameBoxEditor& e : all) {
        for (const Typed& t : table) {
            // Each of the 7 names is committed both ways in each of the 6 editors, which makes 84
            // windows, each opened afresh.
            for (const bool enter : {true, false}) {
                SCOPED_TRACE((e.kind + u": \""_s + qs(t.typed) + (enter ? u"\" + Enter"_s : u"\" + leave"_s)).toStdString());
                QPointer<ui::Form> f = e.open();
                ui::ComboBox* box = e.nameBox(f);
                // The check runs after every key. On the way to "Net 30 Days" the box holds
                // exactly "Net 30" for a moment, and even then the question must still be the one
                // for a new record.
                typeInNameBox(box, qs(t.typed), [&](const QString& soFar) {
                    EXPECT_EQ(box->currentText(), soFar) << "each key stays as typed";
                    EXPECT_EQ(f->heldWork().question(), newOne(e)) << "nothing is loaded while typing";
                });
                if (enter)
                    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
                else
                    leaveBox(box);
                // An ASSERT, because box belongs to the window and must not be touched once that
                // has gone.
                ASSERT_TRUE(isOpen(f)) << "Enter in the name box commits the name, it saves nothing";
                EXPECT_EQ(box->currentText(), qs(t.boxAfter));
                const QString shows = qs(t.shows);
                // The question tells which record is loaded even though nothing has been changed:
                // it names the stored record, or speaks of a new one.
                EXPECT_EQ(f->heldWork().question(), shows.isEmpty() ? newOne(e) : changesTo(e, shows));
                EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
                closeEverything();
            }
        }
        // Picked from the list, the stored spelling shows.
        QPointer<ui::Form> f = e.open();
        ui::ComboBox* box = e.nameBox(f);
        // Half a name is typed first, so the pick has to replace text that matches no record in
        // full.
        typeInNameBox(box, u"net"_s);
        box->choose(u"Net 30"_s);
        EXPECT_EQ(box->currentText(), u"Net 30"_s);
        EXPECT_EQ(f->heldWork().question(), changesTo(e, u"Net 30"_s));
        closeEverything();
    }
}

// The lists' name boxes and the ship method's name look nothing up as they
// are typed: every key stays as typed, also past a stored name.
TEST_F(AnotherRecord, TheListsNameBoxesKeepEveryKeyAsTyped)
{
    // Stored before the window opens, so that it can be picked from its list below.
    db::exec(conn(), u"INSERT INTO ShipMethod (Name) VALUES ('Ground')"_s);
    auto* zones = open<masterdata::frmZoneEntry>();
    auto* shipMethods = open<masterdata::frmShipMethodEntry>();
    // "EAST Coast" runs past the EAST that SetUp stored. "east" differs from it in case alone and
    // yet stays as typed, unlike in the editors of whole records, where the stored spelling would
    // replace it.
    for (const char* typed : {"EAST Coast", "east", "EAST ", "Łódź Zone"}) {
        SCOPED_TRACE(typed);
        typeInNameBox(zones->box, qs(typed),
                      [&](const QString& soFar) { EXPECT_EQ(zones->box->currentText(), soFar); });
        // Leaving the box is the moment at which a lookup could change the text, so it is compared
        // once more afterwards.
        leaveBox(zones->box);
        EXPECT_EQ(zones->box->currentText(), qs(typed));
    }
    shipMethods->cmbName->choose(u"Ground"_s);
    // The pick has put "Ground" in the text box. With all of it selected the first key replaces
    // it, so the text can be compared with just the keys typed so far.
    shipMethods->txtName->selectAll();
    typeKeys(shipMethods->txtName, u"Ground Łódź "_s,
             [&](const QString& soFar) { EXPECT_EQ(shipMethods->txtName->text(), soFar); });
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
}

// The terms the clerk types over a stored one's name are a new term, stored
// without the blank typed after its last word.
TEST_F(AnotherRecord, NewTermsTypedOverAStoredNameAreStoredAsTypedButTrimmed)
{
    db::exec(conn(), u"INSERT INTO Term (Name, DueDays, DiscountDays, Discount) VALUES ('Net 30', 30, 0, 0)"_s);
    auto* f = open<masterdata::frmTermsEntry>();
    // The typing passes through "Net 30", which is stored, and goes on past it. Had the record
    // been loaded on the way, the save below would change that record.
    typeInNameBox(f->cmbName, u"Net 30 Days "_s);
    QTest::keyClick(f->cmbName->lineEdit(), Qt::Key_Return);
    // The commit leaves the blank in the box; it is the save that trims it.
    EXPECT_EQ(f->cmbName->currentText(), u"Net 30 Days "_s);
    // A value other than the stored 30, so that the checks below can tell a new term from an
    // overwritten one.
    typeKeys(f->txtDueDays, u"45"_s);
    f->btnSave_Click();
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM Term WHERE Name = 'Net 30 Days' AND DueDays = 45"_s));
    EXPECT_TRUE(db::exists(conn(), u"SELECT 1 FROM Term WHERE Name = 'Net 30' AND DueDays = 30"_s));
    // The pattern matches 'Net 30' and 'Net 30 Days'. A name stored halfway, such as 'Net 30 D',
    // would make it three.
    EXPECT_EQ(db::scalar(conn(), u"SELECT COUNT(*) FROM Term WHERE Name LIKE 'Net 30%'"_s).toInt(), 2)
        << "no half-typed name stored";
}

// A name typed at full speed over a record with changes asks nothing and
// stores nothing until the clerk commits; then it asks once, about the
// record shown.
TEST_F(AnotherRecord, ANameTypedAtFullSpeedOverChangedWorkAsksOnlyWhenCommitted)
{
    const QString shown = u"Net 30"_s;
    // A long name with blanks and digits, which gives many keys at which a question could wrongly
    // come up.
    const QString other = u"Cedar Furniture 0005"_s;
    for (const NameBoxEditor& e : editors()) {
        SCOPED_TRACE(e.kind.toStdString());
        e.store(conn(), shown);
        e.store(conn(), other);
        QPointer<ui::Form> f = e.open();
        ui::ComboBox* box = e.nameBox(f);
        // Picking with nothing changed yet loads the record, so the change that follows belongs to
        // it.
        box->choose(shown);
        e.change(f);
        typeInNameBox(box, other);
        // Holds for every editor only because the messages are cleared at the end of each round.
        EXPECT_TRUE(messages.shown().empty()) << "no question while typing: " << messages.last().text.toStdString();
        EXPECT_EQ(box->currentText(), other);
        EXPECT_FALSE(e.changeStored(conn(), shown));
        EXPECT_FALSE(e.changeStored(conn(), other));
        // The typed name alone does not count here; this says that the change made beside the name
        // is still held.
        EXPECT_TRUE(f->heldWork().changedBesideKey()) << "the changes are still shown";

        // The answer is prepared before the step that asks, together with the question it belongs
        // to.
        messages.answerCancel(changesTo(e, shown));
        leaveBox(box);
        // The count runs on through the round: one after leaving the box, two after Enter further
        // down. A question asked twice for one commit would show here.
        EXPECT_EQ(messages.shown().size(), 1u) << "asked once, on leaving the box";
        EXPECT_EQ(box->currentText(), shown) << "Cancel keeps the record shown";
        EXPECT_TRUE(f->heldWork().changedBesideKey());

        // Cancel has put the shown name back in the box, so the other name has to be typed again
        // before the second commit.
        typeInNameBox(box, other);
        messages.answerDiscard(changesTo(e, shown));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(messages.shown().size(), 2u) << "asked again on Enter";
        // The question now names the other record, which proves that it was loaded and not just
        // its name left in the box.
        EXPECT_EQ(f->heldWork().question(), changesTo(e, other));
        EXPECT_FALSE(e.changeStored(conn(), shown));
        EXPECT_FALSE(e.changeStored(conn(), other));
        // No prepared answer is left over, so each expected question was really asked.
        EXPECT_EQ(messages.pending(), 0);
        // Starts the next editor's count of questions from zero.
        messages.clear();
        closeEverything();
    }
}

// Each way to another record in a name box (a pick from its list, a typed
// name and Enter, a typed name and leaving the box) asks about the changes
// shown: Cancel keeps the record and its changes, Discard shows the other
// and stores nothing, Save stores the changes under the shown record's name
// and shows the other. A new record's work stays while its name is typed
// or corrected.
TEST_F(AnotherRecord, EveryWayToAnotherNameAsksAndEachAnswerDoesWhatItSays)
{
    // The three ways that commit a name. They differ only in go below, so the same expectations
    // serve them all.
    enum class Way { ListPick, TypedAndEnter, TypedAndLeft };
    const std::pair<Way, const char*> ways[] = {
        {Way::ListPick, "list pick"}, {Way::TypedAndEnter, "typed + Enter"}, {Way::TypedAndLeft, "typed + leave"}};
    const QString other = u"Net 30"_s;
    for (const NameBoxEditor& e : editors()) {
        e.store(conn(), other);
        // Numbers the shown records "Łódź Textiles 1" to "Łódź Textiles 3", one for each way.
        int n = 0;
        for (const auto& wayAndName : ways) {
            const Way way = wayAndName.first;
            // A record of its own for each way: the Save before stored its change.
            const QString shown = u"Łódź Textiles %1"_s.arg(++n);
            e.store(conn(), shown);
            SCOPED_TRACE((e.kind + u", "_s + qs(wayAndName.second)).toStdString());
            QPointer<ui::Form> f = e.open();
            ui::ComboBox* box = e.nameBox(f);
            // Goes to a name in the way being tested. It uses box by reference, so it follows when
            // box is set to that of a newly opened window further down.
            auto go = [&](const QString& name) {
                switch (way) {
                case Way::ListPick:
                    box->choose(name);
                    break;
                case Way::TypedAndEnter:
                    typeInNameBox(box, name);
                    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
                    break;
                case Way::TypedAndLeft:
                    enterName(box, name);
                    break;
                }
            };
            // The window has just opened with no work in it, so this first move is made without an
            // answer prepared.
            go(shown);
            e.change(f);
            messages.answerCancel(changesTo(e, shown));
            // The refused move must leave the name, the change and the question as they were
            // before it.
            go(other);
            EXPECT_EQ(box->currentText(), shown);
            EXPECT_TRUE(f->heldWork().changedBesideKey()) << "Cancel keeps the changes";
            EXPECT_EQ(f->heldWork().question(), changesTo(e, shown));

            messages.answerDiscard(changesTo(e, shown));
            // The change kept by Cancel is still there, so the same move asks again without
            // another change being made.
            go(other);
            EXPECT_EQ(box->currentText(), other);
            // The other record is shown as stored: neither the name nor a field counts as changed.
            EXPECT_FALSE(f->heldWork().changed());
            EXPECT_FALSE(e.changeStored(conn(), shown)) << "Discard stores nothing";

            // Nothing is changed now, so the way back needs no answer. The record is loaded
            // without the discarded change, which is then made anew for Save.
            go(shown);
            e.change(f);
            messages.answerSave(changesTo(e, shown));
            go(other);
            EXPECT_TRUE(e.changeStored(conn(), shown)) << "Save stores the changes under the shown name";
            // The change must not end up under the name that was being moved to.
            EXPECT_FALSE(e.changeStored(conn(), other));
            // The check allows for an editor that closes its window after a save. In one that
            // stays open, the other record must be shown.
            if (isOpen(f)) {
                EXPECT_EQ(f->heldWork().question(), changesTo(e, other));
            }
            EXPECT_EQ(messages.pending(), 0);
            closeEverything();

            // A new record: its work stays while its name is typed and corrected.
            f = e.open();
            // The earlier window has been closed, so its box can no longer be used and is fetched
            // from the new one.
            box = e.nameBox(f);
            go(u"Zed"_s);
            e.change(f);
            // No answer is prepared here: going from "Zed" to "Zed Two" corrects the name of the
            // same new record and is not a move to another one.
            go(u"Zed Two"_s);
            EXPECT_TRUE(f->heldWork().changedBesideKey()) << "the new record's work stays";
            EXPECT_EQ(f->heldWork().question(), newOne(e));
            EXPECT_EQ(messages.pending(), 0);
            closeEverything();
        }
    }
}

// "New" and the rows of a side list ask before they empty the window or
// show another record: Cancel keeps the record, its changes and the list's
// row; Discard shows the other and stores nothing; Save stores and shows it.
TEST_F(AnotherRecord, NewAndASideListsRowAskBeforeTheShownWorkGoes)
{
    // Linen is the item that gets changed, and satin the one moved to. Both use the OTHER category
    // from SetUp.
    const int linen = addItem(conn(), u"Łódź Linen"_s,
                              {{u"Category"_s, u"OTHER"_s}, {u"Vendor"_s, u"Other"_s}, {u"VendorPartNumber"_s, u"LL-1"_s},
                               {u"Description"_s, u"Linen"_s}});
    const int satin = addItem(conn(), u"Rose Satin"_s,
                              {{u"Category"_s, u"OTHER"_s}, {u"Vendor"_s, u"Other"_s}, {u"VendorPartNumber"_s, u"RS-1"_s},
                               {u"Description"_s, u"Satin"_s}});
    db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES ('Sampler', 'Active')"_s);
    // Gives the kit one line, so that an empty item list after New shows that the window was
    // really emptied.
    db::exec(conn(), u"INSERT INTO KitItems (KitName, ItemID) VALUES ('Sampler', ?)"_s, {linen});
    // Ground is the method that gets changed, Łódź Freight the one picked over it.
    db::exec(conn(), u"INSERT INTO ShipMethod (Name) VALUES ('Ground'), ('Łódź Freight')"_s);
    // The lookup lists, each with a name to pick, and the new name typed over it.
    using masterdata::LookupListEditor;
    const QString typedName = u"Łódź Typed"_s;
    const QString pickedName = u"Ωμέγα Pick"_s;
    // The eight windows are opened through their common base, so one loop below can build the ways
    // for all of them.
    const std::function<LookupListEditor*()> listWindows[] = {
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmCategoryEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmCustomerTypeEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmOrderTypeEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmPaymentMethodEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmProductCategoryForContainerEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmStateEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmZoneEntry>()); },
        [] { return static_cast<LookupListEditor*>(open<masterdata::frmTerritoryEntry>()); },
    };
    std::vector<const masterdata::LookupList*> lookupLists;
    for (const auto& openList : listWindows) {
        // The pointer is read again after this window has closed, for the table and column names,
        // so list() has to refer to something that outlives the window.
        lookupLists.push_back(&openList()->list());
        // Stored in every list while it is not yet in use by a test window, so that there is a
        // name to pick later.
        masterdata::addLookupName(conn(), *lookupLists.back(), pickedName);
        closeEverything();
    }

    using items::frmItemEntry;
    // Finds the row by item ID, not by position, so the tests do not depend on how the list is
    // sorted. Row 0 is passed over, an empty ID reads as 0, and -1 means that the item is not
    // listed.
    auto itemRow = [](ui::Form* f, int id) {
        grid::Grid* list = static_cast<frmItemEntry*>(f)->vsfgItems;
        for (int r = 1; r < list->rows(); ++r)
            if (list->value(r, items::itemlistcol::ID).integer().value_or(0) == id)
                return r;
        return -1;
    };
    auto showItem = [itemRow](ui::Form* f, int id) {
        // Making another cell current is how a clerk's move to a row reaches the window.
        static_cast<frmItemEntry*>(f)->vsfgItems->setCurrentCell(itemRow(f, id), items::itemlistcol::Item);
    };
    auto itemShown = [](ui::Form* f) { return static_cast<frmItemEntry*>(f)->txtItem->text(); };
    auto describedAs = [this](const QString& item, const QString& text) {
        return db::exists(conn(), u"SELECT 1 FROM Item WHERE Name = ? AND Description = ?"_s, {item, text});
    };

    // One way of leaving changed work, with all that the loop at the end needs to try it: how to
    // get there, the move, the question expected, and checks on the window and the database.
    struct Way {
        std::string name;
        std::function<ui::Form*()> open;   // the record shown, its changes made
        std::function<void(ui::Form*)> go; // to the other record or a blank one
        // Must match the window's question in full, since it is handed over with each prepared
        // answer.
        QString question;
        // Tells that the first record is shown, and in most ways that its unsaved change is too.
        // It is asked before the move and again after Cancel.
        std::function<bool(ui::Form*)> showsFirst;
        std::function<bool(ui::Form*)> showsOther;
        // Looks in the database for the change itself, so it must be false before Save and true
        // after it.
        std::function<bool()> stored;
    };
    // What each Save stored is put back for the next way.
    auto putBack = [this, linen, &lookupLists, typedName] {
        db::exec(conn(), u"UPDATE Item SET Description = 'Linen' WHERE ID = ?"_s, {linen});
        db::exec(conn(), u"UPDATE Kit SET Status = 'Active'"_s);
        db::exec(conn(), u"UPDATE ShipMethod SET Name = 'Ground' WHERE Name = 'Ground Freight'"_s);
        // Each list knows its own table and column, so one statement serves them all.
        for (const masterdata::LookupList* list : lookupLists)
            db::exec(conn(), u"DELETE FROM %1 WHERE %2 = ?"_s.arg(list->table, list->column), {typedName});
    };
    // The lambdas here refer to the locals above by reference, which holds because the ways are
    // run before the test returns.
    std::vector<Way> ways = {
        {"item list row",
         [&] {
             auto* f = open<frmItemEntry>();
             showItem(f, linen);
             f->txtDescription->setText(u"Linen, washed"_s);
             return f;
         },
         [&](ui::Form* f) { showItem(f, satin); }, u"Save the changes to item Łódź Linen?"_s,
         [&](ui::Form* f) {
             auto* e = static_cast<frmItemEntry*>(f);
             // Cancel must also bring the list's current row back to linen. Otherwise the list
             // would point at satin while the fields show linen.
             return itemShown(f) == u"Łódź Linen"_s && e->txtDescription->text() == u"Linen, washed"_s
                    && e->vsfgItems->row() == itemRow(f, linen);
         },
         [&](ui::Form* f) { return itemShown(f) == u"Rose Satin"_s; },
         [&] { return describedAs(u"Łódź Linen"_s, u"Linen, washed"_s); }},
        {"item New",
         [&] {
             auto* f = open<frmItemEntry>();
             showItem(f, linen);
             f->txtDescription->setText(u"Linen, washed"_s);
             return f;
         },
         [](ui::Form* f) { static_cast<frmItemEntry*>(f)->btnNew->click(); }, u"Save the changes to item Łódź Linen?"_s,
         [&](ui::Form* f) { return itemShown(f) == u"Łódź Linen"_s; },
         [&](ui::Form* f) { return itemShown(f).isEmpty() && f->heldWork().isNew(); },
         [&] { return describedAs(u"Łódź Linen"_s, u"Linen, washed"_s); }},
        {"kit New",
         [] {
             // The change is the ticked box, which is stored as the status InActive.
             auto* f = open<items::frmKitEntry>();
             f->cmbKitName->choose(u"Sampler"_s);
             f->chkInActive->setChecked(true);
             return f;
         },
         [](ui::Form* f) { static_cast<items::frmKitEntry*>(f)->btnNew->click(); }, u"Save the changes to kit Sampler?"_s,
         [](ui::Form* f) {
             auto* e = static_cast<items::frmKitEntry*>(f);
             return e->cmbKitName->currentText() == u"Sampler"_s && e->chkInActive->isChecked();
         },
         [](ui::Form* f) {
             auto* e = static_cast<items::frmKitEntry*>(f);
             // Sampler had one line, so a count of 0 means that the lines went along with the
             // name.
             return e->cmbKitName->currentText().isEmpty() && e->lstKitItems->count() == 0;
         },
         [this] { return db::exists(conn(), u"SELECT 1 FROM Kit WHERE KitName = 'Sampler' AND Status = 'InActive'"_s); }},
        {"ship method list pick",
         [] {
             auto* f = open<masterdata::frmShipMethodEntry>();
             f->cmbName->choose(u"Ground"_s);
             // Here the change is to the name itself. The list box still holds the stored "Ground"
             // while the text box holds "Ground Freight", and the question names the stored one.
             f->txtName->setText(u"Ground Freight"_s);
             return f;
         },
         [](ui::Form* f) { static_cast<masterdata::frmShipMethodEntry*>(f)->cmbName->choose(u"Łódź Freight"_s); },
         u"Save the changes to ship method Ground?"_s,
         [](ui::Form* f) {
             auto* e = static_cast<masterdata::frmShipMethodEntry*>(f);
             return e->cmbName->currentText() == u"Ground"_s && e->txtName->text() == u"Ground Freight"_s;
         },
         [](ui::Form* f) {
             return static_cast<masterdata::frmShipMethodEntry*>(f)->txtName->text() == u"Łódź Freight"_s;
         },
         [this] { return db::exists(conn(), u"SELECT 1 FROM ShipMethod WHERE Name = 'Ground Freight'"_s); }},
        {"ship method New",
         [] {
             auto* f = open<masterdata::frmShipMethodEntry>();
             f->cmbName->choose(u"Ground"_s);
             f->txtName->setText(u"Ground Freight"_s);
             return f;
         },
         [](ui::Form* f) { static_cast<masterdata::frmShipMethodEntry*>(f)->btnNew->click(); },
         u"Save the changes to ship method Ground?"_s,
         [](ui::Form* f) {
             return static_cast<masterdata::frmShipMethodEntry*>(f)->txtName->text() == u"Ground Freight"_s;
         },
         [](ui::Form* f) {
             auto* e = static_cast<masterdata::frmShipMethodEntry*>(f);
             // An index below 0 is Qt's way of saying that nothing is picked in the list.
             return e->txtName->text().isEmpty() && e->cmbName->currentIndex() < 0;
         },
         [this] { return db::exists(conn(), u"SELECT 1 FROM ShipMethod WHERE Name = 'Ground Freight'"_s); }},
    };
    // A pick from a lookup list over a new name typed and not saved asks
    // about the typed name, as closing the window does.
    for (size_t i = 0; i < lookupLists.size(); ++i) {
        // The ways run after this loop has ended, so their lambdas take list, box and the names by
        // value.
        const masterdata::LookupList* list = lookupLists[i];
        auto box = [](ui::Form* f) { return static_cast<LookupListEditor*>(f)->box; };
        // Opened just to read the question and the window's name for the trace. The question is
        // read with nothing typed, and must be the same one that the window asks once a name has
        // been typed.
        LookupListEditor* probe = listWindows[i]();
        const QString question = probe->heldWork().question();
        const std::string window = probe->objectName().toStdString();
        closeEverything();
        ways.push_back({window + " list pick over a typed name",
                        [open = listWindows[i], typedName] {
                            LookupListEditor* f = open();
                            // The name is typed but the box is not left, so the pick that follows
                            // meets it uncommitted.
                            typeInNameBox(f->box, typedName);
                            return static_cast<ui::Form*>(f);
                        },
                        [box, pickedName](ui::Form* f) { box(f)->choose(pickedName); }, question,
                        [box, typedName](ui::Form* f) { return box(f)->currentText() == typedName; },
                        [box, pickedName](ui::Form* f) { return box(f)->currentText() == pickedName; },
                        [this, list, typedName] {
                            // Nothing stores this name beforehand, so finding it means that the
                            // Save answer stored it.
                            return db::exists(conn(), u"SELECT 1 FROM %1 WHERE %2 = ?"_s.arg(list->table, list->column),
                                              {typedName});
                        }});
    }
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        QPointer<ui::Form> f = w.open();
        // If the window does not start on the changed record, the checks below would say nothing,
        // so the test stops here.
        ASSERT_TRUE(w.showsFirst(f));
        messages.answerCancel(w.question);
        // The first move is refused, which leaves the changes in place for the Discard that
        // follows in the same window.
        w.go(f);
        EXPECT_TRUE(w.showsFirst(f)) << "Cancel keeps the record and its changes";
        EXPECT_FALSE(w.stored());

        messages.answerDiscard(w.question);
        w.go(f);
        EXPECT_TRUE(w.showsOther(f)) << "Discard shows the other";
        EXPECT_FALSE(w.stored()) << "and stores nothing";
        closeEverything();

        // Discard has used up the changes, so Save needs a window opened afresh with the changes
        // made again.
        f = w.open();
        messages.answerSave(w.question);
        w.go(f);
        EXPECT_TRUE(w.stored()) << "Save stores the changes";
        EXPECT_TRUE(w.showsOther(f)) << "and shows the other";
        // Cancel, Discard and Save must each have been asked for once; an answer left over means
        // that a move went through without its question.
        EXPECT_EQ(messages.pending(), 0);
        closeEverything();
        // The next way starts from the same records. Without this, "ship method New" would look
        // for Ground after the way before it had renamed it to Ground Freight.
        putBack();
    }
}

} // namespace
