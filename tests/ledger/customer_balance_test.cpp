/*
 * Checks the customer balance functions: what is owed, what is past due, what was invoiced in a
 * period and still open, and the average days to pay. Each test builds invoices and payments
 * through the fixture, then compares the results with sums worked out by hand. The last test runs
 * the grouped query over a selection of customers and compares it with the single-customer
 * functions. The day that past due is measured from is passed in as an argument, so the results do
 * not depend on when the tests run.
 */
#include "DocumentTest.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "ledger/CustomerBalance.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Today is 3/15/2026 and invoices are past due after 10 days, so the cut-off is 3/5/2026.
class CustomerBalanceTest : public DocumentTest<> {
protected:
    const QDate today{2026, 3, 15};
    const int pastDueDays = 10;

    void SetUp() override
    {
        DocumentTest::SetUp();
        addCustomer(conn(), u"ACME"_s);
        addCustomer(conn(), u"Other Co"_s);
        item = addItem(conn(), u"Velvet Blue"_s);
    }

    // An invoice of the customer with its dates and total.
    int invoice(const QString& customer, Money total, const QDate& dated, const QDate& due)
    {
        // One unit priced at the whole total is ordered, shipped and invoiced, so the invoice has
        // real documents behind it; its total and dates are then set outright.
        const int order = addOrder(conn(), customer, {{.item = item, .quantity = 1, .priceEach = total}});
        return addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 1}}),
                          {{u"Total"_s, QVariant::fromValue(total)}, {u"InvoiceDate"_s, dated}, {u"DueDate"_s, due}});
    }

    int item = 0;
};

// Without invoices the sums are zero money, not an error, and the average is the text N/A because
// there is nothing to average.
TEST_F(CustomerBalanceTest, ACustomerWithoutInvoicesOwesNothing)
{
    EXPECT_EQ(ledger::GetCustomerBalance(conn(), u"ACME"_s), Money());
    EXPECT_EQ(ledger::GetCustomerPastDueBalance(conn(), u"ACME"_s, today, pastDueDays), Money());
    EXPECT_EQ(ledger::GetCustomerBalanceForPeriod(conn(), u"ACME"_s, QDate(2026, 1, 1), QDate(2026, 3, 15)), Money());
    EXPECT_EQ(ledger::GetAverageDaysToPay(conn(), u"ACME"_s), u"N/A"_s);
}

TEST_F(CustomerBalanceTest, BalancesAreBilledLessPaid)
{
    const Money fiveHundred = Money::fromWhole(500);
    const int paidUp = invoice(u"ACME"_s, fiveHundred, QDate(2026, 1, 10), QDate(2026, 2, 9));
    addPayment(conn(), paidUp, Money::fromWhole(300));
    // The adjustment counts as paid: 300 + 150 + 50 = 500.
    addPayment(conn(), paidUp, Money::fromWhole(150), Money::fromWhole(50)); // 500 paid: nothing open
    // Due exactly on the cut-off of 3/5, which already counts as past due; 200 less the 20 paid
    // leaves 180.
    const int dueOnTheTenthDay = invoice(u"ACME"_s, Money::fromWhole(200), QDate(2026, 2, 3), QDate(2026, 3, 5));
    addPayment(conn(), dueOnTheTenthDay, Money::fromWhole(20));
    invoice(u"ACME"_s, Money::fromWhole(70), QDate(2026, 2, 4), QDate(2026, 3, 6)); // the ninth day: not yet past due
    // Dated 3/14 but due 3/1, so it is past due although it is the newest invoice. 45 paid on 40
    // leaves -5, which lowers the balance instead of being held at zero.
    const int overpaid = invoice(u"ACME"_s, Money::fromWhole(40), QDate(2026, 3, 14), QDate(2026, 3, 1));
    addPayment(conn(), overpaid, Money::fromWhole(45));
    // Another customer's invoice, which would show up as 999 too much if the name were not
    // filtered.
    invoice(u"Other Co"_s, Money::fromWhole(999), QDate(2026, 1, 1), QDate(2026, 1, 31));

    EXPECT_EQ(ledger::GetCustomerBalance(conn(), u"ACME"_s), Money::fromWhole(0 + 180 + 70 - 5));
    // The 70 is left out because it is due on 3/6, one day after the cut-off: 180 - 5 = 175.
    EXPECT_EQ(ledger::GetCustomerPastDueBalance(conn(), u"ACME"_s, today, pastDueDays), Money::fromWhole(180 - 5));
    // The name as typed, in other letters and with blanks after it, is the same customer.
    EXPECT_EQ(ledger::GetCustomerBalance(conn(), u"acme  "_s), Money::fromWhole(245));
    // Both ends of the period count.
    EXPECT_EQ(ledger::GetCustomerBalanceForPeriod(conn(), u"ACME"_s, QDate(2026, 2, 3), QDate(2026, 3, 14)),
              Money::fromWhole(180 + 70 - 5));
    // Moving each end in by one day drops both of those invoices and leaves the 70 dated 2/4.
    EXPECT_EQ(ledger::GetCustomerBalanceForPeriod(conn(), u"ACME"_s, QDate(2026, 2, 4), QDate(2026, 3, 13)),
              Money::fromWhole(70));
}

TEST_F(CustomerBalanceTest, AnInvoiceWithoutATotalCountsWhatWasPaidOnIt)
{
    const int id = invoice(u"ACME"_s, Money::fromWhole(100), QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The helper always sets a total, so it is cleared afterwards.
    db::exec(conn(), u"UPDATE Invoice SET Total = NULL WHERE ID = ?"_s, {id});
    addPayment(conn(), id, Money::fromCents(2550));
    // A missing total counts as zero, not as a reason to skip the invoice: 0 - 25.50 = -25.50.
    EXPECT_EQ(ledger::GetCustomerBalance(conn(), u"ACME"_s), -Money::fromCents(2550));
}

TEST_F(CustomerBalanceTest, AverageDaysToPayDropsTheFraction)
{
    const QDate dated(2026, 1, 5);
    const int a = invoice(u"ACME"_s, Money::fromWhole(10), dated, dated.addDays(30));
    const int b = invoice(u"ACME"_s, Money::fromWhole(10), dated, dated.addDays(30));
    addPayment(conn(), a, Money::fromWhole(5), {}, dated.addDays(10));
    addPayment(conn(), a, Money::fromWhole(5), {}, dated.addDays(11));
    // Paid after 10 and 11 days, an average of 10.5, which is cut and not rounded up.
    EXPECT_EQ(ledger::GetAverageDaysToPay(conn(), u"ACME"_s), u"10"_s); // 10.5

    addPayment(conn(), b, Money::fromWhole(10), {}, dated.addDays(12));
    // With a third payment after 12 days the average is 33 / 3 = 11.
    EXPECT_EQ(ledger::GetAverageDaysToPay(conn(), u"ACME"_s), u"11"_s);

    // A payment without a receipt (a direct sale's) counts nowhere.
    db::exec(conn(), u"INSERT INTO Payments (Invoice, Amount, Adjustment, EntryDate, Customer) VALUES (?, 1, 0, ?, 'ACME')"_s,
             {b, dated.addDays(100)});
    // Had the payment after 100 days counted, the average would be 133 / 4, shown as 33.
    EXPECT_EQ(ledger::GetAverageDaysToPay(conn(), u"ACME"_s), u"11"_s);

    // Paid before the invoice date: negative days.
    const int early = invoice(u"Other Co"_s, Money::fromWhole(10), dated, dated);
    addPayment(conn(), early, Money::fromWhole(10), {}, dated.addDays(-3));
    EXPECT_EQ(ledger::GetAverageDaysToPay(conn(), u"Other Co"_s), u"-3"_s);
}

// The grouped form gives every customer it selects what the two functions
// give one by one: payments, adjustments and overpayments, a missing total,
// the tenth day, invoices stored under the name in other letters, a
// customer without invoices, and one not selected.
TEST_F(CustomerBalanceTest, TheGroupedFormEqualsTheFunctionsOneByOne)
{
    addCustomer(conn(), u"Brill & Co"_s);
    const int paid = invoice(u"ACME"_s, Money::fromWhole(500), QDate(2026, 1, 10), QDate(2026, 2, 9));
    addPayment(conn(), paid, Money::fromWhole(450), Money::fromWhole(50));
    // 200.01 less 19.99 leaves 180.02, an amount with cents, due on the cut-off day itself.
    const int partly = invoice(u"ACME"_s, Money::fromCents(20001), QDate(2026, 2, 3), QDate(2026, 3, 5));
    addPayment(conn(), partly, Money::fromCents(1999));
    invoice(u"ACME"_s, Money::fromWhole(70), QDate(2026, 2, 4), QDate(2026, 3, 6));
    const int overpaid = invoice(u"Other Co"_s, Money::fromWhole(40), QDate(2026, 1, 14), QDate(2026, 2, 1));
    addPayment(conn(), overpaid, Money::fromWhole(45));
    const int noTotal = invoice(u"Other Co"_s, Money::fromWhole(1), QDate(2026, 1, 1), QDate(2026, 1, 31));
    db::exec(conn(), u"UPDATE Invoice SET Total = NULL WHERE ID = ?"_s, {noTotal});
    addPayment(conn(), noTotal, Money::fromCents(325));
    const int otherLetters = invoice(u"ACME"_s, Money::fromWhole(9), QDate(2026, 1, 1), QDate(2026, 1, 2));
    // Changed by SQL so that the invoice spells the customer differently from the Customer table;
    // its 9 must still reach ACME.
    db::exec(conn(), u"UPDATE Invoice SET Customer = 'acme' WHERE ID = ?"_s, {otherLetters});
    // This customer does owe 33, so the zero expected for it at the end comes from the selection
    // and not from a lack of invoices.
    invoice(u"Brill & Co"_s, Money::fromWhole(33), QDate(2026, 1, 1), QDate(2026, 1, 2));

    // The selection is a query with its own bound values that returns customer names.
    const ledger::CustomerBalanceSet set = ledger::GetCustomerBalances(
        conn(), {u"SELECT Name FROM Customer WHERE Name <> ?"_s, {u"Brill & Co"_s}}, today, pastDueDays);
    // "acme" checks that the lookup in the set ignores letter case, and "Nobody" is a name with no
    // customer behind it.
    for (const QString& name : {u"ACME"_s, u"acme"_s, u"Other Co"_s, u"Nobody"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(set.of(name).balance, ledger::GetCustomerBalance(conn(), name));
        EXPECT_EQ(set.of(name).pastDue, ledger::GetCustomerPastDueBalance(conn(), name, today, pastDueDays));
    }
    // Fixed amounts as well, because the comparison above would also pass if both forms were wrong
    // in the same way. ACME owes 180.02 + 70 + 9 = 259.02.
    EXPECT_EQ(set.of(u"ACME"_s).balance, Money::fromCents(18002 + 7000 + 900));
    // Both invoices were due before the cut-off: 5 overpaid, and 3.25 paid on the one without a
    // total, make -8.25.
    EXPECT_EQ(set.of(u"Other Co"_s).pastDue, -Money::fromCents(500 + 325));
    // Not selected: nothing read for it.
    EXPECT_EQ(set.of(u"Brill & Co"_s).balance, Money());
}

} // namespace
