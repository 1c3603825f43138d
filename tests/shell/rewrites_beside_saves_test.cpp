// The commands that rewrite every row a condition finds (the deletion of a
// sales rep handing the rep's orders to the house rep, a customer's rename,
// the open orders' weights, the invoices' totals and payments) beside the
// saves and commands that write those rows on another workstation: each waits for a save under way, takes
// its rows in the one lock order, and works from what the save left.
#include "DocumentTest.h"
#include "Fixtures.h"
#include "OrderEdits.h"
#include "TestDatabase.h"
#include "ledger/InvoiceTotals.h"
#include "ledger/OpenOrderWeights.h"
#include "masterdata/CustomerRename.h"
#include "orders/rules/OrderLine.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/RowVersion.h"
#include "receivables/rules/Receipt.h"
#include "shell/UserEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class RewritesBesideSavesTest : public OnTwoWorkstations<DocumentTest<>> {
protected:
    void SetUp() override
    {
        OnTwoWorkstations::SetUp();
        db::Connection& c = conn();
        rep = addUser(c, u"rep"_s, {}, u"Sales Rep"_s);
        customer = addCustomer(c, u"ACME"_s, {{u"SalesRep"_s, rep}});
        item = addItem(c, u"Velvet Blue"_s, {{u"Weight"_s, 0.5}, {u"YardsPerRoll"_s, 40}});
        for (int& o : orders)
            o = addOrder(c, u"ACME"_s, {{.item = item, .quantity = 10, .priceEach = Money::fromWhole(2)}},
                         {{u"SalesRep"_s, rep}});
        // The second order's row stored ahead of the first's, where a
        // statement that does not sort its rows reaches it first.
        for (const int salesRep : {int(shell::UserEditor::HouseSalesRep), rep})
            db::exec(c, u"UPDATE Orders SET SalesRep = ? WHERE ID = ?"_s, {salesRep, orders[0]});
    }

    // The order as a window on `c` opened it, saved there with `change` made.
    void saveOrder(db::Connection& c, orders::OrderDocument d,
                   const std::function<void(orders::OrderDocument&)>& change = {}) const
    {
        if (change)
            change(d);
        orders::saveOrder(c, d, by, core::Clock::now());
    }
    // "WeightEach WeightExt YardsPerRoll" of each line of both orders.
    QStringList lineWeights()
    {
        db::Query q(conn(), u"SELECT WeightEach, WeightExt, YardsPerRoll FROM OrderItems ORDER BY OrderID, ItemNumber"_s);
        q.exec();
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3"_s.arg(q.money(u"WeightEach"_s).toString(), q.money(u"WeightExt"_s).toString(),
                                     q.money(u"YardsPerRoll"_s).toString());
        return out;
    }
    // The figure as text, "30", so that a failure shows it.
    QString invoiceColumn(int invoice, const QString& column)
    {
        return Money::fromVariant(db::scalar(conn(), u"SELECT %1 FROM Invoice WHERE ID = ?"_s.arg(column), {invoice}))
            .toString();
    }
    // An invoice of 10 yards of the first order shipped.
    int invoiceFirstOrder()
    {
        return addInvoice(conn(), addShipment(conn(), orders[0], {{.orderLine = 1, .quantity = 10}}),
                          {{u"Subtotal"_s, 20}, {u"Total"_s, 20}});
    }

    const ledger::PostedBy by{u"clerk"_s, QDate(2026, 3, 15)};
    int rep = 0;
    int customer = 0;
    int item = 0;
    int orders[2] = {};
};

// A save that holds the first of the rep's orders and then takes the second
// (as one locking both in their order does) beside the deletion of the rep:
// the deletion waits for the first without holding the second, so neither
// ends in a deadlock, and both orders, saved, go to the house rep.
TEST_F(RewritesBesideSavesTest, ARepsDeletionWaitsForASaveOfTwoOfTheRepsOrders)
{
    const orders::OrderDocument first = openedOrder(conn(), orders[0]);
    const orders::OrderDocument second = openedOrder(conn(), orders[1]);
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(), [&](db::Connection& c) { saveOrder(c, first); },
        [&] {
            EXPECT_EQ(shell::UserEditor::remove(conn(), loaded(conn(), u"User"_s, rep)),
                      shell::UserEditor::DeleteResult::Deleted);
        },
        [&](db::Connection& c) { saveOrder(c, second); });
    EXPECT_EQ(waited, onPostgres());
    for (const int o : orders)
        EXPECT_EQ(db::scalar(conn(), u"SELECT SalesRep FROM Orders WHERE ID = ?"_s, {o}).toInt(),
                  shell::UserEditor::HouseSalesRep);
    EXPECT_EQ(db::scalar(conn(), u"SELECT SalesRep FROM Customer WHERE Name = 'ACME'"_s).toInt(),
              shell::UserEditor::HouseSalesRep);
    EXPECT_TRUE(figureCheck().unchanged());
}

// A rename of the rep's customer, which holds the customer and goes on to
// rewrite its orders, beside the deletion of the rep: the deletion waits for
// the customer without holding its orders, so neither ends in a deadlock, and
// the orders keep both changes.
TEST_F(RewritesBesideSavesTest, ARepsDeletionWaitsForARenameOfTheRepsCustomer)
{
    const db::LoadedRow acme = loaded(conn(), u"Customer"_s, customer);
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(), [&](db::Connection& c) { db::lockIfCurrent(c, {u"Customer"_s, u"ID"_s}, acme); },
        [&] {
            EXPECT_EQ(shell::UserEditor::remove(conn(), loaded(conn(), u"User"_s, rep)),
                      shell::UserEditor::DeleteResult::Deleted);
        },
        [&](db::Connection& c) {
            EXPECT_EQ(masterdata::customerNameChange(c, acme, u"ACME"_s, u"ACME Textiles"_s).run(),
                      records::RenameCheck::Ok);
        });
    EXPECT_EQ(waited, onPostgres());
    for (const int o : orders) {
        EXPECT_EQ(db::scalar(conn(), u"SELECT SalesRep FROM Orders WHERE ID = ?"_s, {o}).toInt(),
                  shell::UserEditor::HouseSalesRep);
        EXPECT_EQ(db::scalar(conn(), u"SELECT Customer FROM Orders WHERE ID = ?"_s, {o}).toString(),
                  u"ACME Textiles"_s);
    }
    EXPECT_EQ(db::scalar(conn(), u"SELECT SalesRep FROM Customer WHERE ID = ?"_s, {customer}).toInt(),
              shell::UserEditor::HouseSalesRep);
    EXPECT_TRUE(figureCheck().unchanged());
}

// The item's weight and roll size changed after two order windows opened;
// their saves write the lines with what the windows showed while the
// weights are brought up to date: the weights wait for the saves and reach
// the lines they wrote.
TEST_F(RewritesBesideSavesTest, OpenOrderWeightsReachTheLinesOfOrdersSavedMeanwhile)
{
    const orders::OrderDocument first = openedOrder(conn(), orders[0]);
    const orders::OrderDocument second = openedOrder(conn(), orders[1]);
    db::exec(conn(), u"UPDATE Item SET Weight = 0.75, YardsPerRoll = 50 WHERE ID = ?"_s, {item});
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(), [&](db::Connection& c) { saveOrder(c, first); },
        [&] { ledger::UpdateOpenOrderWeights(conn()); }, [&](db::Connection& c) { saveOrder(c, second); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(lineWeights(), (QStringList{u"0.75 7.5 50"_s, u"0.75 7.5 50"_s}));
    EXPECT_TRUE(figureCheck().unchanged());
}

// An order save that re-prices the order's invoice beside "Update Invoice
// Totals": the totals are worked out from the prices the save stored, not
// from those it replaced.
TEST_F(RewritesBesideSavesTest, InvoiceTotalsAreWorkedOutFromPricesSavedMeanwhile)
{
    const int invoice = invoiceFirstOrder();
    const orders::OrderDocument first = openedOrder(conn(), orders[0]);
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) {
            saveOrder(c, first, [](orders::OrderDocument& d) {
                d.lines[0].PriceEach = Money::fromWhole(3);
                d.lines[0] = orders::withExtensions(d.lines[0]);
            });
        },
        [&] { ledger::UpdateInvoiceTotals(conn()); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(invoiceColumn(invoice, u"Subtotal"_s), u"30"_s);
    EXPECT_EQ(invoiceColumn(invoice, u"Total"_s), u"30"_s);
    EXPECT_TRUE(figureCheck().unchanged());
}

// A receipt saved beside "Update Invoice Payments": what was paid counts
// the receipt's payment.
TEST_F(RewritesBesideSavesTest, InvoicePaymentsCountAReceiptSavedMeanwhile)
{
    const int invoice = invoiceFirstOrder();
    addPayment(conn(), invoice, Money::fromWhole(4));
    const receivables::Receipt receipt{.Customer = u"ACME"_s,
                                       .PaymentDate = by.today,
                                       .Amount = Money::fromWhole(5),
                                       .PaymentMethod = u"Check"_s,
                                       .applications = {{.Invoice = invoice, .Amount = Money::fromWhole(5)}}};
    const bool waited = whileHeldOpen(
        sharedDatabase(), conn(),
        [&](db::Connection& c) { receivables::saveReceipt(c, receipt, {by.user, core::Clock::now()}); },
        [&] { ledger::UpdateInvoicePayments(conn()); });
    EXPECT_EQ(waited, onPostgres());
    EXPECT_EQ(invoiceColumn(invoice, u"Paid"_s), u"9"_s);
    EXPECT_TRUE(figureCheck().unchanged());
}

} // namespace
