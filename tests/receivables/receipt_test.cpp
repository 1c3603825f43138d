// The receipt rules: a receipt, its applications and the paid totals of the
// invoices it pays, written together.
#include "Fixtures.h"
#include "InjectedFailures.h"
#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "receivables/rules/Receipt.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using receivables::Receipt;

namespace {

class ReceiptTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addCustomer(conn(), u"O'Hara Drapery"_s);
        const int item = addItem(conn(), u"Velvet Blue"_s);
        const int order = addOrder(conn(), u"O'Hara Drapery"_s, {{.item = item, .quantity = 10}});
        first = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 4}}),
                           {{u"Total"_s, 100}, {u"Paid"_s, 10}});
        second = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 6}}), {{u"Total"_s, 50}});
    }

    Money paid(int invoice)
    {
        return Money::fromVariant(db::scalar(conn(), u"SELECT Paid FROM Invoice WHERE ID = ?"_s, {invoice}));
    }
    int count(const QString& table) { return db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }

    Receipt receipt() const
    {
        return {.Customer = u"O'Hara Drapery"_s,
                .PaymentDate = QDate(2026, 3, 14),
                .Amount = Money::fromCents(7550),
                .PaymentMethod = u"Check"_s,
                .ReferenceNumber = u"10'44"_s,
                .Note = u"March"_s,
                .applications = {{.Invoice = first, .Amount = Money::fromWhole(40), .Adjustment = Money::fromCents(150)},
                                 {.Invoice = second, .Amount = Money::fromCents(3550)}}};
    }

    const receivables::ReceiptBy by{u"clerk"_s, QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    int first = 0;
    int second = 0;
};

TEST_F(ReceiptTest, ANewReceiptStoresItsApplicationsAndRaisesWhatEachInvoiceHasPaid)
{
    const receivables::SavedReceipt saved = receivables::saveReceipt(conn(), receipt(), by);
    EXPECT_EQ(saved.invoicesPaid, (QList<int>{first, second}));

    db::Query r(conn(), u"SELECT * FROM ReceivePayment WHERE ID = ?"_s);
    r.exec({saved.receiptId});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(u"Customer"_s), u"O'Hara Drapery"_s);
    EXPECT_EQ(r.date(u"PaymentDate"_s), QDate(2026, 3, 14));
    EXPECT_EQ(r.money(u"Amount"_s), Money::fromCents(7550));
    EXPECT_EQ(r.text(u"PaymentMethod"_s), u"Check"_s);
    EXPECT_EQ(r.text(u"ReferenceNumber"_s), u"10'44"_s);
    EXPECT_EQ(r.text(u"Note"_s), u"March"_s);
    for (const QString& user : {u"EnteredBy"_s, u"EditedBy"_s})
        EXPECT_EQ(r.text(user), u"clerk"_s);
    for (const QString& when : {u"EnteredDate"_s, u"EditedDate"_s})
        EXPECT_EQ(r.dateTime(when), by.now);

    db::Query p(conn(), u"SELECT * FROM Payments WHERE ReceivePaymentID = ? ORDER BY ID"_s);
    p.exec({saved.receiptId});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.toInt(u"Invoice"_s), first);
    EXPECT_EQ(p.money(u"Amount"_s), Money::fromWhole(40));
    EXPECT_EQ(p.money(u"Adjustment"_s), Money::fromCents(150));
    EXPECT_EQ(p.date(u"EntryDate"_s), QDate(2026, 3, 14));
    EXPECT_EQ(p.text(u"Method"_s), u"Check"_s);
    EXPECT_EQ(p.text(u"CheckNum"_s), u"10'44"_s);
    EXPECT_EQ(p.text(u"Customer"_s), u"O'Hara Drapery"_s);
    EXPECT_EQ(p.text(u"EnteredBy"_s), u"clerk"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.toInt(u"Invoice"_s), second);
    EXPECT_EQ(p.money(u"Adjustment"_s), Money());
    EXPECT_FALSE(p.next());

    // Amount plus adjustment, added to what was paid before.
    EXPECT_EQ(paid(first), Money::fromCents(5150));
    EXPECT_EQ(paid(second), Money::fromCents(3550));
    // A second receipt adds again.
    receivables::saveReceipt(conn(), receipt(), by);
    EXPECT_EQ(paid(first), Money::fromCents(9300));
    EXPECT_EQ(paid(second), Money::fromWhole(71));
}

TEST_F(ReceiptTest, AReceiptIsWrittenWhollyOrNotAtAll)
{
    // Inside the caller's transaction: the caller's rollback takes it back.
    {
        db::Transaction tx(conn());
        receivables::saveReceipt(conn(), receipt(), by);
    }
    // A failure at the last application leaves nothing either.
    {
        const FailingTable failing(conn(), u"Payments"_s, u"INSERT"_s);
        Receipt r = receipt();
        EXPECT_THROW(receivables::saveReceipt(conn(), r, by), db::Error);
    }
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    EXPECT_EQ(count(u"Payments"_s), 0);
    EXPECT_EQ(paid(first), Money::fromWhole(10));
    EXPECT_EQ(paid(second), Money());
}

} // namespace
