/*
 * Checks the money side of the order entry window: how goods, charges, discount and tax become the
 * total, and how the charge, payment and order number boxes react when they are left. Each test
 * opens one window, fills its controls directly, then calls a handler or moves the focus. Message
 * boxes take their answers from a queue in the fixture, so an answer has to be queued before the
 * step that raises its box. The table-driven tests reuse one window for all their cases, so each
 * round first resets the controls it reads.
 */
#include "OrderEntryFixture.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumberBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;


namespace {

class OrderTotalsTest : public OrderEntryTest {
protected:
    // Lines with these price extensions (1 yard each), 2 lb and cost 1 a yard.
    static QList<orders::OrderLine> linesOf(std::initializer_list<const char*> amounts)
    {
        QList<orders::OrderLine> out;
        for (const char* a : amounts) {
            orders::OrderLine l;
            // Numbered from the size before the append, so the first line gets 1.
            l.ItemNumber = int(out.size()) + 1;
            l.ItemName = u"Velvet Blue"_s;
            l.Item = 1;
            l.Quantity = Money::fromWhole(1);
            l.PriceEach = money(a);
            l.WeightEach = Money::fromWhole(2);
            l.CostEach = Money::fromWhole(1);
            out.append(l);
        }
        return out;
    }
};

// The discount applies to the goods alone, while freight and miscellaneous are added before tax.
// In the first case 1000 less 5% is 950, plus 50 and 10 is 1010, and 7% tax on that gives 1080.7.
// With no lines the charges are still taxed: 40 + 10 at 10% gives 55.
TEST_F(OrderTotalsTest, TheTotalTakesTheDiscountOffTheGoodsAndTaxesTheRest)
{
    struct Case {
        std::initializer_list<const char*> lines;
        QString freight, misc, discount, tax;
        // The total is held twice because the label keeps the exact figure as its text and shows a
        // rounded currency form: -39.875 stays as it is in text() but appears as ($39.88).
        QString weight, subtotal, total, shownTotal;
    };
    const Case cases[] = {
        {{"600", "400"}, u"50"_s, u"10"_s, u"5"_s, u"7"_s, u"4"_s, u"1000"_s, u"1080.7"_s, u"$1,080.70"_s},
        {{"100"}, u"20"_s, u"0"_s, u"10"_s, u"0"_s, u"2"_s, u"100"_s, u"110"_s, u"$110.00"_s},
        {{}, u"100"_s, u"0"_s, u"0"_s, u"8"_s, u"0"_s, u"0"_s, u"108"_s, u"$108.00"_s},
        {{}, u"40"_s, u"10"_s, u"0"_s, u"10"_s, u"0"_s, u"0"_s, u"55"_s, u"$55.00"_s},
        {{"-50", "10.125"}, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"4"_s, u"-39.875"_s, u"-39.875"_s, u"($39.88)"_s},
        // Empty or non-numeric charge boxes count 0.
        {{"100"}, QString(), u"abc"_s, QString(), QString(), u"2"_s, u"100"_s, u"100"_s, u"$100.00"_s},
        {{"100"}, u"1,000"_s, u"$5.00"_s, u"0"_s, u"0"_s, u"2"_s, u"100"_s, u"1105"_s, u"$1,105.00"_s},
    };
    frmOrderEntry* f = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.total.toStdString());
        f->setLines(linesOf(k.lines));
        f->txtFreight->setText(k.freight);
        f->txtMisc->setText(k.misc);
        f->txtDiscountPercent->setText(k.discount);
        f->txtTaxPercent->setText(k.tax);
        f->UpdateTotals();
        EXPECT_EQ(f->txtTotalWeight->text(), k.weight);
        EXPECT_EQ(f->lblSubTotal->text(), k.subtotal);
        // Each line is 1 yard at cost 1, so the cost equals the number of lines, and an empty
        // order must show 0 rather than a blank.
        EXPECT_EQ(f->txtTotalCost->text(), QString::number(k.lines.size()));
        EXPECT_EQ(f->lblTotal->text(), k.total);
        EXPECT_EQ(f->lblTotal->shownText(), k.shownTotal);
    }
}

// Leaving a box is stricter than totalling. UpdateTotals reads an empty freight box as 0, but
// leaving that box empty is refused with a message, a refill and the focus put back. The percent
// boxes accept blank text and refuse only text that is not a number.
TEST_F(OrderTotalsTest, AChargeBoxLeftWithoutANumberIsRefusedAndRefilled)
{
    frmOrderEntry* f = open();
    f->setLines(linesOf({"100"}));
    struct Case {
        QLineEdit* box;
        // A pointer to the handler, so the last step of each round can call the check directly,
        // without a focus change.
        void (frmOrderEntry::*leave)();
        QString title, replacement;
        bool emptyMeansNone; // a percent box: an empty one is no discount or tax
    };
    const Case cases[] = {
        {f->txtFreight, &frmOrderEntry::txtFreight_LostFocus, u"Invalid Freight"_s, u"0.00"_s, false},
        {f->txtMisc, &frmOrderEntry::txtMisc_LostFocus, u"Invalid Miscellaneous"_s, u"0.00"_s, false},
        {f->txtDiscountPercent, &frmOrderEntry::txtDiscountPercent_LostFocus, u"Invalid Discount Percent"_s, u"0"_s,
         true},
        {f->txtTaxPercent, &frmOrderEntry::txtTaxPercent_LostFocus, u"Invalid Tax Percent"_s, u"0.00"_s, true},
    };
    // The checks run from the focus filter as the box is left.
    for (const Case& k : cases) {
        QLineEdit* box = k.box;
        SCOPED_TRACE(box->objectName().toStdString());
        if (k.emptyMeansNone) {
            // Tabbed past empty: nothing said, the totals read it as 0.
            box->setFocus();
            QApplication::processEvents();
            // A marker no calculation could produce. If it is replaced by 100 the totals were
            // recomputed, and if it survives they were not.
            f->lblTotal->setText(u"unchanged"_s);
            box->setText(u" "_s);
            QTest::keyClick(box, Qt::Key_Tab);
            // Events are processed twice so that work set off by the focus change, including
            // anything the first pass queues, is done before the assertions.
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_FALSE(box->hasFocus());
            EXPECT_EQ(box->text(), u" "_s);
            EXPECT_EQ(f->lblTotal->text(), u"100"_s);
        }
        // Empty text is left out for the percent boxes because the block above has shown that they
        // accept it.
        for (const QString& bad : k.emptyMeansNone ? QStringList{u"abc"_s} : QStringList{QString(), u"abc"_s}) {
            box->setFocus();
            QApplication::processEvents();
            f->lblTotal->setText(u"unchanged"_s);
            box->setText(bad);
            // Queued before the focus moves, because the message comes up while the events of that
            // move are processed.
            messages.answerOk(u"You must enter a numeric value."_s);
            f->txtQty->setFocus();
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(messages.last().title, k.title);
            EXPECT_EQ(box->text(), k.replacement);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(f->lblTotal->text(), u"unchanged"_s) << "no recomputation until a number is left";
        }
        // Left with a number: the totals follow.
        (f->*k.leave)();
        EXPECT_EQ(f->lblTotal->text(), u"100"_s);
    }
    EXPECT_EQ(messages.pending(), 0);
}

// The balance is the total less the payment, and a payment equal to the total is still accepted:
// 1200.5 leaves 0, while 1200.51 is refused. A negative payment raises the balance, so -20 gives
// 1220.5, and an empty box counts as no payment.
TEST_F(OrderTotalsTest, APaymentMayNotExceedTheTotalShown)
{
    struct Case {
        QString payment;
        QString balance;   // "" : refused
        QString message;
    };
    const Case cases[] = {
        {u"1200.5"_s, u"0"_s, {}},
        {u"1200.51"_s, {}, u"Payment amount cannot be greater than Order Total."_s},
        {u"-20"_s, u"1220.5"_s, {}},
        {QString(), u"1200.5"_s, {}},
        {u"1,000"_s, u"200.5"_s, {}},  // read as the totals read amounts
        {u"abc"_s, {}, u"Payment amount must be numeric."_s},
    };
    frmOrderEntry* f = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.payment.toStdString());
        // Written straight into the label with no lines behind it, so the result depends on the
        // handler comparing with the total shown.
        f->lblTotal->setText(u"1200.5"_s);
        f->txtOrderBalance->setText(u"before"_s);
        f->txtPayment->setText(k.payment);
        // The focus is moved away first, so that finding it in the payment box after a refusal
        // proves the handler put it back.
        f->txtQty->setFocus();
        if (!k.message.isEmpty())
            messages.answerOk(k.message);
        f->txtPayment_LostFocus();
        QApplication::processEvents();
        if (k.message.isEmpty()) {
            EXPECT_EQ(f->txtOrderBalance->text(), k.balance);
        } else {
            EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
            EXPECT_EQ(f->txtOrderBalance->text(), u"before"_s);
            EXPECT_EQ(f->txtPayment->text(), k.payment) << "the text stays as typed";
            EXPECT_TRUE(f->txtPayment->hasFocus());
        }
    }
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(OrderTotalsTest, APONumberUsedByAnotherOrderIsPointedOutNotRefused)
{
    // The ID is kept for the later step in which the window poses as this same order.
    const int stored = addOrder(conn(), u"ACME"_s, {}, {{u"OrderNumber"_s, u"PO-7"_s}});
    addOrder(conn(), u"ACME"_s, {}, {{u"OrderNumber"_s, u"O'Neil 12"_s}});
    frmOrderEntry* f = open();
    const QString warning = u"A previous order with this order number exists."_s;
    // The second spelling shows that the match ignores case and trailing spaces, and the third
    // that an apostrophe reaches the lookup intact. The typed text is left as it was each time.
    for (const QString& number : {u"PO-7"_s, u"po-7  "_s, u"O'Neil 12"_s}) {
        f->txtOrderNumber->setText(number);
        messages.answerOk(warning);
        f->txtOrderNumber_LostFocus();
        EXPECT_EQ(messages.last().title, u"Order Number Exists"_s);
        EXPECT_EQ(f->txtOrderNumber->text(), number);
    }
    // An unknown number, no number (other orders carry none), the order's own
    // row, and a disabled box say nothing.
    for (const QString& number : {u"PO-8"_s, QString()}) {
        f->txtOrderNumber->setText(number);
        f->txtOrderNumber_LostFocus();
    }
    // With the stored ID in the label, the one row carrying PO-7 is the order itself, so it is no
    // duplicate.
    f->lblID->setText(QString::number(stored));
    f->txtOrderNumber->setText(u"PO-7"_s);
    f->txtOrderNumber_LostFocus();
    // The ID is cleared again so that PO-7 would once more count as a duplicate, leaving the
    // disabled box as the sole reason for silence.
    f->lblID->clear();
    f->txtOrderNumber->setEnabled(false);
    f->txtOrderNumber_LostFocus();
    // Three warnings from the first loop and none from the four quiet calls after it.
    EXPECT_EQ(messages.shown().size(), 3u);
}

} // namespace
