// Starting a shipment from an order as the order navigator ("Ship Order")
// and order entry ("Save and Ship") do, and the answer to the past-due
// question.
#include "PastDueDouble.h"
#include "ShippingFixture.h"
#include "ledger/Barcodes.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "shipping/frmShipmentEntry.h"
#include "shipping/rules/ShipmentLines.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace shipping;
using namespace Qt::StringLiterals;

namespace {

using StartingTest = ShippingTest;

TEST_F(StartingTest, ShipOrderFixesTheCustomerAndTheOrderWhateverTheirListsHold)
{
    // An inactive customer's order, and one no longer in the list's filter:
    // each is added to its list and chosen.
    const int dormant =
        addTwoLineOrder({{u"Customer"_s, u"Dormant Mills"_s}, {u"FOB"_s, u"Mill"_s}, {u"Freight"_s, 30}});
    const int shipped = addTwoLineOrder({{u"OrderNumber"_s, u"PO-9"_s}, {u"Status"_s, u"Fully Shipped"_s}});
    const int other = addTwoLineOrder({{u"OrderNumber"_s, u"PO-10"_s}});
    struct Case {
        int order;
        QString customer;
        QString entry;
    };
    for (const Case& c : {Case{dormant, u"Dormant Mills"_s, u"PO-7 - 3/15/2026"_s},
                          Case{shipped, u"ACME"_s, u"PO-9 - 3/15/2026"_s}}) {
        SCOPED_TRACE(c.customer.toStdString());
        openShipmentForOrder(c.order);
        frmShipmentEntry* f = ui::Workspace::find<frmShipmentEntry>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cmbCustomer->currentText(), c.customer);
        EXPECT_FALSE(f->cmbCustomer->isEnabled());
        EXPECT_FALSE(f->cmbOrder->isEnabled());
        ASSERT_EQ(f->cmbOrder->count(), 1); // the order alone, not the customer's others
        EXPECT_EQ(f->cmbOrder->currentText(), c.entry);
        EXPECT_EQ(f->cmbOrder->chosenKey().toInt(), c.order);
        EXPECT_EQ(f->hidden().orderId, c.order);
        EXPECT_EQ(f->vsfgItems->rows(), 3);
        // Nothing is past due: no question, the window usable at once.
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(f->isEnabled());
    }
    // "Ship Order" on a window holding another order's new shipment fills it with the new order.
    openShipmentForOrder(dormant);
    frmShipmentEntry* f = ui::Workspace::find<frmShipmentEntry>();
    EXPECT_EQ(f->txtFOB->text(), u"Mill"_s);
    EXPECT_EQ(f->txtFreight->text(), u"30"_s);
    openShipmentForOrder(other);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(f->cmbOrder->currentText(), u"PO-10 - 3/15/2026"_s);
    EXPECT_EQ(f->txtFreight->text(), u"0"_s);
    EXPECT_EQ(f->txtFOB->text(), u""_s);
}

TEST_F(StartingTest, AVoidOrClosedOrderIsRefusedBeforeTheWindowChanges)
{
    const int order = addTwoLineOrder({{u"OrderNumber"_s, u"PO-1"_s}});
    frmShipmentEntry* f = open();
    chooseOrder(f, u"ACME"_s, order);
    for (const QString& status : {u"Void"_s, u"Closed"_s}) {
        const int refused = addTwoLineOrder({{u"Status"_s, status}});
        const QString text = u"This order is "_s + status + u" and cannot be shipped."_s;
        messages.answerOk(text);
        f->NewShipment(refused);
        EXPECT_EQ(messages.last().title, u"Cannot Ship Order"_s);
        messages.answerOk(text);
        openShipmentForSavedOrder(refused);
        EXPECT_EQ(messages.last().text, text);
        EXPECT_EQ(f->hidden().orderId, order);
        EXPECT_EQ(f->cmbOrder->currentText(), u"PO-1 - 3/15/2026"_s);
        EXPECT_TRUE(f->cmbCustomer->isEnabled());
    }
    // An order that does not exist changes nothing and fails nothing.
    f->NewShipment(987654);
    EXPECT_EQ(f->hidden().orderId, order);
    EXPECT_EQ(messages.pending(), 0);
}

// The Order Number box lists the customer's own order references; the
// clerk holding a pick ticket types its order number, or scans its bar
// code, and Enter takes that order (its customer too when none is chosen),
// or a box says why the window cannot.
TEST_F(StartingTest, TheOrderNumberBoxTakesThePickTicketsNumberTypedOrScanned)
{
    const int order = addTwoLineOrder({{u"OrderNumber"_s, u"WALK-1"_s}});
    const int twin = addTwoLineOrder({{u"OrderNumber"_s, u"WALK-2"_s}});
    addCustomer(conn(), u"Łódź Drapery"_s);
    const int elsewhere = addTwoLineOrder({{u"Customer"_s, u"Łódź Drapery"_s}, {u"OrderNumber"_s, u"WALK-1"_s}});
    const int closed = addTwoLineOrder({{u"Status"_s, u"Closed"_s}});
    frmShipmentEntry* f = open();

    // No customer chosen: the scanned pick ticket chooses its customer and the order.
    f->cmbOrder->setFocus();
    QTest::keyClicks(f->cmbOrder, u"PT%1"_s.arg(twin));
    QTest::keyClick(f->cmbOrder, Qt::Key_Return);
    EXPECT_EQ(f->cmbCustomer->currentText(), u"ACME"_s);
    EXPECT_EQ(f->cmbOrder->chosenKey().toInt(), twin);
    EXPECT_EQ(f->hidden().orderId, twin);
    EXPECT_EQ(f->vsfgItems->rows(), 3);

    // The number typed by hand, the letters of the pick ticket or not.
    for (const QString& typed : {QString::number(order), u"pt%1"_s.arg(order), u"00"_s + QString::number(twin)}) {
        SCOPED_TRACE(typed.toStdString());
        f->takeOrderNumber(typed);
        EXPECT_EQ(f->cmbOrder->chosenKey().toInt(), *ledger::readOrderNumber(typed));
        EXPECT_EQ(f->hidden().orderId, *ledger::readOrderNumber(typed));
    }

    const struct {
        QString typed, said, title;
    } refused[] = {
        {u"99999"_s, u"There is no order 99999."_s, u"Order Not Found"_s},
        {QString::number(closed), u"This order is Closed and cannot be shipped."_s, u"Cannot Ship Order"_s},
        {u"PT%1"_s.arg(elsewhere), u"Order %1 is an order of Łódź Drapery, not of ACME."_s.arg(elsewhere),
         u"Invalid Selection"_s},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.typed.toStdString());
        messages.answerOk(k.said);
        f->takeOrderNumber(k.typed);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(messages.last().title, k.title);
        EXPECT_EQ(f->hidden().orderId, twin) << "the order chosen stays";
    }
    // An order reference is the type-ahead's to find: nothing is said.
    f->takeOrderNumber(u"WALK"_s);
    EXPECT_EQ(f->hidden().orderId, twin);
    EXPECT_EQ(messages.shown().size(), std::size(refused));
}

TEST_F(StartingTest, TheAnswerNoLeavesTheWindowWithoutACustomerOrAnOrder)
{
    const int order = addTwoLineOrder();
    openShipmentForOrder(order);
    frmShipmentEntry* f = ui::Workspace::find<frmShipmentEntry>();
    f->ContinueWithShipment(true);
    EXPECT_EQ(f->hidden().orderId, order);

    f->ContinueWithShipment(false);
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(f->cmbOrder->count(), 0);
    EXPECT_FALSE(f->hidden().orderId);
    EXPECT_EQ(f->vsfgItems->rows(), 0);
    // The boxes stay fixed: this window ships nothing now.
    EXPECT_FALSE(f->cmbCustomer->isEnabled());
    EXPECT_FALSE(f->cmbOrder->isEnabled());
}

TEST_F(StartingTest, NewShipmentWaitsForThePastDueQuestionAndNoClearsTheCustomer)
{
    PastDueDouble question;
    const int order = addTwoLineOrder();
    openShipmentForOrder(order);
    frmShipmentEntry* f = ui::Workspace::find<frmShipmentEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(question.asked, QStringList{u"ACME"_s});
    EXPECT_FALSE(f->isEnabled()) << "disabled until the answer";
    EXPECT_EQ(f->hidden().orderId, order);

    question.answer(false);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_FALSE(f->hidden().orderId);
    EXPECT_EQ(f->vsfgItems->rows(), 0);

    // "Yes" keeps the order; "Save and Ship" asks nothing.
    openShipmentForOrder(order);
    question.answer(true);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->hidden().orderId, order);
    openShipmentForSavedOrder(addTwoLineOrder());
    EXPECT_EQ(question.asked.size(), 2);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(StartingTest, SaveAndShipFillsTheWindowWithTheSavedOrderWithoutAQuestion)
{
    // Just saved: an inactive customer's order whose status is not yet
    // worked out again, beside another order with the same number and date.
    const int twin = addTwoLineOrder({{u"Customer"_s, u"Dormant Mills"_s}});
    const int order = addTwoLineOrder(
        {{u"Customer"_s, u"Dormant Mills"_s}, {u"Status"_s, u"Fully Shipped"_s}, {u"Memo"_s, u"Rush"_s}});
    db::exec(conn(), u"UPDATE OrderItems SET Quantity = 30 WHERE OrderID = ? AND ItemNumber = 1"_s, {order});
    openShipmentForSavedOrder(order);
    frmShipmentEntry* f = ui::Workspace::find<frmShipmentEntry>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(f->cmbCustomer->currentText(), u"Dormant Mills"_s);
    EXPECT_EQ(f->cmbOrder->chosenKey().toInt(), order);
    EXPECT_EQ(f->cmbOrder->count(), 2);
    EXPECT_EQ(f->cmbOrder->key(0).toInt(), twin);
    EXPECT_EQ(f->hidden().orderId, order);
    EXPECT_EQ(f->txtMemo->toPlainText(), u"Rush"_s);
    EXPECT_EQ(f->vsfgItems->value(1, shipcol::Ordered).money(), Money::fromWhole(30));
    // The boxes stay open: another order of the customer may be chosen.
    EXPECT_TRUE(f->cmbCustomer->isEnabled());
    EXPECT_TRUE(f->cmbOrder->isEnabled());
}

} // namespace
