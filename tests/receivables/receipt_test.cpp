// The receipt rules: a receipt, its applications and the paid totals of the
// invoices it pays, written together, over the version the window loaded.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "InjectedFailures.h"
#include "OrderEdits.h"
#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "ledger/OrderStatus.h"
#include "orders/rules/OrderSave.h"
#include "receivables/rules/Receipt.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using receivables::PaymentApplication;
using receivables::Receipt;

namespace {

// Builds amounts from whole cents, so an expected figure such as 35.50, cents(3550), involves no
// floating point.
Money cents(std::int64_t c) { return Money::fromCents(c); }

// Sets up one customer with three invoices: A for 100, B for 70 and a credit for -30. paid() reads
// the total kept on the invoice and applied() adds up the payment rows, two separate sources that
// must agree after every save or delete; the tests compare them to catch a receipt that moved one
// without the other.
class ReceiptTest : public DocumentTest<> {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        addCustomer(conn(), u"O'Hara Drapery"_s);
        const int item = addItem(conn(), u"Velvet Blue"_s);
        // Invoice A bills the whole order, B and the credit C stand apart.
        order = addOrder(conn(), u"O'Hara Drapery"_s, {{.item = item, .quantity = 10, .priceEach = Money::fromWhole(10)}});
        // A bills all ten pieces at 10 each, so paying its 100 settles the order and can turn the
        // status to "Paid".
        a = addInvoice(conn(), addShipment(conn(), order, {{.orderLine = 1, .quantity = 10}}), {{u"Total"_s, 100}});
        const int other = addOrder(conn(), u"O'Hara Drapery"_s, {{.item = item, .quantity = 20}});
        // B and the credit share a second order of 20 pieces, kept apart so that payments on them
        // leave the status of A's order alone.
        b = addInvoice(conn(), addShipment(conn(), other, {{.orderLine = 1, .quantity = 7}}), {{u"Total"_s, 70}});
        // A credit is a shipment of negative quantity billed at a negative total; applying -30 to
        // it settles it.
        credit = addInvoice(conn(), addShipment(conn(), other, {{.orderLine = 1, .quantity = -3}}), {{u"Total"_s, -30}});
    }

    Money paid(int invoice)
    {
        return Money::fromVariant(db::scalar(conn(), u"SELECT Paid FROM Invoice WHERE ID = ?"_s, {invoice}));
    }
    // What the payment rows apply to the invoice.
    Money applied(int invoice)
    {
        // SUM over no rows gives NULL. An invoice that lost its last application is compared with
        // a Paid of zero, so the NULL has to read as zero money.
        return Money::fromVariant(
            db::scalar(conn(), u"SELECT SUM(Amount + Adjustment) FROM Payments WHERE Invoice = ?"_s, {invoice}));
    }
    // A table name cannot be bound as a parameter and so goes into the SQL text; callers pass
    // fixed names.
    int count(const QString& table) { return db::scalar(conn(), u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt(); }
    QString status(int orderId)
    {
        return db::scalar(conn(), u"SELECT Status FROM Orders WHERE ID = ?"_s, {orderId}).toString();
    }
    // The receipt's applications as "invoice:amount/adjustment", by invoice.
    QStringList applications(int receipt)
    {
        // Sorted by invoice, so the expected lists do not depend on the order in which the rows
        // were written.
        db::Query q(conn(), u"SELECT Invoice, Amount, Adjustment FROM Payments WHERE ReceivePaymentID = ? "
                            "ORDER BY Invoice"_s);
        q.exec({receipt});
        QStringList out;
        while (q.next())
            out << u"%1:%2/%3"_s.arg(name(q.toInt(u"Invoice"_s)), q.money(u"Amount"_s).toString(),
                                     q.money(u"Adjustment"_s).toString());
        return out;
    }
    // Whatever is neither A nor B is shown as C, so a stray invoice number would also appear as C
    // in a failure message.
    QString name(int invoice) const { return invoice == a ? u"A"_s : invoice == b ? u"B"_s : u"C"_s; }

    Receipt receipt(const QList<PaymentApplication>& applications) const
    {
        // The receipt's amount is the sum of the applied amounts without their adjustments, and
        // credits lower it: 100 on A and -30 on C make a receipt of 70.
        Money amount;
        for (const PaymentApplication& p : applications)
            amount += p.Amount;
        // The apostrophes in the customer and the reference must come back unharmed from the
        // database.
        return {.Customer = u"O'Hara Drapery"_s,
                .PaymentDate = QDate(2026, 3, 14),
                .Amount = amount,
                .PaymentMethod = u"Check"_s,
                .ReferenceNumber = u"10'44"_s,
                .Note = u"March"_s,
                .applications = applications};
    }

    // The entry is stamped a day after the PaymentDate of receipt(), so a mix-up of the two dates
    // would show.
    const receivables::ReceiptBy by{u"clerk"_s, QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    int order = 0;
    int a = 0;
    int b = 0;
    int credit = 0;
};

TEST_F(ReceiptTest, ANewReceiptStoresItsApplicationsAndRaisesWhatEachInvoiceHasPaid)
{
    // A gets 40 plus an adjustment of 1.50, B gets 35.50 without one.
    const Receipt r = receipt({{.Invoice = a, .Amount = Money::fromWhole(40), .Adjustment = cents(150)},
                               {.Invoice = b, .Amount = cents(3550)}});
    const receivables::SavedReceipt saved = receivables::saveReceipt(conn(), r, by);
    EXPECT_EQ(saved.invoicesPaid, (QList<int>{a, b}));

    db::Query q(conn(), u"SELECT * FROM ReceivePayment WHERE ID = ?"_s);
    q.exec({saved.receiptId});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"Customer"_s), u"O'Hara Drapery"_s);
    EXPECT_EQ(q.date(u"PaymentDate"_s), QDate(2026, 3, 14));
    // 75.50 is 40 + 35.50; the adjustment of 1.50 settles part of invoice A but is not money
    // received.
    EXPECT_EQ(q.money(u"Amount"_s), cents(7550));
    EXPECT_EQ(q.text(u"PaymentMethod"_s), u"Check"_s);
    EXPECT_EQ(q.text(u"ReferenceNumber"_s), u"10'44"_s);
    EXPECT_EQ(q.text(u"Note"_s), u"March"_s);
    // A new receipt carries the same user and time as entered and as edited.
    for (const QString& user : {u"EnteredBy"_s, u"EditedBy"_s})
        EXPECT_EQ(q.text(user), u"clerk"_s);
    for (const QString& when : {u"EnteredDate"_s, u"EditedDate"_s})
        EXPECT_EQ(q.dateTime(when), by.now);

    // The payment rows repeat the receipt's date, method, reference and customer; the first row
    // stands for both.
    db::Query p(conn(), u"SELECT * FROM Payments WHERE ReceivePaymentID = ? ORDER BY ID"_s);
    p.exec({saved.receiptId});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.date(u"EntryDate"_s), QDate(2026, 3, 14));
    EXPECT_EQ(p.text(u"Method"_s), u"Check"_s);
    EXPECT_EQ(p.text(u"CheckNum"_s), u"10'44"_s);
    EXPECT_EQ(p.text(u"Customer"_s), u"O'Hara Drapery"_s);
    EXPECT_EQ(p.text(u"EnteredBy"_s), u"clerk"_s);
    EXPECT_EQ(applications(saved.receiptId), (QStringList{u"A:40/1.5"_s, u"B:35.5/0"_s}));

    // Amount plus adjustment; a second receipt adds again.
    EXPECT_EQ(paid(a), cents(4150));
    // Without a loaded row the save makes a second receipt and does not replace the first, so A
    // goes from 41.50 to 83.00 and B from 35.50 to 71.00.
    receivables::saveReceipt(conn(), r, by);
    EXPECT_EQ(paid(a), cents(8300));
    EXPECT_EQ(paid(b), Money::fromWhole(71));
}

// A stored receipt saved again over the version it was loaded at: every
// invoice's Paid moves by what changed and so always equals its
// applications.
TEST_F(ReceiptTest, ASavedReceiptMovesPaidByWhatItsSaveChanged)
{
    struct Case {
        const char* name;
        // The letters become invoice numbers in apps below: A, B, and any other letter for the
        // credit.
        QList<QPair<char, double>> stored; // the receipt before, by invoice letter
        QList<QPair<char, double>> saved;  // and as the window saves it
        QStringList rows;
        double paidA, paidB, paidC;
    };
    // In the last case A rises by 40, from 60 to 100, and the credit by -30, which makes the saved
    // receipt 70. An invoice left out of the saved list loses its whole application, as B does in
    // the third case.
    const std::vector<Case> cases = {
        {"unchanged", {{'A', 60}, {'B', 40}}, {{'A', 60}, {'B', 40}}, {u"A:60/0"_s, u"B:40/0"_s}, 60, 40, 0},
        {"an amount moved to another invoice", {{'A', 60}}, {{'B', 60}}, {u"B:60/0"_s}, 0, 60, 0},
        {"a smaller amount, one invoice left out", {{'A', 60}, {'B', 40}}, {{'A', 50}}, {u"A:50/0"_s}, 50, 0, 0},
        {"a credit invoice taken in", {{'A', 60}}, {{'A', 100}, {'C', -30}}, {u"A:100/0"_s, u"C:-30/0"_s}, 100, 0, -30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto apps = [&](const QList<QPair<char, double>>& list) {
            QList<PaymentApplication> out;
            for (const auto& [letter, amount] : list)
                out.append({.Invoice = letter == 'A' ? a : letter == 'B' ? b : credit,
                            .Amount = Money::fromDouble(amount)});
            return out;
        };
        // All cases share the three invoices. Payments and Paid are reset together, since clearing
        // one alone would start the next case with the two already apart.
        db::exec(conn(), u"DELETE FROM Payments"_s);
        db::exec(conn(), u"UPDATE Invoice SET Paid = 0"_s);
        const int id = receivables::saveReceipt(conn(), receipt(apps(k.stored)), by).receiptId;
        const auto stored = receivables::loadReceipt(conn(), id);
        ASSERT_TRUE(stored);

        // Passing the loaded row makes this an update of the stored receipt: it keeps its number,
        // and its applications are replaced by the new list.
        const receivables::SavedReceipt saved =
            receivables::saveReceipt(conn(), stored->loadedRow(), receipt(apps(k.saved)), by);
        EXPECT_EQ(saved.receiptId, id);
        EXPECT_EQ(applications(id), k.rows);
        EXPECT_EQ(paid(a), Money::fromDouble(k.paidA));
        EXPECT_EQ(paid(b), Money::fromDouble(k.paidB));
        EXPECT_EQ(paid(credit), Money::fromDouble(k.paidC));
        // Checks the kept total against the rows themselves, independent of the figures written in
        // the case.
        for (int invoice : {a, b, credit})
            EXPECT_EQ(paid(invoice), applied(invoice)) << name(invoice).toStdString();
        // The version rises by exactly one per save, even when nothing changed, so a window that
        // loaded the earlier version is refused.
        EXPECT_EQ(receivables::loadReceipt(conn(), id)->Version, stored->Version + 1);
    }
}

TEST_F(ReceiptTest, ADeleteTakesBackWhatIsStoredAndEverySaveOrDeleteRecomputesTheOrder)
{
    // The status is computed once before any payment, to have a known starting point that the
    // delete must return to.
    ledger::UpdateOrderStatusByOrder(conn(), order);
    ASSERT_EQ(status(order), u"Fully Shipped"_s);
    const int id =
        receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(100)}}), by).receiptId;
    // The 100 covers A, and A bills the whole order, so the save itself has brought the status up
    // to date.
    EXPECT_EQ(status(order), u"Paid"_s);
    const auto stored = receivables::loadReceipt(conn(), id);

    // The window's edits since loading count for nothing: what is stored goes.
    const receivables::SavedReceipt deleted = receivables::deleteReceipt(conn(), stored->loadedRow());
    // The delete is given a loaded row and no amounts, so the 100 it takes off A comes from the
    // stored applications.
    EXPECT_EQ(deleted.invoicesPaid, QList<int>{a});
    EXPECT_EQ(paid(a), Money());
    EXPECT_EQ(count(u"Payments"_s), 0);
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    EXPECT_EQ(status(order), u"Fully Shipped"_s) << "a delete leaves no order \"Paid\" without payments";
}

TEST_F(ReceiptTest, AReceiptIsWrittenWhollyOrNotAtAll)
{
    const int id = receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(60)}}), by)
                       .receiptId;
    const auto stored = receivables::loadReceipt(conn(), id);
    // Noted before the failures, to show at the end that no failed save left a raised version
    // behind.
    const int version = int(stored->Version);
    // Inside the caller's transaction: the caller's rollback takes it back.
    {
        // The transaction is not committed, so leaving the block rolls it back, together with the
        // receipt whose save had returned normally inside it.
        db::Transaction tx(conn());
        receivables::saveReceipt(conn(), receipt({{.Invoice = b, .Amount = Money::fromWhole(70)}}), by);
    }
    // A failure at the first application, or after the last one (the
    // order's status), leaves the stored receipt as it was; so does one at
    // the end of a delete.
    const Receipt moved = receipt({{.Invoice = b, .Amount = Money::fromWhole(20)}, {.Invoice = credit, .Amount = cents(-500)}});
    // The two failures mark the ends of the save: the INSERT breaks it when the first application
    // is written, the UPDATE of Orders when the applications and paid totals are already changed.
    // Both must undo the move from A to B and the credit.
    for (const auto& [table, event] : {std::pair{u"Payments"_s, u"INSERT"_s}, std::pair{u"Orders"_s, u"UPDATE"_s}}) {
        SCOPED_TRACE(table.toStdString());
        // Lives for one round, so the next round meets its own failure and not this one.
        const FailingTable failing(conn(), table, event);
        EXPECT_THROW(receivables::saveReceipt(conn(), stored->loadedRow(), moved, by), db::Error);
    }
    {
        const FailingTable failing(conn(), u"ReceivePayment"_s, u"DELETE"_s);
        EXPECT_THROW(receivables::deleteReceipt(conn(), stored->loadedRow()), db::Error);
    }
    // The one receipt left is the first; the 70 saved for B inside the rolled-back transaction is
    // gone, from this table and from B's Paid.
    EXPECT_EQ(count(u"ReceivePayment"_s), 1);
    EXPECT_EQ(applications(id), QStringList{u"A:60/0"_s});
    EXPECT_EQ(paid(a), Money::fromWhole(60));
    EXPECT_EQ(paid(b), Money());
    EXPECT_EQ(paid(credit), Money());
    EXPECT_EQ(receivables::loadReceipt(conn(), id)->Version, version);
}

// Runs the same fixture with a second connection, otherWorkstation(), beside conn(), so that one
// can save behind the other's back.
class ReceiptOnTwoWorkstations : public OnTwoWorkstations<ReceiptTest> {};

TEST_F(ReceiptOnTwoWorkstations, TheSecondSaveOfOneReceiptIsRefusedAndPaidStaysTheApplications)
{
    const int id = receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(60)}}), by)
                       .receiptId;
    // Both load before either saves. That order gives them the same version and makes the copy
    // here stale once the other is saved.
    const auto here = receivables::loadReceipt(conn(), id);
    const auto there = receivables::loadReceipt(otherWorkstation(), id);

    receivables::saveReceipt(otherWorkstation(), there->loadedRow(),
                             receipt({{.Invoice = a, .Amount = Money::fromWhole(50)}}), by);
    // The exception is caught by hand because its state matters: Changed here, Deleted further
    // down, for the same stale row.
    try {
        receivables::saveReceipt(conn(), here->loadedRow(), receipt({{.Invoice = b, .Amount = Money::fromWhole(60)}}),
                                 by);
        ADD_FAILURE() << "saved over another workstation's save";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Changed);
    }
    // A delete over the stale row is refused as well; it would otherwise take back the 50 that
    // this workstation has not seen.
    EXPECT_THROW(receivables::deleteReceipt(conn(), here->loadedRow()), db::RecordChanged);
    EXPECT_EQ(applications(id), QStringList{u"A:50/0"_s});
    for (int invoice : {a, b})
        EXPECT_EQ(paid(invoice), applied(invoice)) << name(invoice).toStdString();

    // Deleted there meanwhile: the save is refused, nothing written.
    receivables::deleteReceipt(otherWorkstation(), receivables::loadReceipt(otherWorkstation(), id)->loadedRow());
    // The same loaded row as before, but the receipt is now gone. The save must not bring it back
    // as a new one with 60 on B.
    try {
        receivables::saveReceipt(conn(), here->loadedRow(), receipt({{.Invoice = b, .Amount = Money::fromWhole(60)}}),
                                 by);
        ADD_FAILURE() << "saved a receipt deleted meanwhile";
    } catch (const db::RecordChanged& e) {
        EXPECT_EQ(e.state(), db::RowState::Deleted);
    }
    EXPECT_EQ(count(u"Payments"_s), 0);
    EXPECT_EQ(paid(a), Money());
    EXPECT_EQ(paid(b), Money());
}

// The receipt, Adjust Invoice and the invoice navigator's Delete Payment
// beside each other and beside the order's save, each held open while the
// other runs (PostgreSQL: the second waits for the first's locks; SQLite:
// one after the other).

TEST_F(ReceiptOnTwoWorkstations, AReceiptWaitsForAnOrderSaveOfItsInvoicesOrderAndCounts)
{
    FigureCheck figures(conn());
    // The first action is held open on another connection while the second runs on conn(); the
    // result tells whether the second had to wait. It is expected to be true on PostgreSQL and
    // false on SQLite.
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) {
            // The order is saved just as it was opened; the save alone is enough to make the
            // receipt wait.
            orders::saveOrder(c, openedOrder(c, order), {u"other"_s, QDate(2026, 3, 15)}, by.now);
        },
        [&] { receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(100)}}), by); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(paid(a), Money::fromWhole(100));
    // The receipt computes the status after the order's save, so that save does not leave the
    // order as unpaid.
    EXPECT_EQ(status(order), u"Paid"_s);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceiptOnTwoWorkstations, AnAdjustmentAndAReceiptOfOneInvoiceBothCount)
{
    // An adjustment is a receipt with an amount of zero: it brings no money but settles 5 of
    // invoice A.
    Receipt adjustment = receipt({{.Invoice = a, .Amount = Money(), .Adjustment = Money::fromWhole(5)}});
    adjustment.Note = QString::fromLatin1(receivables::AdjustmentNote);
    FigureCheck figures(conn());
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(), [&](db::Connection& c) { receivables::saveReceipt(c, adjustment, by); },
        [&] { receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(40)}}), by); });
    EXPECT_EQ(waited, onPostgres());
    // 5 + 40 = 45. Had both started from the same old Paid of zero, the later one would have left
    // 5 or 40.
    EXPECT_EQ(paid(a), Money::fromWhole(45));
    EXPECT_EQ(applied(a), Money::fromWhole(45));
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceiptOnTwoWorkstations, ADeleteAndAnEditOfOneReceiptTheSecondIsRefused)
{
    // The round with the delete first leaves no receipt behind, so the second round starts again
    // from an invoice without payments.
    for (const bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst ? "delete held" : "edit held");
        const int id = receivables::saveReceipt(conn(), receipt({{.Invoice = a, .Amount = Money::fromWhole(60)}}), by)
                           .receiptId;
        // Both actions use this one loaded row, so whichever finishes first makes it stale for the
        // other.
        const db::LoadedRow opened = receivables::loadReceipt(conn(), id)->loadedRow();
        FigureCheck figures(conn());
        // Stored as std::function because the two lambdas have different types, and the choice
        // between them below needs a common one.
        const std::function<void(db::Connection&)> edit = [&](db::Connection& c) {
            receivables::saveReceipt(c, opened, receipt({{.Invoice = b, .Amount = Money::fromWhole(60)}}), by);
        };
        const std::function<void(db::Connection&)> remove = [&](db::Connection& c) {
            receivables::deleteReceipt(c, opened);
        };
        try {
            whileHeldOpen(sharedDatabase(), conn(), deleteFirst ? remove : edit,
                          [&] { (deleteFirst ? edit : remove)(conn()); });
            ADD_FAILURE() << "both went through";
        } catch (const db::RecordChanged& e) {
            // The state names what the first action did: the edit finds the receipt deleted, the
            // delete finds it changed.
            EXPECT_EQ(e.state(), deleteFirst ? db::RowState::Deleted : db::RowState::Changed);
        }
        // With the edit first, its 60 on B stays, because the refused delete takes nothing back.
        EXPECT_EQ(applications(id), deleteFirst ? QStringList() : QStringList{u"B:60/0"_s});
        for (int invoice : {a, b})
            EXPECT_EQ(paid(invoice), applied(invoice)) << name(invoice).toStdString();
        EXPECT_TRUE(figures.unchanged());
    }
}

// Receipts of an order's invoices and edits of the same orders, on two
// workstations at once: each save locks the orders first, then the
// invoices, so none of them ends as a deadlock ("The database is busy").
TEST(ReceiptWorkstations, ReceiptsBesideEditsOfTheirOrdersAreNeverRefusedAsBusy)
{
    constexpr int Orders = 5;
    // Both workstations walk the orders by i % Orders, so each visits every order 30 times in its
    // 150 rounds and they keep meeting on the same rows.
    constexpr int Rounds = 150;
    const SharedDatabase shared;
    QList<int> orderIds, invoices;
    {
        const std::unique_ptr<db::Connection> c = shared.connect();
        addCustomer(*c, u"ACME"_s);
        const int item = addItem(*c, u"Velvet Blue"_s);
        for (int i = 0; i < Orders; ++i) {
            const int o = addOrder(*c, u"ACME"_s, {{.item = item, .quantity = 10, .priceEach = Money::fromWhole(10)}});
            orderIds << o;
            invoices << addInvoice(*c, addShipment(*c, o, {{.orderLine = 1, .quantity = 10}}), {{u"Total"_s, 100}});
        }
    }
    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));
    // A connection of its own for the checks, apart from those the two workstations use.
    const std::unique_ptr<db::Connection> watching = shared.connect();
    FigureCheck figures(*watching);
    // Atomic, because the workstations run at the same time and count while the other is working.
    std::atomic<int> busy = 0, receipts = 0;
    // Other errors are not counted as busy, but a receipt that fails for any reason still shows
    // below as a count short of Rounds.
    auto countBusy = [&](const db::Error& e) {
        if (e.message() == QString::fromLatin1(db::BusyMessage))
            ++busy;
    };
    runAsWorkstations(shared, {
        [&](db::Connection& c) {
            for (int i = 0; i < Rounds; ++i) {
                try {
                    // Ten cents a time: an invoice gets 30 × 0.10 = 3.00 of its 100 and so stays
                    // open throughout.
                    receivables::saveReceipt(
                        c,
                        {.Customer = u"ACME"_s,
                         .PaymentDate = by.today,
                         .Amount = Money::fromCents(10),
                         .PaymentMethod = u"Check"_s,
                         .applications = {{.Invoice = invoices[i % Orders], .Amount = Money::fromCents(10)}}},
                        {by.user, now});
                    ++receipts;
                } catch (const db::Error& e) {
                    countBusy(e);
                }
            }
        },
        [&](db::Connection& c) {
            for (int i = 0; i < Rounds; ++i) {
                try {
                    orders::saveOrder(c, openedOrder(c, orderIds[i % Orders]), by, now);
                } catch (const db::RecordChanged&) {
                    // A receipt saved between the opening and the save: the
                    // order window's own refusal, not a busy database.
                } catch (const db::Error& e) {
                    countBusy(e);
                }
            }
        },
    });
    EXPECT_EQ(busy, 0);
    // Every receipt must go through, whereas an order's save may be refused when a receipt came
    // between its opening and its save.
    EXPECT_EQ(receipts, Rounds);
    // 150 × 0.10 = 15.00 over all invoices; a receipt that overwrote another's Paid would leave
    // less.
    EXPECT_EQ(Money::fromVariant(db::scalar(*watching, u"SELECT SUM(Paid) FROM Invoice"_s)),
              Money::fromCents(10 * Rounds));
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
