// Which invoices make a customer past due: fallen due ten days ago or more,
// billed above zero and above what their payment rows applied, both rounded
// to cents half to even.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "receivables/rules/PastDue.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Drives the rule through stored rows: invoice() builds the order, shipment and invoice that carry
// the due date, and pastDue() asks with the same clock, so the ages hold on whatever day the test
// runs.
class PastDueTest : public DocumentTest<> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        item = addItem(conn(), u"Velvet Blue"_s);
    }
    // An invoice of the customer (added when new), due `daysAgo` days ago.
    int invoice(const QString& customer, int daysAgo, double total)
    {
        // A customer already there is reused, which lets one customer collect several invoices.
        if (!db::exists(conn(), u"SELECT 1 FROM Customer WHERE Name = ?"_s, {customer}))
            addCustomer(conn(), customer);
        const int order = addOrder(conn(), customer, {{.item = item, .quantity = 1}});
        return addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 1}}),
                          {{u"Total"_s, total}, {u"DueDate"_s, core::Clock::today().addDays(-daysAgo)}});
    }
    bool pastDue(const QString& customer)
    {
        return receivables::hasInvoicePastDue(conn(), customer, core::Clock::today(), 10);
    }

    int item = 0;
};

TEST_F(PastDueTest, AnInvoiceCountsOnceDueTenDaysAndBilledAboveWhatItsPaymentsApplied)
{
    struct Case {
        const char* name;
        int daysAgo;
        double total;
        QList<QPair<double, double>> payments; // amount, adjustment
        bool pastDue;
        bool directSale = false; // the payment without a receipt
    };
    // Cents decide the close cases: 60 + 39.99 leaves 0.01 of 100 open and counts, while 99.996
    // rounds to 100.00 and a total of 100.005 rounds to the even 100.00, so neither leaves
    // anything open.
    const std::vector<Case> cases = {
        {"due exactly ten days ago, unpaid", 10, 100, {}, true},
        {"due nine days ago", 9, 100, {}, false},
        {"applications a cent short", 30, 100, {{60, 0}, {39.99, 0}}, true},
        {"applications rounding to the total", 30, 100, {{99.996, 0}}, false},
        {"a payment and an adjustment", 30, 100, {{60, 40}}, false},
        {"a half cent short, rounded to the even cent", 30, 100.005, {{100, 0}}, false},
        {"a total of zero", 30, 0, {}, false},
        {"a credit invoice", 30, -25, {}, false},
        {"paid by its direct sale", 30, 100, {{100, 0}}, false, true},
        {"overpaid", 30, 100, {{120, 0}}, false},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a customer of its own, because the rule answers per customer and one
        // invoice past due would turn the later answers to true.
        const QString customer = u"Customer %1"_s.arg(++n);
        const int id = invoice(customer, k.daysAgo, k.total);
        // A direct sale's payment has a null ReceivePaymentID and must count like one that belongs
        // to a receipt.
        for (const auto& [amount, adjustment] : k.payments)
            addPayment(conn(), id, Money::fromDouble(amount), Money::fromDouble(adjustment), {},
                       k.directSale ? Columns{{u"ReceivePaymentID"_s, QVariant()}} : Columns{});
        EXPECT_EQ(pastDue(customer), k.pastDue);
        // Invoice.Paid is not what the rule reads.
        db::exec(conn(), u"UPDATE Invoice SET Paid = Total WHERE ID = ?"_s, {id});
        // Were Paid read, the unpaid first case would now look settled and answer false.
        EXPECT_EQ(pastDue(customer), k.pastDue);
    }
}

TEST_F(PastDueTest, OneInvoicePastDueAmongPaidOnesAndTheNameAsTheDatabaseComparesIt)
{
    invoice(u"Bolt & Co"_s, 40, 50);
    // With the 70 settled, the open 50 alone makes the answer true. The name asked for below
    // differs in case and trailing blanks and must still match.
    const int paid = invoice(u"Bolt & Co"_s, 20, 70);
    addPayment(conn(), paid, Money::fromWhole(70));
    EXPECT_TRUE(pastDue(u"bolt & co  "_s));
    EXPECT_FALSE(pastDue(u"Nobody"_s));
}

} // namespace
