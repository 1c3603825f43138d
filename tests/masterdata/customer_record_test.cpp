/*
 * Exercises the checking, loading and saving of customer rows against a test database, without any
 * window. Most tests start from the valid entries of filled(), change some of them and store them
 * through save(), which runs the check, loads the row of that name and passes what it loaded on to
 * the save. A second save under the same name is therefore an update. The results are read back
 * with plain SQL, so a fault in loading cannot hide one in saving. The last test leaves the
 * fixture aside and lets two connections compete for one row.
 */
#include "MasterDataFixture.h"
#include "masterdata/CustomerRecord.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace masterdata;
using namespace Qt::StringLiterals;

namespace {

class CustomerRecordTest : public MasterDataTest {
protected:
    // A customer as the editor holds it with every required entry chosen.
    CustomerFields filled(const QString& name)
    {
        CustomerFields f;
        f.Name = name;
        f.State = u"TX"_s;
        f.Terms = u"Net 30"_s;
        f.Zone = u"EAST"_s;
        f.CustomerType = u"RETAIL"_s;
        f.SalesRep = repId;
        // Amounts are held as the text of their boxes, so "0" is an entry. An empty tax rate or
        // discount is something else: on an existing customer it keeps the stored value.
        f.TaxRate = u"0"_s;
        f.Discounts = u"0"_s;
        f.CreditLimit = u"0"_s;
        return f;
    }
    // Saved as the editor saves it: over the customer of that name as loaded, if any.
    SavedCustomer save(const CustomerFields& f, const QString& user = u"clerk"_s)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. After a failed check the save below still runs.
        EXPECT_EQ(checkCustomer(f), CustomerCheck::Ok);
        const std::optional<StoredCustomer> stored = loadCustomer(conn(), f.Name);
        // Without a loaded row the customer is added. With one, the loaded row says which version
        // the save may replace.
        return saveCustomer(conn(), stored ? std::optional(stored->loadedRow()) : std::nullopt, f, user,
                            core::Clock::now());
    }
    QVariant column(const QString& name, const QString& column)
    {
        // A placeholder can stand only for a value, so the column name is put into the SQL text
        // and must be a plain column name. The customer name is bound.
        return db::scalar(conn(), u"SELECT %1 FROM Customer WHERE Name = ?"_s.arg(column), {name});
    }
};

TEST_F(CustomerRecordTest, ANewCustomerIsStoredTrimmedWithItsEntriesAndWhoEnteredIt)
{
    CustomerFields f = filled(u"  Bolt & Co  "_s);
    f.Phone = u"555-0100"_s;
    f.TaxRate = u"8.25"_s;
    f.Discounts = u"2.5"_s;
    // The currency sign and the thousands comma are allowed in the box; the amount comes back
    // below as 1500.
    f.CreditLimit = u"$1,500.00"_s;
    f.OceanFreightRate = u"12.5"_s;
    f.Memo = u"Call first"_s;
    f.RetainItemPrice = true;
    const SavedCustomer saved = save(f);

    EXPECT_TRUE(saved.added);
    EXPECT_EQ(saved.Name, u"Bolt & Co"_s);
    db::Query q(conn(), u"SELECT * FROM Customer WHERE ID = ?"_s);
    // Reading by the returned ID also proves that saved.ID belongs to the row just stored.
    q.exec({saved.ID});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Name"_s), u"Bolt & Co"_s);
    EXPECT_EQ(q.text(u"Phone"_s), u"555-0100"_s);
    // fromUnits counts ten-thousandths: 8.25 is 82500 units, and the 2.5 and 12.5 below are 25000
    // and 125000.
    EXPECT_EQ(q.money(u"TaxRate"_s), Money::fromUnits(82500));
    EXPECT_EQ(q.money(u"Discounts"_s), Money::fromUnits(25000));
    EXPECT_EQ(q.money(u"CreditLimit"_s), Money::fromWhole(1500));
    EXPECT_EQ(q.money(u"OceanFreightRate"_s), Money::fromUnits(125000));
    EXPECT_EQ(q.text(u"Terms"_s), u"Net 30"_s);
    EXPECT_EQ(q.toInt(u"SalesRep"_s), repId);
    EXPECT_TRUE(q.flag(u"RetainItemPrice"_s));
    EXPECT_FALSE(q.flag(u"Inactive"_s));
    EXPECT_EQ(q.text(u"EnteredBy"_s), u"clerk"_s);
    // Equality works only because the test clock stands still between the save and this line.
    EXPECT_EQ(q.dateTime(u"DateEntered"_s), core::Clock::now());
    // A box left empty on a new customer stores nothing.
    EXPECT_TRUE(q.isNull(u"Address1"_s));
}

TEST_F(CustomerRecordTest, EmptiedBoxesKeepTheStoredValuesButFreightAcctAndMemosAreEmptied)
{
    CustomerFields f = filled(u"Bolt"_s);
    f.Phone = u"555-0100"_s;
    f.Address1 = u"1 Loom Rd"_s;
    f.TaxRate = u"8"_s;
    f.Discounts = u"3"_s;
    f.FreightAcct = u"FX-1"_s;
    f.Memo = u"first"_s;
    f.Memo2 = u"second"_s;
    f.Notes = u"notes"_s;
    const SavedCustomer first = save(f);

    // The clock moves on so that the two saves differ in time. At the end DateEntered must still
    // show the first save, at 10:00 on 15 March, while EnteredBy has changed to the later user.
    core::Clock::setFixed(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    CustomerFields again = filled(u"bolt  "_s); // the same customer by the database's comparison
    // filled() enters "0" here; clearing both leaves the boxes empty, so the stored 8 and 3 have
    // to survive.
    again.TaxRate.clear();
    again.Discounts.clear();
    const SavedCustomer second = save(again, u"other"_s);

    EXPECT_FALSE(second.added);
    EXPECT_EQ(second.ID, first.ID);
    EXPECT_EQ(second.Name, u"Bolt"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM Customer WHERE Name = 'Bolt'"_s), 1);
    EXPECT_EQ(column(u"Bolt"_s, u"Phone"_s).toString(), u"555-0100"_s);
    EXPECT_EQ(column(u"Bolt"_s, u"Address1"_s).toString(), u"1 Loom Rd"_s);
    EXPECT_EQ(Money::fromVariant(column(u"Bolt"_s, u"TaxRate"_s)), Money::fromWhole(8));
    EXPECT_EQ(Money::fromVariant(column(u"Bolt"_s, u"Discounts"_s)), Money::fromWhole(3));
    for (const char* emptied : {"FreightAcct", "Memo", "Memo2", "Notes"}) {
        // toString() gives an empty text for NULL as well, so the test for NULL is what shows that
        // an empty string was stored.
        const QVariant v = column(u"Bolt"_s, QString::fromLatin1(emptied));
        EXPECT_FALSE(v.isNull()) << emptied;
        EXPECT_EQ(v.toString(), QString()) << emptied;
    }
    EXPECT_EQ(column(u"Bolt"_s, u"EnteredBy"_s).toString(), u"other"_s);
    EXPECT_EQ(db::toDateTime(column(u"Bolt"_s, u"DateEntered"_s)), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
}

TEST_F(CustomerRecordTest, SameAsAboveTakesTheBlocksFromTheMainFieldsOnlyWhereTheyAreFilled)
{
    CustomerFields f = filled(u"Bolt"_s);
    // The block is filled by position: name, two address lines, city and state come first, and the
    // contact is seventh.
    f.bill = {u"Bill Name"_s, u"PO Box 1"_s, u"Suite 9"_s, u"Austin"_s, u"CA"_s, u"78701"_s, u"Al"_s, u"1"_s, u"2"_s};
    f.ship = f.bill;
    save(f);

    CustomerFields again = filled(u"Bolt"_s);
    again.Address1 = u"1 Loom Rd"_s; // Address 2 left empty
    again.City = u"Dallas"_s;
    again.sameBill = true;
    again.bill = {}; // what the tab shows does not matter while the box is ticked
    // Shipping is not ticked and goes by its own entries. Only the name is given, to be trimmed;
    // the empty ones keep the stored PO Box 1 and CA, although the main state is TX.
    again.ship = {u" Ship Name "_s, {}, {}, {}, {}, {}, {}, {}, {}};
    save(again);

    db::Query q(conn(), u"SELECT * FROM Customer WHERE Name = 'Bolt'"_s);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"BillTo"_s), u"Bolt"_s);
    EXPECT_EQ(q.text(u"BillAddress1"_s), u"1 Loom Rd"_s);
    EXPECT_EQ(q.text(u"BillAddress2"_s), u"Suite 9"_s) << "an empty main field keeps the stored billing value";
    EXPECT_EQ(q.text(u"BillCity"_s), u"Dallas"_s);
    EXPECT_EQ(q.text(u"BillState"_s), u"TX"_s);
    EXPECT_EQ(q.text(u"BillContact"_s), u"Al"_s);
    EXPECT_EQ(q.text(u"ShipTo"_s), u"Ship Name"_s);
    EXPECT_EQ(q.text(u"ShipAddress1"_s), u"PO Box 1"_s);
    EXPECT_EQ(q.text(u"ShipState"_s), u"CA"_s);
}

TEST_F(CustomerRecordTest, EmptyAmountsStoreZero)
{
    CustomerFields f = filled(u"Bolt"_s);
    f.CreditLimit.clear();
    f.OceanFreightRate.clear();
    save(f);
    EXPECT_EQ(Money::fromVariant(column(u"Bolt"_s, u"CreditLimit"_s)), Money{});
    EXPECT_FALSE(column(u"Bolt"_s, u"CreditLimit"_s).isNull());
    EXPECT_FALSE(column(u"Bolt"_s, u"OceanFreightRate"_s).isNull());
}

TEST_F(CustomerRecordTest, TheChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(CustomerFields&)> change;
        CustomerCheck expected;
    };
    // Apart from the case that blanks tax and discount together, each case changes one entry of a
    // valid customer, so the answer comes from that entry. The pairs around a limit fix its edge:
    // a discount of 100 passes and 100.01 does not, a tax rate of 0 passes and -1.5 does not.
    const Case cases[] = {
        {"empty name", [](CustomerFields& f) { f.Name.clear(); }, CustomerCheck::Required},
        {"blank name", [](CustomerFields& f) { f.Name = u"   "_s; }, CustomerCheck::Required},
        {"no state", [](CustomerFields& f) { f.State.clear(); }, CustomerCheck::Required},
        {"no terms", [](CustomerFields& f) { f.Terms.clear(); }, CustomerCheck::Required},
        {"no rep", [](CustomerFields& f) { f.SalesRep.reset(); }, CustomerCheck::Required},
        {"no zone", [](CustomerFields& f) { f.Zone.clear(); }, CustomerCheck::Required},
        {"no type", [](CustomerFields& f) { f.CustomerType.clear(); }, CustomerCheck::Required},
        {"tax text", [](CustomerFields& f) { f.TaxRate = u"8%"_s; }, CustomerCheck::TaxRateNotNumber},
        {"discount text", [](CustomerFields& f) { f.Discounts = u"two"_s; }, CustomerCheck::DiscountNotNumber},
        {"blank tax and discount", [](CustomerFields& f) { f.TaxRate = f.Discounts = u"  "_s; }, CustomerCheck::Ok},
        {"negative tax", [](CustomerFields& f) { f.TaxRate = u"-1.5"_s; }, CustomerCheck::TaxRateNegative},
        {"no tax", [](CustomerFields& f) { f.TaxRate = u"0"_s; }, CustomerCheck::Ok},
        {"negative discount", [](CustomerFields& f) { f.Discounts = u"-0.01"_s; }, CustomerCheck::DiscountOutOfRange},
        {"whole discount", [](CustomerFields& f) { f.Discounts = u"100"_s; }, CustomerCheck::Ok},
        {"discount above 100", [](CustomerFields& f) { f.Discounts = u"100.01"_s; }, CustomerCheck::DiscountOutOfRange},
        {"negative credit limit", [](CustomerFields& f) { f.CreditLimit = u"-500"_s; }, CustomerCheck::CreditLimitNegative},
        // What was typed is refused, never stored as 0.
        {"credit limit text", [](CustomerFields& f) { f.CreditLimit = u"none"_s; }, CustomerCheck::CreditLimitOutOfRange},
        {"credit limit beyond its limit", [](CustomerFields& f) { f.CreditLimit = u"1e308"_s; },
         CustomerCheck::CreditLimitOutOfRange},
        {"largest credit limit", [](CustomerFields& f) { f.CreditLimit = u"10,000,000"_s; }, CustomerCheck::Ok},
        {"tax above 100", [](CustomerFields& f) { f.TaxRate = u"100.5"_s; }, CustomerCheck::TaxRateOutOfRange},
        {"freight rate beyond a price", [](CustomerFields& f) { f.OceanFreightRate = u"99999999999"_s; },
         CustomerCheck::FreightRateOutOfRange},
        {"freight rate text", [](CustomerFields& f) { f.OceanFreightRate = u"air"_s; },
         CustomerCheck::FreightRateOutOfRange},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no change carries over into the next.
        CustomerFields f = filled(u"Bolt"_s);
        c.change(f);
        EXPECT_EQ(checkCustomer(f), c.expected) << c.what;
    }
}

TEST_F(CustomerRecordTest, LoadingReadsTheRowTheRepAndNumbersAsPlainText)
{
    const int house = 34;
    // The row is written directly and not through save(), so the texts below show what loading
    // alone makes of the stored values.
    addCustomer(conn(), u"Bolt"_s,
                {{u"SalesRep"_s, house},
                 {u"TaxRate"_s, 7.5},
                 {u"CreditLimit"_s, QVariant::fromValue(Money::fromWhole(2000))},
                 {u"BillAddress1"_s, u""_s}});
    const auto stored = loadCustomer(conn(), u" BOLT "_s);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->fields.Name, u"Bolt"_s);
    // Numbers come back without padding, currency sign or separators, in a form the boxes accept
    // again.
    EXPECT_EQ(stored->fields.TaxRate, u"7.5"_s);
    EXPECT_EQ(stored->fields.Discounts, u"0"_s);
    EXPECT_EQ(stored->fields.CreditLimit, u"2000"_s);
    EXPECT_EQ(stored->fields.SalesRep, house);
    EXPECT_EQ(stored->RepName, u"House Account"_s);
    // The whole name has to match; a beginning of it finds nothing, and neither does a blank name.
    EXPECT_FALSE(loadCustomer(conn(), u"Bol"_s).has_value());
    EXPECT_FALSE(loadCustomer(conn(), u"  "_s).has_value());

    // The customer must still load when its rep has no user row. If the lookup dropped the row,
    // the optional would be empty and the next line would read through nothing.
    db::exec(conn(), u"UPDATE Customer SET SalesRep = 999 WHERE Name = 'Bolt'"_s);
    EXPECT_EQ(loadCustomer(conn(), u"Bolt"_s)->RepName, QString()) << "a rep whose user row is gone";
}

TEST_F(CustomerRecordTest, TheUniqueNameIndexRefusesASecondRowOfTheSameName)
{
    addCustomer(conn(), u"Bolt"_s);
    try {
        // Differs from the stored name in case and by a trailing blank, which the index has to
        // treat as the same name.
        addCustomer(conn(), u"BOLT "_s);
        FAIL() << "a second customer of the same name was stored";
    } catch (const db::Error& e) {
        // Other database errors arrive here too, so the kind is tested, and the message and native
        // code are printed if it is wrong.
        EXPECT_TRUE(e.isUniqueViolation()) << e.what() << " code " << e.nativeCode().toStdString();
    }
}

} // namespace

// Two workstations loading and saving one customer over and over at the
// same moment take turns: no save fails on the other's lock, and each save is
// either stored over the version its workstation loaded or refused as
// changed meanwhile, so none is written over the other's unseen.
TEST(SharedCustomerSaves, TwoWorkstationsSavingAtOnceTakeTurnsAndOverwriteNothingUnseen)
{
    const SharedDatabase shared;
    // The row has to exist before the workstations start, as they use the loaded customer without
    // testing for one.
    addCustomer(*shared.connect(), u"ACME"_s);
    constexpr int Saves = 300;
    std::atomic<int> stored{0};
    const auto workstation = [&stored](const QString& memo) {
        return [memo, &stored](db::Connection& c) {
            // State, rep and other required entries stay empty. That works because saveCustomer is
            // called directly, without checkCustomer, which would answer Required.
            CustomerFields f;
            f.Name = u"ACME"_s;
            f.Terms = u"Net 30"_s;
            for (int i = 0; i < Saves; ++i) {
                // Loaded again in every round: after a refusal, the old version would be refused
                // each time from then on.
                const std::optional<StoredCustomer> loaded = loadCustomer(c, f.Name);
                f.Memo = u"%1 %2"_s.arg(memo).arg(i);
                try {
                    saveCustomer(c, loaded->loadedRow(), f, memo, core::Clock::now());
                    // Reached only when the save did not throw, so refused saves are not counted.
                    ++stored;
                } catch (const db::RecordChanged&) {
                    // The other workstation saved it between this one's load and save.
                }
            }
        };
    };
    runAsWorkstations(shared, {workstation(u"A"_s), workstation(u"B"_s)});
    const auto c = shared.connect();
    EXPECT_EQ(db::scalar(*c, u"SELECT COUNT(*) FROM Customer WHERE Name = 'ACME'"_s).toInt(), 1);
    // A refusal needs a stored save of the other workstation between this one's load and save, and
    // each such save can refuse only one round. If A is refused 120 times, B stored at least 120,
    // and with A's 180 that makes 300.
    EXPECT_GE(stored, Saves);
    // The version starts at 0 and rises by one with each stored save, so 420 counted saves must
    // leave it at 420.
    EXPECT_EQ(db::scalar(*c, u"SELECT Version FROM Customer WHERE Name = 'ACME'"_s).toInt(), stored.load());
}
