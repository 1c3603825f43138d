/*
 * Exercises invoice arithmetic on two levels: the pure rule that turns a set of charges into a
 * total, which needs no database, and the recomputations that read shipped lines and order prices
 * and write the results to the invoice row. The fixture stores one order, its shipment and an
 * invoice with known charges; a test then changes prices, payments or totals, runs a recomputation
 * and reads single columns back. The two recomputations round differently, so quantities and
 * prices are picked where a cent shows which one ran.
 */
#include "DocumentTest.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "ledger/InvoiceTotals.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Pass only text that Money::parse accepts: its result is dereferenced directly.
Money money(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

TEST(InvoiceTotalRule, PercentDiscountOffTheSubtotalAndTaxOnTheRest)
{
    // The total rounded to cents, and the order window's total before a save
    // rounds it (to the ten-thousandth).
    struct Case {
        const char *subtotal, *freight, *misc, *discount, *tax, *total, *unrounded;
    };
    const Case cases[] = {
        {"100", "10", "0", "5", "0", "105.00", "105"},         // 100 + 10 - 5 % of 100 (the stored percents are not amounts)
        {"100", "0", "0", "0", "8.25", "108.25", "108.25"},
        {"100", "10", "5", "5", "8.25", "119.08", "119.075"},  // (100 + 10 + 5 - 5) x 1.0825, half away from zero
        {"40.13", "0", "0", "0", "0", "40.13", "40.13"},
        {"-40.13", "0", "0", "2", "7", "-42.08", "-42.0803"},  // a return: -39.3274 x 1.07 = -42.080318
        {"0", "12.5", "0", "10", "6", "13.25", "13.25"},
        {"33.33", "0", "0", "0", "7.5", "35.83", "35.8298"},   // 35.829750
        {"1000", "50", "10", "5", "7", "1080.70", "1080.7"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.total);
        // The discount is a percentage of the subtotal alone, the tax one of everything left. For
        // the last case 1000 + 50 + 10 - 50 is 1010, and 1010 x 1.07 is 1080.70; a discount on all
        // three amounts would give 1077.49 instead.
        const ledger::Charges charges{.subtotal = money(k.subtotal),
                                      .freight = money(k.freight),
                                      .miscellaneous = money(k.misc),
                                      .discountPercent = money(k.discount),
                                      .taxPercent = money(k.tax)};
        EXPECT_EQ(ledger::invoiceTotal(charges), money(k.total));
        EXPECT_EQ(ledger::unroundedTotal(charges), money(k.unrounded));
    }
}

class InvoiceTotalsTest : public DocumentTest<> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        addCustomer(conn(), u"ACME"_s);
        const int a = addItem(conn(), u"Velvet Blue"_s);
        const int b = addItem(conn(), u"Linen Grey"_s);
        // The example lines: 12.5 yards at 3.37 and a return of 1 yard at 2.005.
        order = addOrder(conn(), u"ACME"_s,
                         {{.item = a, .quantity = 12.5, .priceEach = money("3.37")},
                          {.item = b, .quantity = 1, .priceEach = money("2.005")}});
        // The return is a negative quantity on the shipment; the order line itself stays positive,
        // so the sign of an amount comes from what was shipped.
        const int shipment = addShipment(conn(), order, {{.orderLine = 1, .quantity = 12.5}, {.orderLine = 2, .quantity = -1}});
        invoice = addInvoice(conn(), shipment,
                             {{u"Freight"_s, 10}, {u"Discount"_s, 5}, {u"Tax"_s, 0}, {u"Revision"_s, 2}});
    }

    // A column name cannot be bound as a parameter, so it is pasted into the statement, while the
    // ID is bound. Whole-number columns such as Revision come back as Money too, hence the
    // comparisons with Money::fromWhole.
    Money column(const QString& name, int id)
    {
        return Money::fromVariant(db::scalar(conn(), u"SELECT %1 FROM Invoice WHERE ID = ?"_s.arg(name), {id}));
    }

    int order = 0;
    int invoice = 0;
};

TEST_F(InvoiceTotalsTest, TheTwoRecomputationsKeepTheirOwnRounding)
{
    // Each line by its own sign: 42.13 - 2.01.
    ledger::RecalculateOrderInvoices(conn(), order);
    // Each line moves 0.001 away from zero before rounding: 12.5 x 3.37 = 42.125 becomes 42.126,
    // so 42.13, and -2.005 becomes -2.006, so -2.01.
    EXPECT_EQ(column(u"Subtotal"_s, invoice), money("40.12"));
    EXPECT_EQ(column(u"Total"_s, invoice), money("48.11")); // 40.12 + 10 - 2.006
    EXPECT_EQ(column(u"Revision"_s, invoice), Money::fromWhole(3));

    // The sign decided once on the sum: 42.13 - 2.00.
    ledger::RecalculateInvoiceTotal(conn(), invoice);
    // The sum is positive, so the return gets +0.001 as well: -2.005 becomes -2.004 and rounds to
    // -2.00, which makes the cent of difference.
    EXPECT_EQ(column(u"Subtotal"_s, invoice), money("40.13"));
    EXPECT_EQ(column(u"Total"_s, invoice), money("48.12")); // 40.13 + 10 - 2.0065
    // Still 3: recomputing a single invoice leaves the revision alone, whereas recomputing by
    // order raised it from 2.
    EXPECT_EQ(column(u"Revision"_s, invoice), Money::fromWhole(3));
}

// A line's amount is rounded once, from its exact product: 0.999 yards at
// 1.2352 is 1.2339648, and 1.2349648 after the 0.001, so 1.23 by either
// recomputation; rounded to the ten-thousandth first it would be a tie at
// 1.2350 and, halves away from zero, a cent more.
TEST_F(InvoiceTotalsTest, BothRecomputationsRoundEachLineOnceFromItsExactProduct)
{
    const int item = addItem(conn(), u"Silk Red"_s);
    const int other = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 0.999, .priceEach = money("1.2352")}});
    const int second = addInvoice(conn(), addShipment(conn(), other, {{.orderLine = 1, .quantity = 0.999}}));
    ledger::RecalculateInvoiceTotal(conn(), second);
    EXPECT_EQ(column(u"Subtotal"_s, second), money("1.23"));
    // Wipes the first result, so that the second recomputation has to write 1.23 itself for the
    // check to pass.
    db::exec(conn(), u"UPDATE Invoice SET Subtotal = 0 WHERE ID = ?"_s, {second});
    ledger::RecalculateOrderInvoices(conn(), other);
    EXPECT_EQ(column(u"Subtotal"_s, second), money("1.23"));
}

TEST_F(InvoiceTotalsTest, OrderInvoicesFollowTheOrderLinesCurrentPrices)
{
    const int shipment = addShipment(conn(), order, {{.orderLine = 1, .quantity = 2}, {.orderLine = 9, .quantity = 5}});
    const int second = addInvoice(conn(), shipment);
    // The price changes after both invoices exist, so only a recomputation that reads the order
    // line again can reach the new subtotals.
    db::exec(conn(), u"UPDATE OrderItems SET PriceEach = 4 WHERE OrderID = ? AND ItemNumber = 1"_s, {order});

    // Each pass raises the revision even though the amounts stop changing after the first: 2
    // becomes 5 on the fixture's invoice.
    for (int save = 0; save < 3; ++save)
        ledger::RecalculateOrderInvoices(conn(), order);

    EXPECT_EQ(column(u"Subtotal"_s, invoice), money("47.99")); // 50.001 -> 50.00, less 2.01
    EXPECT_EQ(column(u"Subtotal"_s, second), money("8.00")); // the line 9 matches no order line
    EXPECT_EQ(column(u"Revision"_s, invoice), Money::fromWhole(5));
    EXPECT_EQ(column(u"Revision"_s, second), Money::fromWhole(3));
}

TEST_F(InvoiceTotalsTest, ReturnInvoiceTakesEveryLineDownwards)
{
    const int shipment = addShipment(conn(), order, {{.orderLine = 1, .quantity = -1}, {.orderLine = 2, .quantity = -1}});
    const int credit = addInvoice(conn(), shipment);
    // At 2.004 the nudged amount lands exactly on half a cent, the one place where the two ways of
    // rounding a tie part: -2.01 twice against -2.00 twice.
    db::exec(conn(), u"UPDATE OrderItems SET PriceEach = 2.004 WHERE OrderID = ?"_s, {order});

    ledger::RecalculateInvoiceTotal(conn(), credit); // each -2.004 - 0.001 = -2.005, half away from zero
    EXPECT_EQ(column(u"Subtotal"_s, credit), money("-4.02"));
    ledger::RecalculateOrderInvoices(conn(), order); // each -2.005, half to even
    EXPECT_EQ(column(u"Subtotal"_s, credit), money("-4.00"));
}

TEST_F(InvoiceTotalsTest, UpdateInvoiceTotalsSkipsWhatIsPaidExactly)
{
    const int paid = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 1}}),
                                {{u"Total"_s, 99}, {u"Subtotal"_s, 99}});
    // 98 paid and 1 adjusted make exactly the stored 99. One yard at 3.37 would give a far lower
    // subtotal, so a recomputation could not go unnoticed.
    addPayment(conn(), paid, Money::fromWhole(98), Money::fromWhole(1));
    db::exec(conn(), u"UPDATE Invoice SET Total = NULL WHERE ID = ?"_s, {invoice});

    // The invoice without a total gets 48.12, the single-invoice result, and not the 48.11 of the
    // recomputation by order.
    ledger::UpdateInvoiceTotals(conn());

    EXPECT_EQ(column(u"Total"_s, paid), Money::fromWhole(99)); // stale, but exactly paid: left alone
    EXPECT_EQ(column(u"Total"_s, invoice), money("48.12"));    // no total stored: recomputed
}

TEST_F(InvoiceTotalsTest, UpdateInvoicePaymentsSumsThePaymentRows)
{
    const int other = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 1}}));
    addPayment(conn(), invoice, Money::fromWhole(50));
    addPayment(conn(), invoice, Money::fromWhole(25), money("0.5"));
    // Every invoice gets a wrong figure first, so the one without payments must be set to zero and
    // not merely passed over.
    db::exec(conn(), u"UPDATE Invoice SET Paid = 7"_s);

    ledger::UpdateInvoicePayments(conn());

    EXPECT_EQ(column(u"Paid"_s, invoice), money("75.5"));
    EXPECT_EQ(column(u"Paid"_s, other), Money()); // no payments: nothing paid

    ledger::MarkInvoicePrinted(conn(), other);
    EXPECT_EQ(column(u"Printed"_s, other), Money::fromWhole(1));
    EXPECT_EQ(column(u"Printed"_s, invoice), Money());
}

} // namespace
