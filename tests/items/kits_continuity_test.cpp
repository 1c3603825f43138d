/*
 * Checks the kit and continuity period functions directly against a test database, without a
 * window. The kit tests save, load and delete by name, then read the Kit and KitItems tables to
 * see what was really written. The period tests pass entries with dates as typed text to
 * savePeriod, check the result it returns and load the periods back. Both kinds of record are
 * changed by handing back the row as it was loaded, so a test has to load again after a change
 * before it uses the row once more. The base fixture supplies the user and the fixed clock that
 * the stored names and dates come from.
 */
#include "InjectedFailures.h"
#include "ItemsFixture.h"
#include "items/ContinuityPeriods.h"
#include "items/Kits.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace items;
using namespace Qt::StringLiterals;

namespace {

// Helpers that keep the tests short: save and remove look up the current row themselves, so a test
// gives just a name.
class KitRecords : public ItemsTest {
protected:
    // Saved and deleted as the window does: over the kit of that name as loaded, if any.
    KitSaveResult save(const QString& name, bool inactive, const QList<int>& members)
    {
        // The row is read immediately before the write, so it is up to date; a name with no kit
        // gives nullopt, which saves a new kit.
        return saveKit(conn(), shown(name), name, inactive, members);
    }
    void remove(const QString& name) { deleteKit(conn(), shown(name), name); }
    std::optional<db::LoadedRow> shown(const QString& name)
    {
        const std::optional<StoredKit> kit = loadKit(conn(), name);
        return kit ? std::optional(kit->loadedRow()) : std::nullopt;
    }
    // Sorted by ItemID, so the result says which members are stored and how often, not in which
    // order they were listed.
    QList<int> storedMembers(const QString& kit)
    {
        QList<int> ids;
        db::Query q(conn(), u"SELECT ItemID FROM KitItems WHERE KitName = ? ORDER BY ItemID"_s);
        q.exec({kit});
        while (q.next())
            ids << q.toInt(u"ItemID"_s);
        return ids;
    }
    static QStringList texts(const QList<KitListEntry>& entries)
    {
        QStringList out;
        for (const KitListEntry& e : entries)
            out << e.text;
        return out;
    }
};

TEST_F(KitRecords, MembersAreStoredAsListedAndShownByItemName)
{
    const int zebra = addItem(conn(), u"Zebra Print"_s, {{u"Description"_s, u"stripes"_s}});
    // A null description still leaves the separator, giving "O'Brien Twill -- " with nothing after
    // it.
    const int obrien = addItem(conn(), u"O'Brien Twill"_s, {{u"Description"_s, QVariant()}});
    const int apple = addItem(conn(), u"Apple Linen"_s, {{u"Description"_s, u"green"_s}});
    addItem(conn(), u"Old Stock"_s, {{u"Inactive"_s, 1}});

    // Sorted by name without the inactive Old Stock; the last entry is an item the base fixture
    // supplies.
    EXPECT_EQ(texts(activeItemEntries(conn())),
              QStringList({u"Apple Linen -- green"_s, u"O'Brien Twill -- "_s, u"Zebra Print -- stripes"_s,
                           u"Zurove Item Not Found -- "_s}));

    // A member listed twice is kept twice.
    ASSERT_EQ(save(u"  Bob's Bundle  "_s, false, {zebra, obrien, apple, zebra}), KitSaveResult::Saved);
    // The blanks around the typed name are trimmed before it is stored.
    EXPECT_EQ(kitNames(conn()), QStringList({u"Bob's Bundle"_s}));
    // Zebra was added first and so has the lowest ID, which puts its two rows in front.
    EXPECT_EQ(storedMembers(u"Bob's Bundle"_s), (QList<int>{zebra, zebra, obrien, apple}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Status FROM Kit"_s).toString(), u"Active"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT DateAdded FROM Kit"_s).toDate(), QDate(2026, 3, 15));

    // The lookup ignores letter case, and the kit comes back with its name as stored.
    const auto kit = loadKit(conn(), u"bob's bundle"_s);
    ASSERT_TRUE(kit);
    EXPECT_EQ(kit->KitName, u"Bob's Bundle"_s);
    EXPECT_EQ(texts(kit->members), QStringList({u"Apple Linen -- green"_s, u"O'Brien Twill -- "_s,
                                                u"Zebra Print -- stripes"_s, u"Zebra Print -- stripes"_s}));
    EXPECT_EQ(kit->members[0].ItemID, apple);
}

TEST_F(KitRecords, SavingAgainRewritesTheMembersUnderTheStoredName)
{
    const int a = addItem(conn(), u"Apple Linen"_s);
    const int b = addItem(conn(), u"Blue Linen"_s);
    ASSERT_EQ(save(u"Linens"_s, false, {a, b}), KitSaveResult::Saved);
    // The clock moves on so that the second save can be told from the first by its date.
    core::Clock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    // "LINENS" finds the stored "Linens", so this replaces that kit's members and status and does
    // not add a second kit.
    ASSERT_EQ(save(u"LINENS"_s, true, {b}), KitSaveResult::Saved);

    EXPECT_EQ(kitNames(conn()), QStringList({u"Linens"_s}));
    EXPECT_EQ(storedMembers(u"Linens"_s), QList<int>{b});
    // The new member row carries the stored spelling too, not the one typed for this save.
    EXPECT_EQ(db::scalar(conn(), u"SELECT KitName FROM KitItems"_s).toString(), u"Linens"_s);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Status FROM Kit"_s).toString(), u"InActive"_s);
    // DateAdded follows the latest save: it was 3/15/2026 and is now 4/1/2026.
    EXPECT_EQ(db::scalar(conn(), u"SELECT DateAdded FROM Kit"_s).toDate(), QDate(2026, 4, 1));
}

TEST_F(KitRecords, AFailedSaveOrDeleteLeavesTheKitAndItsMembersAsTheyWere)
{
    const int a = addItem(conn(), u"Apple Linen"_s);
    const int b = addItem(conn(), u"Blue Linen"_s);
    ASSERT_EQ(save(u"Linens"_s, false, {a, b}), KitSaveResult::Saved);
    {
        // Each failure has its own block, so the first object is gone before the second is set up.
        FailingTable failing(conn(), u"KitItems"_s, u"INSERT"_s);
        // This save would set the kit inactive and drop item a. It fails while inserting members,
        // so whatever it had already changed must be rolled back.
        EXPECT_THROW(save(u"Linens"_s, true, {b}), db::Error);
    }
    {
        FailingTable failing(conn(), u"KitItems"_s, u"DELETE"_s);
        EXPECT_THROW(remove(u"Linens"_s), db::Error);
    }
    // Both members and the Active status survive, which shows that the kit row and its member rows
    // change together or not at all.
    EXPECT_EQ(storedMembers(u"Linens"_s), (QList<int>{a, b}));
    EXPECT_EQ(db::scalar(conn(), u"SELECT Status FROM Kit"_s).toString(), u"Active"_s);
}

TEST_F(KitRecords, ANameAndOneMemberAreRequired)
{
    const int a = addItem(conn(), u"Apple Linen"_s);
    // A name of blanks counts as empty, and a name without members is refused just the same; none
    // of the three calls leaves a row behind.
    EXPECT_EQ(save(u""_s, false, {a}), KitSaveResult::Required);
    EXPECT_EQ(save(u"   "_s, false, {a}), KitSaveResult::Required);
    EXPECT_EQ(save(u"Linens"_s, false, {}), KitSaveResult::Required);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Kit"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems"_s), 0);
}

TEST_F(KitRecords, AMemberWhoseItemIsGoneKeepsItsIdAndDeleteRemovesKitAndMembers)
{
    const int a = addItem(conn(), u"Apple Linen"_s);
    db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES ('O''Neil Set', 'Active')"_s);
    // Written by plain SQL to get a member whose ID, 99999, matches no item.
    db::exec(conn(), u"INSERT INTO KitItems (KitName, ItemID) VALUES ('O''Neil Set', ?), ('O''Neil Set', 99999)"_s, {a});
    const auto kit = loadKit(conn(), u"O'Neil Set"_s);
    ASSERT_TRUE(kit);
    ASSERT_EQ(kit->members.size(), 2);
    // With no item to name it, both sides of the separator are empty. That text sorts ahead of
    // "Apple Linen", so the orphan is member 0.
    EXPECT_EQ(kit->members[0].text, u" -- "_s);
    EXPECT_EQ(kit->members[0].ItemID, 99999);

    // A kit stored without members shows none.
    db::exec(conn(), u"INSERT INTO Kit (KitName, Status) VALUES ('Empty', 'Active')"_s);
    // A kit with no members still loads, with an empty list, whereas an unknown name gives no kit
    // at all.
    ASSERT_TRUE(loadKit(conn(), u"Empty"_s));
    EXPECT_TRUE(loadKit(conn(), u"Empty"_s)->members.isEmpty());
    EXPECT_FALSE(loadKit(conn(), u"Nothing"_s));

    // Delete ignores letter case as well, and it takes the orphaned member along with the other
    // one.
    remove(u"o'neil set"_s);
    EXPECT_EQ(kitNames(conn()), QStringList({u"Empty"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KitItems"_s), 0);
    // Here shown() yields nullopt; deleting a name that has no kit does nothing and does not
    // throw.
    remove(u"Nothing"_s);
    EXPECT_EQ(kitNames(conn()), QStringList({u"Empty"_s}));
}

// Adds nothing to the base fixture; it gives the period tests a suite name of their own.
class Continuity : public ItemsTest {};

TEST_F(Continuity, AnUnsavedItemEmptyFieldsAndNonDatesAreRefusedWithoutWriting)
{
    const int item = addItem(conn(), u"Velvet Blue"_s);
    struct Case {
        const char* what;
        PeriodEntry entry;
        PeriodCheck expected;
    };
    // Entries run: period ID (0 adds a new one), item ID, customer, start, end, notes. Each row
    // has a single fault, so the expected result can come from that fault alone. A start of one
    // blank counts as missing, and 2/30/2026 has the form of a date but names no day.
    const Case cases[] = {
        {"unsaved item", {0, 0, u"ACME"_s, u"1/1/2026"_s, u"2/1/2026"_s, {}}, PeriodCheck::ItemNotSaved},
        {"no customer", {0, item, u""_s, u"1/1/2026"_s, u"2/1/2026"_s, {}}, PeriodCheck::Required},
        {"no start", {0, item, u"ACME"_s, u" "_s, u"2/1/2026"_s, {}}, PeriodCheck::Required},
        {"no end", {0, item, u"ACME"_s, u"1/1/2026"_s, u""_s, {}}, PeriodCheck::Required},
        {"start in words", {0, item, u"ACME"_s, u"soon"_s, u"2/1/2026"_s, {}}, PeriodCheck::InvalidDate},
        {"no such day", {0, item, u"ACME"_s, u"1/1/2026"_s, u"2/30/2026"_s, {}}, PeriodCheck::InvalidDate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(savePeriod(conn(), c.entry), c.expected) << c.what;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
}

TEST_F(Continuity, UpdateAddsOrChangesAPeriodAndKeepsWhoEnteredIt)
{
    const int item = addItem(conn(), u"Velvet Blue"_s);
    // Overlapping periods are stored as given, one that ends before it
    // starts is refused; the dates are stored in the one short form.
    ASSERT_EQ(savePeriod(conn(), {0, item, u"O'Hara Mills"_s, u"2026-01-05"_s, u"6/30/26"_s, u""_s}), PeriodCheck::Ok);
    // 3/1 to 2/1 runs backwards and is not stored, which is why two periods are found below and
    // not three.
    ASSERT_EQ(savePeriod(conn(), {0, item, u"O'Hara Mills"_s, u"3/1/2026"_s, u"2/1/2026"_s, u"odd"_s}),
              PeriodCheck::EndsBeforeStart);
    // 3/1 to 4/1/2026 lies wholly inside the first period and is still accepted.
    ASSERT_EQ(savePeriod(conn(), {0, item, u"O'Hara Mills"_s, u"3/1/2026"_s, u"4/1/2026"_s, u"odd"_s}), PeriodCheck::Ok);
    QList<ContinuityPeriod> periods = loadPeriods(conn(), item);
    ASSERT_EQ(periods.size(), 2);
    // Typed as 2026-01-05 and 6/30/26; both come back as month/day/four-digit year without leading
    // zeros.
    EXPECT_EQ(periods[0].StartDate, u"1/5/2026"_s);
    EXPECT_EQ(periods[0].EndDate, u"6/30/2026"_s);
    EXPECT_EQ(periods[0].Notes, QString());
    // A null and an empty QString compare equal, so the check above cannot tell them apart and the
    // column itself is asked.
    EXPECT_FALSE(db::scalar(conn(), u"SELECT Notes FROM ItemContinuity WHERE ID = ?"_s, {periods[0].ID}).isNull())
        << "empty notes are stored as the empty text";
    EXPECT_EQ(periods[1].EndDate, u"4/1/2026"_s);
    EXPECT_EQ(periods[0].EnteredBy, u"clerk"_s);
    EXPECT_EQ(periods[0].EnteredDate, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));

    // Another user and a later time, so that the entered and edited fields can be told apart after
    // the update.
    shell::AppState.CurrentUserName = u"ann"_s;
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 20), QTime(8, 15)));
    // A nonzero ID changes that period; the last field hands back the period as it was loaded.
    ASSERT_EQ(savePeriod(conn(), {periods[0].ID, item, u"O'Hara Mills"_s, u"1/5/2026"_s, u"7/31/2026"_s, u"x"_s,
                                  periods[0]}),
              PeriodCheck::Ok);
    // The update made the earlier copies stale, and the deletes below need current ones.
    periods = loadPeriods(conn(), item);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0].EndDate, u"7/31/2026"_s);
    EXPECT_EQ(periods[0].EnteredBy, u"clerk"_s);
    EXPECT_EQ(periods[0].EnteredDate, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    EXPECT_EQ(periods[0].EditedBy, u"ann"_s);
    EXPECT_EQ(periods[0].EditedDate, QDateTime(QDate(2026, 3, 20), QTime(8, 15)));
    // The untouched period names its creator as its editor, so adding a period fills EditedBy too.
    EXPECT_EQ(periods[1].EditedBy, u"clerk"_s);

    deletePeriod(conn(), periods[1]);
    EXPECT_EQ(loadPeriods(conn(), item).size(), 1);
    // Changing a period another user deleted meanwhile is reported, not added.
    deletePeriod(conn(), periods[0]);
    // The ID is still known here but its row is gone; the result is NotFound, and the count below
    // proves that no new row was inserted.
    EXPECT_EQ(savePeriod(conn(), {periods[0].ID, item, u"ACME"_s, u"1/5/2026"_s, u"7/31/2026"_s, {}, periods[0]}),
              PeriodCheck::NotFound);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ItemContinuity"_s), 0);
}

} // namespace
