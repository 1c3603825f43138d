/*
 * Checks how an order's status follows from what was shipped and paid, and the small marks set on
 * an order. A table of cases builds a real order, shipments, invoices and payments for each row,
 * runs the update by order and compares the stored status. The update by invoice is tested apart,
 * as it first has to find the order and hands its ID back through a reference.
 */
#include "DocumentTest.h"
#include "Fixtures.h"
#include "TestDatabase.h"
#include "ledger/OrderStatus.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

Money cents(qint64 c) { return Money::fromCents(c); }

class OrderStatusTest : public DocumentTest<> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        addCustomer(conn(), u"ACME"_s);
        item = addItem(conn(), u"Velvet Blue"_s);
    }

    QString status(int order)
    {
        return db::scalar(conn(), u"SELECT Status FROM Orders WHERE ID = ?"_s, {order}).toString();
    }

    int item = 0;
};

// One order per case: its lines' ordered yards, its shipments (yards per
// line, 0 where the line is not on it), the payments on its first invoice.
struct StatusCase {
    const char* name;
    QList<double> ordered;
    // Outer list by shipment, inner list by order line, in the same sequence as the ordered yards.
    QList<QList<double>> shipments;
    QList<QPair<Money, Money>> payments; // amount, adjustment
    // Stored as the order's own total, which is what payments are measured against; it need not
    // agree with the lines or the invoices.
    Money total;
    const char* before;
    const char* expected;
};

// Shipped yards are netted per line over all shipments and must equal the ordered yards exactly:
// 60 + 40 completes a line of 100, 101 does not, and 30 - 30 counts as nothing shipped. Once
// shipped in full, payments plus adjustments must match the total to the cent: 20000 + 4999 + 1 is
// Paid at 25000, and a cent either way is Partially Paid.
TEST_F(OrderStatusTest, DerivedFromShipmentLinesAndPayments)
{
    const Money total = cents(25000);
    const StatusCase cases[] = {
        {"nothing shipped", {100, 50}, {}, {}, total, "Open", "Open"},
        {"one line shipped", {100, 50}, {{100, 0}}, {}, total, "Open", "Partially Shipped"},
        {"shipped in two parts, nothing paid", {100}, {{60}, {40}}, {}, total, "Open", "Fully Shipped"},
        {"paid exactly, a cent of it as adjustment", {100}, {{60}, {40}},
         {{cents(20000), {}}, {cents(4999), cents(1)}}, total, "Fully Shipped", "Paid"},
        {"paid short by a cent", {100}, {{100}}, {{cents(20000), {}}, {cents(4998), cents(1)}}, total, "Open", "Partially Paid"},
        {"paid a cent over", {100}, {{100}}, {{cents(20000), {}}, {cents(4999), cents(1)}, {cents(1), {}}}, total,
         "Open", "Partially Paid"},
        {"one line over-shipped", {100, 50}, {{101, 50}}, {}, total, "Open", "Partially Shipped"},
        {"a shipment and its return", {100}, {{30}, {-30}}, {}, total, "Partially Shipped", "Open"},
        {"more returned than shipped", {100}, {{-5}}, {}, total, "Open", "Partially Shipped"},
        {"no lines, nothing paid", {}, {}, {}, total, "Open", "Fully Shipped"},
        {"no lines, paid in full", {}, {{}}, {{total, {}}}, total, "Open", "Paid"},
        {"total 0, nothing paid", {10}, {{10}}, {}, {}, "Open", "Fully Shipped"},
        {"stored status overwritten", {10}, {{10}}, {}, total, "Partially Paid", "Fully Shipped"},
        {"void left as it is", {100}, {{100}}, {{total, {}}}, total, "Void", "Void"},
        {"closed left as it is", {100}, {}, {}, total, "Closed", "Closed"},
    };
    for (const StatusCase& k : cases) {
        SCOPED_TRACE(k.name);
        QList<OrderLine> lines;
        // All lines of an order carry the same item, so only the line number tells them apart.
        for (double q : k.ordered)
            lines.append({.item = item, .quantity = q, .priceEach = cents(100)});
        const int order = addOrder(conn(), u"ACME"_s, lines,
                                   {{u"Total"_s, QVariant::fromValue(k.total)}, {u"Status"_s, QString::fromLatin1(k.before)}});
        int invoice = 0;
        for (const QList<double>& shipment : k.shipments) {
            QList<ShipmentLine> shipped;
            // Order lines are numbered from 1, hence n + 1. A 0 adds no shipment line at all,
            // which differs from a line of zero yards.
            for (qsizetype n = 0; n < shipment.size(); ++n)
                if (shipment[n] != 0)
                    shipped.append({.orderLine = int(n + 1), .quantity = shipment[n]});
            // Even an empty shipment gets an invoice; the case without lines that is paid in full
            // needs one to hold its payment.
            const int id = addInvoice(conn(), addShipment(conn(), order, shipped));
            if (!invoice)
                invoice = id;
        }
        // Payments go to the first invoice even when there are two, so the status has to count
        // them for the order as a whole. A case with payments therefore needs at least one
        // shipment.
        for (const auto& [amount, adjustment] : k.payments)
            addPayment(conn(), invoice, amount, adjustment);

        ledger::UpdateOrderStatusByOrder(conn(), order);
        EXPECT_EQ(status(order), QString::fromLatin1(k.expected));
    }
}

TEST_F(OrderStatusTest, ByInvoiceFindsTheOrderAndHandsItBack)
{
    // 10 yards at 10.00 make the stored total of 100.00, which the single payment below covers
    // exactly.
    const int order = addOrder(conn(), u"ACME"_s, {{.item = item, .quantity = 10, .priceEach = cents(1000)}},
                               {{u"Total"_s, QVariant::fromValue(cents(10000))}});
    const int invoice = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}));
    addPayment(conn(), invoice, cents(10000));

    int found = 0;
    ledger::UpdateOrderStatusByInvoice(conn(), found, invoice);
    EXPECT_EQ(found, order);
    EXPECT_EQ(status(order), u"Paid"_s);
    // A writer of the order: an order window that loaded it before may not save over it.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Version FROM Orders WHERE ID = ?"_s, {order}).toInt(), 1);

    // No such invoice: no order is found and nothing is written.
    db::exec(conn(), u"UPDATE Orders SET Status = 'Open'"_s);
    // The status was just put back to Open; if the order were updated after all, it would read
    // Paid again.
    int none = 0;
    ledger::UpdateOrderStatusByInvoice(conn(), none, invoice + 100);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(status(order), u"Open"_s);
}

TEST_F(OrderStatusTest, OrderMarks)
{
    const int order = addOrder(conn(), u"ACME"_s, {}, {{u"Flagged"_s, QVariant()}});
    const int other = addOrder(conn(), u"ACME"_s, {});
    // A NULL flag also reads as 0 here, so this helper does not tell an empty flag from a cleared
    // one.
    auto flagged = [&](int id) { return db::scalar(conn(), u"SELECT Flagged FROM Orders WHERE ID = ?"_s, {id}).toInt(); };

    ledger::ToggleOrderFlag(conn(), order); // an empty flag counts as not flagged
    EXPECT_EQ(flagged(order), 1);
    ledger::ToggleOrderFlag(conn(), order);
    EXPECT_EQ(flagged(order), 0);
    // Passes as long as the call does not throw.
    ledger::ToggleOrderFlag(conn(), order + 1000); // no such order: nothing happens

    ledger::MarkPickTicketPrinted(conn(), order);
    EXPECT_EQ(db::scalar(conn(), u"SELECT PickTicketPrinted FROM Orders WHERE ID = ?"_s, {order}).toInt(), 1);
    // The second order is the control: marks must reach only the order they were given.
    EXPECT_EQ(db::scalar(conn(), u"SELECT PickTicketPrinted FROM Orders WHERE ID = ?"_s, {other}).toInt(), 0);
    EXPECT_EQ(flagged(other), 0);
}

} // namespace
