// Two workstations on one database: a customer, vendor, location, term or
// ship method that the other workstation saved, renamed or deleted after
// this one loaded it is never written over unseen, stored again as a second
// record, or given its old name back.
#include "EditorFixture.h"
#include "Text.h"
#include "masterdata/CustomerRecord.h"
#include "masterdata/CustomerRename.h"
#include "masterdata/LocationDelete.h"
#include "masterdata/LocationRecord.h"
#include "masterdata/ShipMethods.h"
#include "masterdata/Terms.h"
#include "masterdata/VendorDelete.h"
#include "masterdata/VendorRecord.h"
#include "masterdata/VendorRename.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerNameChange.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "masterdata/frmCustomerPriceHistory.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/UserEditor.h"
#include "Typing.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

LocationFields location(const QString& name, const QString& description = {})
{
    LocationFields f;
    f.Name = name;
    f.Description = description;
    return f;
}

class TwoWorkstations : public OnTwoWorkstations<EditorTest> {
protected:
    // A customer the editor can save as it is, with its own sales rep.
    QString addSavableCustomer(const QString& name, int rep)
    {
        addCustomer(conn(), name,
                    {{u"State"_s, u"TX"_s},
                     {u"Terms"_s, u"Net 30"_s},
                     {u"Zone"_s, u"EAST"_s},
                     {u"CustomerType"_s, u"RETAIL"_s},
                     {u"SalesRep"_s, rep},
                     {u"Phone"_s, u"555-0100"_s}});
        return name;
    }
    int customers(const QString& name) { return number(u"SELECT COUNT(*) FROM Customer WHERE Name = ?"_s, {name}); }
    static std::optional<db::LoadedRow> shownCustomer(db::Connection& c, const QString& name)
    {
        const std::optional<StoredCustomer> stored = loadCustomer(c, name);
        return stored ? std::optional(stored->loadedRow()) : std::nullopt;
    }
};

// The editor shows a customer and the user changes its phone; meanwhile the
// other workstation saves it, renames it, or hands it to the house rep with
// its rep's delete. The save is refused: nothing is written, no second
// customer appears, and the window keeps what was typed.
TEST_F(TwoWorkstations, ACustomerChangedElsewhereSinceItWasShownIsNeitherWrittenOverNorAddedAgain)
{
    frmCustomerEntry* f = openEditor<frmCustomerEntry>({qs(perm::CustomerEntry)});
    struct Case {
        const char* what;
        std::function<void(db::Connection& a, const QString& name, int rep)> act;
    };
    const Case cases[] = {
        {"saved",
         [](db::Connection& a, const QString& name, int) {
             const std::optional<StoredCustomer> stored = loadCustomer(a, name);
             CustomerFields fields = stored->fields;
             fields.Memo = u"from A"_s;
             saveCustomer(a, stored->loadedRow(), fields, u"ann"_s, core::Clock::now());
         }},
        {"renamed",
         [](db::Connection& a, const QString& name, int) {
             ASSERT_EQ(customerNameChange(a, shownCustomer(a, name), name, name + u" Textiles"_s).run(),
                       records::RenameCheck::Ok);
         }},
        {"handed to the house rep",
         [](db::Connection& a, const QString&, int rep) {
             shell::UserEditor::remove(a, loaded(a, u"User"_s, rep));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rep = addUser(conn(), u"Rep %1"_s.arg(++n), {}, u"Sales Rep"_s);
        const QString name = addSavableCustomer(u"Customer %1"_s.arg(n), rep);
        const int before = number(u"SELECT COUNT(*) FROM Customer"_s);
        // The refused work of the case before is let go for this one.
        if (n > 1)
            messages.answerDiscard(u"Save the changes to customer Customer %1?"_s.arg(n - 1));
        f->cmbCustomer->setEditText(name);
        leaveBox(f->cmbCustomer);
        ASSERT_TRUE(f->customerId());
        f->txtPhone->setText(u"555-0199"_s);

        c.act(otherWorkstation(), name, rep);
        messages.answerOk(db::recordChangedText());
        f->btnSave_Click();

        EXPECT_EQ(messages.last().title, u"Record Changed"_s);
        EXPECT_EQ(f->cmbCustomer->currentText(), name);
        EXPECT_EQ(f->txtPhone->text(), u"555-0199"_s);
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer"_s), before);
        EXPECT_EQ(text(u"SELECT MIN(Phone) FROM Customer"_s), u"555-0100"_s);
    }

    // Opened again, the customer shows what the other workstation stored and saves.
    f->cmbCustomer->setEditText(QString());
    leaveBox(f->cmbCustomer);
    messages.answerDiscard(u"Save the changes to customer Customer 3?"_s);
    f->cmbCustomer->setEditText(u"Customer 1"_s);
    leaveBox(f->cmbCustomer);
    EXPECT_EQ(f->txtMemo->text(), u"from A"_s);
    f->txtPhone->setText(u"555-0199"_s);
    f->btnSave_Click();
    EXPECT_EQ(text(u"SELECT Phone FROM Customer WHERE Name = 'Customer 1'"_s), u"555-0199"_s);
    EXPECT_EQ(text(u"SELECT Memo FROM Customer WHERE Name = 'Customer 1'"_s), u"from A"_s);
}

// The rename window renames the customer its editor showed; the other
// workstation saved it in between: refused the same way, the window open.
TEST_F(TwoWorkstations, ARenameOfACustomerChangedSinceItWasShownIsRefused)
{
    addSavableCustomer(u"ACME"_s, repId);
    auto* editor = openEditor<frmCustomerEntry>({qs(perm::CustomerEntry), qs(perm::CustomerNameChange)});
    editor->cmbCustomer->setEditText(u"ACME"_s);
    leaveBox(editor->cmbCustomer);
    editor->btnChangeName_Click();
    auto* rename = ui::Workspace::find<frmCustomerNameChange>();
    ASSERT_TRUE(rename);
    rename->txtNewName->setText(u"ACME Textiles"_s);

    const std::optional<StoredCustomer> stored = loadCustomer(otherWorkstation(), u"ACME"_s);
    saveCustomer(otherWorkstation(), stored->loadedRow(), stored->fields, u"ann"_s, core::Clock::now());
    messages.answerOk(db::recordChangedText());
    rename->btnChange_Click();

    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    EXPECT_EQ(ui::Workspace::find<frmCustomerNameChange>(), rename);
    EXPECT_EQ(customers(u"ACME"_s), 1);
    EXPECT_EQ(customers(u"ACME Textiles"_s), 0);
}

// One record of each kind the master-data editors save, by its own save:
// what the editor loads, a save over it that leaves a mark, the mark read
// back, and how the other workstation deletes it.
struct Editor {
    const char* kind;
    std::function<std::optional<db::LoadedRow>(db::Connection&)> load;
    std::function<void(db::Connection&, const std::optional<db::LoadedRow>&, const QString& mark)> save;
    QString markSql; // the mark stored
    QString deleteSql;
};

std::vector<Editor> editors()
{
    return {
        {"customer",
         [](db::Connection& c) { return std::optional(loadCustomer(c, u"ACME"_s)->loadedRow()); },
         [](db::Connection& c, const std::optional<db::LoadedRow>& row, const QString& mark) {
             CustomerFields f = loadCustomer(c, u"ACME"_s).value_or(StoredCustomer{}).fields;
             f.Name = u"ACME"_s;
             f.Memo = mark;
             saveCustomer(c, row, f, u"clerk"_s, core::Clock::now());
         },
         u"SELECT Memo FROM Customer WHERE Name = 'ACME'"_s, u"DELETE FROM Customer WHERE Name = 'ACME'"_s},
        {"vendor",
         [](db::Connection& c) { return std::optional(loadVendor(c, u"Weaver"_s)->loadedRow()); },
         [](db::Connection& c, const std::optional<db::LoadedRow>& row, const QString& mark) {
             VendorFields f;
             f.Name = u"Weaver"_s;
             f.Email = mark;
             saveVendor(c, row, f);
         },
         u"SELECT Email FROM Vendor WHERE Name = 'Weaver'"_s, u"DELETE FROM Vendor WHERE Name = 'Weaver'"_s},
        {"location",
         [](db::Connection& c) { return std::optional(loadLocation(c, u"Dock 2"_s)->loadedRow()); },
         [](db::Connection& c, const std::optional<db::LoadedRow>& row, const QString& mark) {
             saveLocation(c, row, location(u"Dock 2"_s, mark));
         },
         u"SELECT Description FROM Location WHERE Name = 'Dock 2'"_s, u"DELETE FROM Location WHERE Name = 'Dock 2'"_s},
        {"term",
         [](db::Connection& c) { return std::optional(loadTerm(c, u"Net 30"_s)->loadedRow()); },
         [](db::Connection& c, const std::optional<db::LoadedRow>& row, const QString& mark) {
             TermFields f;
             f.Name = u"Net 30"_s;
             f.Description = mark;
             f.DueDays = u"30"_s;
             saveTerm(c, row, f);
         },
         u"SELECT Description FROM Term WHERE Name = 'Net 30'"_s, u"DELETE FROM Term WHERE Name = 'Net 30'"_s},
        {"ship method",
         [](db::Connection& c) { return loadShipMethod(c, u"UPS"_s); },
         [](db::Connection& c, const std::optional<db::LoadedRow>& row, const QString& mark) {
             // Renamed in place: the mark is its new name's letter case.
             saveShipMethod(c, row, mark == u"A"_s ? u"ups"_s : u"Ups"_s);
         },
         u"SELECT Name FROM ShipMethod"_s, u"DELETE FROM ShipMethod"_s},
    };
}

class EveryEditor : public TwoWorkstations {
protected:
    void SetUp() override
    {
        TwoWorkstations::SetUp();
        addSavableCustomer(u"ACME"_s, repId);
        addRow(u"Vendor"_s, {{u"Name"_s, u"Weaver"_s}});
        addLocation(conn(), u"Dock 2"_s);
        addRow(u"ShipMethod"_s, {{u"Name"_s, u"UPS"_s}});
    }
};

// This workstation loads the record, the other saves it, this one saves: refused,
// the other's save stands. Saved again from a fresh load, it goes through.
TEST_F(EveryEditor, ASaveOverAVersionSavedElsewhereMeanwhileIsRefused)
{
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.kind);
        const std::optional<db::LoadedRow> mine = e.load(conn());
        e.save(otherWorkstation(), e.load(otherWorkstation()), u"A"_s);
        EXPECT_THROW(e.save(conn(), mine, u"B"_s), db::RecordChanged);
        const QString theirs = text(e.markSql);
        e.save(conn(), e.load(conn()), u"B"_s);
        EXPECT_NE(text(e.markSql), theirs);
    }
}

// Deleted on the other workstation after this one loaded it: the save says
// so and does not store the record again.
TEST_F(EveryEditor, ASaveOfARecordDeletedElsewhereMeanwhileSaysSoAndAddsNothing)
{
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.kind);
        const std::optional<db::LoadedRow> mine = e.load(conn());
        db::exec(otherWorkstation(), e.deleteSql);
        try {
            e.save(conn(), mine, u"B"_s);
            ADD_FAILURE() << "saved";
        } catch (const db::RecordChanged& x) {
            EXPECT_EQ(x.state(), db::RowState::Deleted);
            EXPECT_EQ(x.message(), db::recordDeletedText());
        }
        EXPECT_EQ(text(e.markSql), QString());
    }
}

// Two workstations begin the same new customer; the second to save is
// refused instead of writing over the first's.
TEST_F(TwoWorkstations, ANewCustomerThatTheOtherWorkstationStoredFirstIsRefused)
{
    CustomerFields f;
    f.Name = u"Zed"_s;
    f.Memo = u"A"_s;
    saveCustomer(otherWorkstation(), std::nullopt, f, u"ann"_s, core::Clock::now());
    f.Memo = u"B"_s;
    EXPECT_THROW(saveCustomer(conn(), std::nullopt, f, u"bob"_s, core::Clock::now()), db::RecordChanged);
    EXPECT_EQ(customers(u"Zed"_s), 1);
    EXPECT_EQ(text(u"SELECT Memo FROM Customer WHERE Name = 'Zed'"_s), u"A"_s);
}

// A vendor renamed on the other workstation since this one loaded it: this
// one's rename and delete are refused; so is a delete of a location changed
// meanwhile. Nothing is written: items keep the other's name.
TEST_F(TwoWorkstations, RenamesAndDeletesOfRecordsChangedElsewhereMeanwhileAreRefused)
{
    addRow(u"Vendor"_s, {{u"Name"_s, u"Weaver"_s}});
    const int item = addItem(conn(), u"Velvet"_s, {{u"Vendor"_s, u"Weaver"_s}});
    const db::LoadedRow mine = loadVendor(conn(), u"Weaver"_s)->loadedRow();
    ASSERT_EQ(vendorNameChange(otherWorkstation(), mine, u"Weaver"_s, u"Weaver Mills"_s).run(),
              records::RenameCheck::Ok);
    EXPECT_THROW(vendorNameChange(conn(), mine, u"Weaver"_s, u"Loom Co"_s).run(), db::RecordChanged);
    EXPECT_THROW(deleteVendor(conn(), mine, u"Weaver"_s), db::RecordChanged);
    EXPECT_EQ(text(u"SELECT Vendor FROM Item WHERE ID = ?"_s, {item}), u"Weaver Mills"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Vendor WHERE Name = 'Weaver Mills'"_s), 1);

    const int dock = addLocation(conn(), u"Dock 2"_s);
    const db::LoadedRow shown = loaded(conn(), u"Location"_s, dock);
    saveLocation(otherWorkstation(), shown, location(u"Dock 2"_s, u"reopened"_s));
    EXPECT_THROW(deleteLocation(conn(), shown, u"Dock 2"_s), db::RecordChanged);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 2'"_s), 1);
    // A name this workstation found no location of, stored by the other since: not deleted unseen.
    saveLocation(otherWorkstation(), std::nullopt, location(u"Dock 3"_s));
    EXPECT_THROW(deleteLocation(conn(), std::nullopt, u"Dock 3"_s), db::RecordChanged);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Location WHERE Name = 'Dock 3'"_s), 1);
}

// A customer's part-number cross reference is saved as the lines the user
// changed, each over what it held when the window loaded it: a line the
// other workstation changed or added meanwhile, or a customer it deleted, is
// refused with nothing written and the grid kept; a change the other made to
// a line this one left alone stays, with its last edit.
TEST_F(TwoWorkstations, PartNumbersAreWrittenOnlyWhereTheUserChangedThemAndOverWhatWasLoaded)
{
    using Col = frmCustomerPartNumber::Col;
    const int acme = addCustomer(conn(), u"ACME"_s);
    const int velvet = addItem(conn(), u"Velvet"_s);
    addItem(conn(), u"Linen"_s);
    addItem(conn(), u"Silk"_s);
    addRow(u"ItemCustomerPartNumber"_s,
           {{u"ItemID"_s, velvet}, {u"CustomerID"_s, acme}, {u"CustomerPartNumber1"_s, u"V-1"_s}, {u"EditedBy"_s, u"earlier"_s}});
    // The first part number of the customer's row for the item, and who edited it last.
    const auto stored = [&](const QString& item) {
        return text(u"SELECT p.CustomerPartNumber1 || ' by ' || p.EditedBy FROM ItemCustomerPartNumber p "
                    "JOIN Item i ON i.ID = p.ItemID WHERE i.Name = ?"_s,
                    {item});
    };
    const auto byAnn = [acme](const QString& item, const QString& number) {
        return [=](db::Connection& other) {
            const int id = db::scalar(other, u"SELECT ID FROM Item WHERE Name = ?"_s, {item}).toInt();
            if (db::exec(other, u"UPDATE ItemCustomerPartNumber SET CustomerPartNumber1 = ?, EditedBy = 'ann' "
                                "WHERE CustomerID = ? AND ItemID = ?"_s,
                         {number, acme, id}) == 0)
                db::insertRow(other, u"ItemCustomerPartNumber"_s,
                              {{u"ItemID"_s, id}, {u"CustomerID"_s, acme}, {u"CustomerPartNumber1"_s, number},
                               {u"EditedBy"_s, u"ann"_s}});
        };
    };
    struct Case {
        const char* what;
        QString edited; // the item whose first part number this workstation types
        std::function<void(db::Connection&)> other;
        QString refusal; // "" when the save goes through
        QString editedAfter, velvetAfter;
    };
    const Case cases[] = {
        {"the other changed the line edited", u"Velvet"_s, byAnn(u"Velvet"_s, u"V-A"_s), db::recordChangedTitle(),
         u"V-A by ann"_s, u"V-A by ann"_s},
        {"the other gave the edited line a row", u"Silk"_s, byAnn(u"Silk"_s, u"S-A"_s), db::recordChangedTitle(),
         u"S-A by ann"_s, u"V-A by ann"_s},
        {"the other changed another line", u"Linen"_s, byAnn(u"Velvet"_s, u"V-B"_s), QString(), u"L-2 by clerk"_s,
         u"V-B by ann"_s},
        {"the other deleted the customer", u"Linen"_s,
         [acme](db::Connection& other) { db::exec(other, u"DELETE FROM Customer WHERE ID = ?"_s, {acme}); },
         db::recordDeletedTitle(), u"L-2 by clerk"_s, u"V-B by ann"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCustomerPartNumber* f = openEditor<frmCustomerPartNumber>({qs(perm::ItemEntry)});
        shell::AppState.CurrentUserName = u"clerk"_s;
        f->cmbCustomer->choose(u"ACME"_s);
        f->cmbCustomer_LostFocus();
        int row = 1;
        while (row < f->vsfgItems->rows() && f->vsfgItems->text(row, Col::ColItemName) != c.edited)
            ++row;
        ASSERT_LT(row, f->vsfgItems->rows());
        const QString typed = c.edited == u"Linen"_s ? u"L-2"_s : u"mine"_s;
        f->vsfgItems->setText(row, Col::ColPart1, typed);

        c.other(otherWorkstation());
        messages.clear();
        if (!c.refusal.isEmpty())
            messages.answerOk();
        f->btnSave_Click();

        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages.shown().empty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().title, c.refusal);
            EXPECT_EQ(f->vsfgItems->text(row, Col::ColPart1), typed) << "the grid keeps what was typed";
        }
        EXPECT_EQ(stored(c.edited), c.editedAfter);
        EXPECT_EQ(stored(u"Velvet"_s), c.velvetAfter);
    }
}

// The retained prices are saved whole, over the prices the window loaded:
// a price an order retained, or the other workstation changed or removed,
// and a customer renamed meanwhile refuse the save; nothing is written and
// the grid keeps what was typed.
TEST_F(TwoWorkstations, RetainedPricesChangedElsewhereSinceTheyWereShownAreNotReplaced)
{
    using Col = frmCustomerPriceHistory::Col;
    addSavableCustomer(u"ACME"_s, repId);
    db::exec(conn(), u"UPDATE Customer SET RetainItemPrice = 1"_s);
    const int velvet = addItem(conn(), u"Velvet"_s, {{u"WarehousePrice"_s, 8.5}, {u"FOBPrice"_s, 7.25}});
    const int linen = addItem(conn(), u"Linen"_s);
    addRow(u"CustomerPriceHistory"_s, {{u"Customer"_s, u"ACME"_s}, {u"ItemID"_s, velvet}, {u"WarehousePrice"_s, 8},
                                       {u"Modified"_s, QDateTime(QDate(2025, 1, 2), QTime(9, 0))}});
    // Every stored row: customer, item and the two prices.
    const auto prices = [&] {
        db::Query q(conn(), u"SELECT Customer, ItemID, WarehousePrice, FOBPrice FROM CustomerPriceHistory "
                            "ORDER BY ItemID"_s);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << q.text(u"Customer"_s) + u" "_s + QString::number(q.toInt64(u"ItemID"_s)) + u" "_s
                        + q.optionalMoney(u"WarehousePrice"_s).value_or(Money()).toString() + u"/"_s
                        + q.optionalMoney(u"FOBPrice"_s).value_or(Money()).toString();
        return rows.join(u", "_s);
    };
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> other;
    };
    const Case cases[] = {
        {"an order retained another item's price",
         [&](db::Connection& other) {
             db::insertRow(other, u"CustomerPriceHistory"_s,
                           {{u"Customer"_s, u"ACME"_s}, {u"ItemID"_s, linen}, {u"WarehousePrice"_s, 3}});
         }},
        {"the other changed the price",
         [&](db::Connection& other) {
             db::exec(other, u"UPDATE CustomerPriceHistory SET WarehousePrice = 9 WHERE ItemID = ?"_s, {velvet});
         }},
        {"the other removed a price",
         [&](db::Connection& other) {
             db::exec(other, u"DELETE FROM CustomerPriceHistory WHERE ItemID = ?"_s, {linen});
         }},
        {"the other renamed the customer",
         [&](db::Connection& other) {
             ASSERT_EQ(customerNameChange(other, shownCustomer(other, u"ACME"_s), u"ACME"_s, u"ACME Textiles"_s).run(),
                       records::RenameCheck::Ok);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmCustomerPriceHistory* f = openEditor<frmCustomerPriceHistory>({qs(perm::ItemEntry)});
        f->cmbCustomer->choose(u"ACME"_s);
        const int last = f->vsfgItems->rows() - 1;
        ASSERT_GE(last, 1);
        f->vsfgItems->setText(last, Col::ColCustomerFOB, u"5"_s);
        f->vsfgItems_AfterEdit(last, Col::ColCustomerFOB);

        c.other(otherWorkstation());
        const QString before = prices();
        messages.answerOk(db::recordChangedText());
        f->btnSave_Click();

        EXPECT_EQ(messages.last().title, db::recordChangedTitle());
        EXPECT_EQ(prices(), before) << "nothing written";
        EXPECT_EQ(f->vsfgItems->text(last, Col::ColCustomerFOB), u"5"_s);
    }
}

} // namespace
