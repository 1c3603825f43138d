/*
 * Follows an item's typed text through checkItem, saveItem and loadItem, comparing what comes back
 * with what was entered. A save without a loaded row inserts and returns a new ID; one with a
 * loaded row updates that row, and throws if it has been deleted since. The tests share a valid
 * set of fields and change only what each is about. The signed-in user and the clock are shared
 * state that a save reads, so a test that needs other values sets them before saving.
 */
#include "ItemsFixture.h"
#include "items/ItemRecord.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

class ItemSave : public ItemsTest {
protected:
    // Passes checkItem as it stands. The number boxes are left empty, which is allowed.
    static ItemFields velvet()
    {
        ItemFields f;
        f.Name = u"Velvet Blue"_s;
        f.Category = u"OTHER"_s;
        f.Vendor = u"Other"_s;
        f.VendorPartNumber = u"VB-1"_s;
        f.Description = u"Blue velvet"_s;
        return f;
    }
};

TEST_F(ItemSave, RequiredFieldsAndNumberBoxesAreCheckedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(ItemFields&)> change;
        ItemCheck expected;
        // Names the box at fault for number problems; it stays empty for Ok and Required.
        QString column;
    };
    // The kind of refusal depends on the box: below zero, LandedCost and YardsPerRoll give
    // Negative, but FOBPrice gives OutOfRange. Amounts may be typed as they are displayed, so
    // "$1,234.50" is a number and "($2.00)" means -2. A limit is itself allowed: WarehousePrice
    // accepts "$10,000.00", while FactoryCost refuses "10000.01".
    const Case cases[] = {
        {"complete", [](ItemFields&) {}, ItemCheck::Ok, {}},
        {"no name", [](ItemFields& f) { f.Name.clear(); }, ItemCheck::Required, {}},
        {"name of blanks", [](ItemFields& f) { f.Name = u"   "_s; }, ItemCheck::Required, {}},
        {"no category", [](ItemFields& f) { f.Category.clear(); }, ItemCheck::Required, {}},
        {"no vendor", [](ItemFields& f) { f.Vendor.clear(); }, ItemCheck::Required, {}},
        {"no vendor number", [](ItemFields& f) { f.VendorPartNumber = u" "_s; }, ItemCheck::Required, {}},
        {"no description", [](ItemFields& f) { f.Description.clear(); }, ItemCheck::Required, {}},
        {"money as shown", [](ItemFields& f) { f.FactoryCost = u"$1,234.50"_s; f.FOBPrice = u"$2.00"_s; }, ItemCheck::Ok, {}},
        {"a cost below zero as shown", [](ItemFields& f) { f.LandedCost = u"($2.00)"_s; }, ItemCheck::Negative, u"LandedCost"_s},
        {"yards below zero", [](ItemFields& f) { f.YardsPerRoll = u"-40"_s; }, ItemCheck::Negative, u"YardsPerRoll"_s},
        {"no cost", [](ItemFields& f) { f.FactoryCost = u"0"_s; }, ItemCheck::Ok, {}},
        {"weight with a unit", [](ItemFields& f) { f.Weight = u"0.75 lb"_s; }, ItemCheck::NotNumeric, u"Weight"_s},
        {"price in words", [](ItemFields& f) { f.FOBPrice = u"five"_s; }, ItemCheck::NotNumeric, u"FOBPrice"_s},
        {"decimal yards", [](ItemFields& f) { f.YardsPerRoll = u"32.5"_s; }, ItemCheck::Ok, {}},
        // Beyond a field's limit, or a price below 0: refused, naming the box.
        {"price beyond a yard's", [](ItemFields& f) { f.WarehousePrice = u"1e308"_s; }, ItemCheck::OutOfRange,
         u"WarehousePrice"_s},
        {"a price below zero", [](ItemFields& f) { f.FOBPrice = u"-1"_s; }, ItemCheck::OutOfRange, u"FOBPrice"_s},
        {"cost beyond a yard's", [](ItemFields& f) { f.FactoryCost = u"10000.01"_s; }, ItemCheck::OutOfRange,
         u"FactoryCost"_s},
        {"weight beyond a yard's", [](ItemFields& f) { f.Weight = u"99999999999"_s; }, ItemCheck::OutOfRange,
         u"Weight"_s},
        {"yards beyond a roll's", [](ItemFields& f) { f.YardsPerRoll = u"10001"_s; }, ItemCheck::OutOfRange,
         u"YardsPerRoll"_s},
        {"largest price", [](ItemFields& f) { f.WarehousePrice = u"$10,000.00"_s; }, ItemCheck::Ok, {}},
        {"quote in the name", [](ItemFields& f) { f.Name = u"O'Brien Twill"_s; }, ItemCheck::Ok, {}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's change cannot leak into the next.
        ItemFields f = velvet();
        c.change(f);
        // ID 0 stands for an item not stored yet, so no existing row is left out of the name
        // check.
        const ItemCheckResult r = checkItem(conn(), 0, f);
        EXPECT_EQ(r.check, c.expected) << c.what;
        EXPECT_EQ(r.column, c.column) << c.what;
    }
}

TEST_F(ItemSave, TheNameCheckIgnoresLetterCaseAndOuterBlanksButNotTheItemItself)
{
    const int id = addItem(conn(), u"Velvet Blue"_s);
    ItemFields f = velvet();
    // Trimmed and compared without case, this is the stored "Velvet Blue".
    f.Name = u"  VELVET blue "_s;
    EXPECT_EQ(checkItem(conn(), 0, f).check, ItemCheck::NameExists);
    EXPECT_TRUE(itemNameExists(conn(), u"velvet blue"_s));
    // The stored item saved again is no clash with itself.
    EXPECT_EQ(checkItem(conn(), id, f).check, ItemCheck::Ok);
    // One letter short: the whole name must match, not just its beginning.
    EXPECT_FALSE(itemNameExists(conn(), u"Velvet Blu"_s));

    // A quote is only a character of the name.
    addItem(conn(), u"O'Brien Twill"_s);
    EXPECT_TRUE(itemNameExists(conn(), u"o'brien twill"_s));
    // Spliced into the SQL text, this would turn the condition true for every row. The false
    // result shows that it is compared as a plain value.
    EXPECT_FALSE(itemNameExists(conn(), u"x' OR '1'='1"_s));
}

TEST_F(ItemSave, ANewItemIsStoredTrimmedWithTodayAndTheUser)
{
    ItemFields f = velvet();
    f.Name = u"  O'Brien Twill  "_s;
    f.FactoryCost = u"$1,234.50"_s;
    f.WarehousePrice = u"4.25"_s;
    f.Weight = u".75"_s;
    f.Inactive = true;
    f.Discontinued = true;
    f.BinLocation = u"A-12"_s;
    f.Notes = u"line one\nline two"_s;
    // nullopt means there is no loaded row, so this inserts.
    const int id = saveItem(conn(), std::nullopt, f, {});
    ASSERT_GT(id, 0);

    const auto item = loadItem(conn(), id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->fields.Name, u"O'Brien Twill"_s);
    // The figure is stored as a number and not as typed, so the currency sign, the comma and the
    // trailing zero are gone: "$1,234.50" returns as "1234.5", and ".75" below as "0.75".
    EXPECT_EQ(item->fields.FactoryCost, u"1234.5"_s);
    EXPECT_EQ(item->fields.WarehousePrice, u"4.25"_s);
    EXPECT_EQ(item->fields.Weight, u"0.75"_s);
    EXPECT_EQ(item->fields.LandedCost, QString()) << "an empty box leaves a new row's column NULL";
    EXPECT_TRUE(item->fields.Inactive);
    EXPECT_FALSE(item->fields.NonInventory);
    EXPECT_TRUE(item->fields.Discontinued);
    EXPECT_EQ(item->fields.Notes, u"line one\nline two"_s);
    EXPECT_EQ(item->Image, QString());
    EXPECT_FALSE(item->ImageBlob);
    // This test sets neither the user nor the date; both come from the fixture's setup.
    EXPECT_EQ(itemText(id, u"EnteredBy"_s), u"clerk"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT DateEntered FROM Item WHERE ID = ?"_s, {id}).toDate(), QDate(2026, 3, 15));
}

TEST_F(ItemSave, EmptiedNumberBoxesKeepTheStoredFiguresWhileBinAndNotesAreCleared)
{
    // Each number gets a different value, so a figure written to the wrong column would be
    // noticed.
    const int id = addItem(conn(), u"Velvet Blue"_s,
                           {{u"FactoryCost"_s, 5}, {u"LandedCost"_s, 6}, {u"FOBPrice"_s, 7}, {u"WarehousePrice"_s, 8},
                            {u"Weight"_s, 0.75}, {u"YardsPerRoll"_s, 40}, {u"ReorderPoint"_s, 100},
                            {u"BinLocation"_s, u"A-12"_s}, {u"Notes"_s, u"keep?"_s},
                            {u"DateEntered"_s, QDate(2020, 1, 2)}, {u"Inactive"_s, 1}});
    auto stored = loadItem(conn(), id);
    ASSERT_TRUE(stored);
    // Starting from the stored fields means that only the boxes changed below differ from the row.
    ItemFields f = stored->fields;
    // The list holds pointers into f, so clear() empties the real fields and not copies.
    for (QString* box : {&f.FactoryCost, &f.LandedCost, &f.FOBPrice, &f.WarehousePrice, &f.Weight, &f.YardsPerRoll,
                         &f.ReorderPoint, &f.BinLocation, &f.Notes})
        box->clear();
    f.Inactive = false;
    f.Description = u"Deep blue velvet"_s;
    shell::AppState.CurrentUserName = u"other"_s;
    // An update returns the ID of the row it was given.
    EXPECT_EQ(saveItem(conn(), stored->loadedRow(), f, {}), id);

    const auto after = loadItem(conn(), id);
    ASSERT_TRUE(after);
    // An empty number box means "leave the figure alone", so clearing it does not remove the
    // stored value; a typed "0" is accepted by checkItem as a number. Bin location and notes are
    // plain text, and there empty really means empty.
    EXPECT_EQ(after->fields.FactoryCost, u"5"_s);
    EXPECT_EQ(after->fields.LandedCost, u"6"_s);
    EXPECT_EQ(after->fields.FOBPrice, u"7"_s);
    EXPECT_EQ(after->fields.WarehousePrice, u"8"_s);
    EXPECT_EQ(after->fields.Weight, u"0.75"_s);
    EXPECT_EQ(after->fields.YardsPerRoll, u"40"_s);
    EXPECT_EQ(after->fields.ReorderPoint, u"100"_s);
    EXPECT_EQ(after->fields.BinLocation, QString());
    EXPECT_EQ(after->fields.Notes, QString());
    EXPECT_FALSE(after->fields.Inactive);
    EXPECT_EQ(after->fields.Description, u"Deep blue velvet"_s);
    EXPECT_EQ(itemText(id, u"EnteredBy"_s), u"other"_s) << "every save records the user";
    EXPECT_EQ(db::scalar(conn(), u"SELECT DateEntered FROM Item WHERE ID = ?"_s, {id}).toDate(), QDate(2020, 1, 2))
        << "the entry date is set at insert only";
}

// Deleted by another user since it was loaded: the save says so and does
// not store the item again under a new ID.
TEST_F(ItemSave, AnItemDeletedMeanwhileIsNotStoredAgain)
{
    const int id = addItem(conn(), u"Velvet Blue"_s);
    // Must be taken before the DELETE: it stands for what the clerk's window still holds while the
    // row disappears.
    const db::LoadedRow shown = loaded(conn(), u"Item"_s, id);
    db::exec(conn(), u"DELETE FROM Item WHERE ID = ?"_s, {id});
    // A try block instead of EXPECT_THROW, because the exception's state is examined too: the row
    // must be reported as Deleted. An exception of another type would escape and fail the test.
    try {
        saveItem(conn(), shown, velvet(), {});
        ADD_FAILURE() << "a deleted item was saved";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Deleted);
    }
    // A second row here would mean that the save had fallen back to an insert.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Item"_s, {}), 1) << "the seeded placeholder item only";
}

TEST_F(ItemSave, ACopiedItemTakesTheListedPeriodsWithTheSavingUserAndTime)
{
    const int source = addItem(conn(), u"Velvet Blue"_s);
    ContinuityPeriod p;
    p.Customer = u"ACME"_s;
    p.StartDate = u"1/1/2026"_s;
    p.EndDate = u"6/30/2026"_s;
    p.Notes = u"spring line"_s;
    // Must not survive the copy: the save replaces it with the user who is saving.
    p.EnteredBy = u"someone else"_s;
    ContinuityPeriod q = p;
    // q starts as a full copy of p, so its dates and EnteredBy are the same; only the customer and
    // notes differ.
    q.Customer = u"O'Hara Mills"_s;
    q.Notes.clear();

    ItemFields f = velvet();
    f.Name = u"Velvet Red"_s;
    // Set before the save, to a day and time that p and q do not contain, so the stamps checked
    // below can only come from the clock.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(11, 30)));
    const int copy = saveItem(conn(), std::nullopt, f, {}, {p, q});

    // Read by the new item's ID, which shows that the periods were attached to the inserted row.
    // They are expected in the order in which they were passed.
    const QList<ContinuityPeriod> periods = loadPeriods(conn(), copy);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0].Customer, u"ACME"_s);
    EXPECT_EQ(periods[0].StartDate, u"1/1/2026"_s);
    EXPECT_EQ(periods[0].EndDate, u"6/30/2026"_s);
    EXPECT_EQ(periods[0].Notes, u"spring line"_s);
    EXPECT_EQ(periods[1].Customer, u"O'Hara Mills"_s);
    EXPECT_EQ(periods[1].Notes, QString());
    for (const ContinuityPeriod& r : periods) {
        EXPECT_EQ(r.EnteredBy, u"clerk"_s);
        EXPECT_EQ(r.EditedBy, u"clerk"_s);
        EXPECT_EQ(r.EnteredDate, QDateTime(QDate(2026, 3, 16), QTime(11, 30)));
        // A new period counts as edited at the moment it was entered, so both stamps are equal.
        EXPECT_EQ(r.EditedDate, r.EnteredDate);
    }
    // The periods come only from the list passed to saveItem; the item copied from neither
    // supplies nor receives any.
    EXPECT_TRUE(loadPeriods(conn(), source).isEmpty());
}

} // namespace
