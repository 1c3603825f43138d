// The Receive Payment window: one payment spread over a customer's open
// invoices by ticks and typed amounts, saved when it adds up, printed after
// it is stored, reopened to be changed or deleted.
#include "FigureCheck.h"
#include "ReceivablesFixture.h"
#include "Typing.h"
#include "masterdata/MasterDataSchema.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/format/Conversions.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmReceivePayment2.h"
#include "receivables/rules/Receipt.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;
using namespace receivables::receiptcol;

namespace {

// Works the window through its own controls and handlers, and then reads the result from the grid
// and from the database. The helpers address a row by its invoice number, looked up afresh at each
// call, because the list is rebuilt when a customer is chosen or a receipt is loaded.
class ReceivePaymentTest : public ReceivablesTest {
protected:
    frmReceivePayment2* open()
    {
        // Opened by its menu command, so the path from the menu to the window is tested too.
        shell::chooseMenuItem(u"ReceivePayment"_s);
        return ui::Workspace::find<frmReceivePayment2>();
    }

    static int rowOf(frmReceivePayment2* f, int invoice)
    {
        // Row 0 is the heading, so the search starts at 1; an invoice that is not listed gives -1.
        for (int row = 1; row < f->vsfgInvoices->rows(); ++row)
            if (f->vsfgInvoices->value(row, Invoice).integer() == invoice)
                return row;
        return -1;
    }
    static QList<int> listed(frmReceivePayment2* f)
    {
        QList<int> out;
        // A row without an invoice number is listed as 0 and so fails the comparison instead of
        // going unnoticed.
        for (int row = 1; row < f->vsfgInvoices->rows(); ++row)
            out << int(f->vsfgInvoices->value(row, Invoice).integer().value_or(0));
        return out;
    }
    static Money cellMoney(frmReceivePayment2* f, int invoice, int col)
    {
        // The fallback is an amount no case expects, so an empty cell cannot pass for zero.
        return f->vsfgInvoices->value(rowOf(f, invoice), col).money().value_or(Money::fromWhole(-999999));
    }
    static void tick(frmReceivePayment2* f, int invoice, bool on)
    {
        // Setting the cell from code is followed by the handler that runs after a user's edit; it
        // works out the applied amount, the balance and the total.
        f->vsfgInvoices->setChecked(rowOf(f, invoice), Apply, on);
        f->vsfgInvoices_AfterEdit(rowOf(f, invoice), Apply);
    }
    static void type(frmReceivePayment2* f, int invoice, const QString& text)
    {
        // The text goes in as typed. Turning it into money, or refusing it, is left to the
        // handler.
        f->vsfgInvoices->setText(rowOf(f, invoice), PaymentsApplied, text);
        f->vsfgInvoices_AfterEdit(rowOf(f, invoice), PaymentsApplied);
    }
    // The receipt's header boxes, the customer chosen as the user chooses it.
    static void fill(frmReceivePayment2* f, const QString& customer, const QString& amount,
                     const QString& reference = u"1044"_s, const QString& type = u"Check"_s)
    {
        // The customer comes first, because choosing it lists the invoices that are ticked
        // afterwards. A failed ASSERT in this helper leaves the helper alone, and the test goes
        // on.
        ASSERT_TRUE(f->cmbCustomer->choose(customer));
        f->txtPaymentAmount->setText(amount);
        // An empty type stands for no choice, which the box expresses as index -1.
        if (type.isEmpty())
            f->cmbPaymentMethod->chooseIndex(-1);
        else
            ASSERT_TRUE(f->cmbPaymentMethod->choose(type));
        f->txtCheckNumber->setText(reference);
    }
    // The highest number is taken as the newest receipt. With no receipts MAX gives NULL, which
    // reads as 0.
    int lastReceipt() { return db::scalar(conn(), u"SELECT MAX(ID) FROM ReceivePayment"_s).toInt(); }
};

TEST_F(ReceivePaymentTest, OpensEmptyAndListsTheOpenInvoicesOfTheChosenCustomer)
{
    // Of the four, the paid-up invoice has a balance of 0, the overpaid one 20 - 25 = -5 and the
    // credit -30. Open means a balance other than zero, so the two negative ones are listed.
    const int sixty = invoice(u"O'Hara Drapery"_s, 60);
    const int paidUp = invoice(u"O'Hara Drapery"_s, 80, {{u"Paid"_s, 80}});
    const int overpaid = invoice(u"O'Hara Drapery"_s, 20, {{u"Paid"_s, 25}});
    const int credit = invoice(u"O'Hara Drapery"_s, -30, {{u"DueDate"_s, QDate(2026, 1, 2)}});
    // Another customer's open invoice, which must stay out of the list.
    invoice(u"Bolt & Co"_s, 45);
    frmReceivePayment2* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Receive Payment"_s);
    EXPECT_EQ(f->vsfgInvoices->rows(), 0) << "not even the heading";
    EXPECT_EQ(f->txtPaymentAmount->text(), u"0"_s);
    EXPECT_EQ(f->cmbPaymentMethod->count(), 7);
    EXPECT_EQ(f->cmbPaymentMethod->currentText(), QString());
    EXPECT_EQ(f->dtDate->value(), core::Clock::today());
    EXPECT_TRUE(f->chkPrint->isChecked());
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(f->txtCheckNumber->maxLength(), 10);

    ASSERT_TRUE(f->cmbCustomer->choose(u"O'Hara Drapery"_s));
    EXPECT_EQ(listed(f), (QList<int>{sixty, overpaid, credit})) << "the paid-up one is not open";
    const int row = rowOf(f, credit);
    // The heading appears with the first customer chosen; before that the grid has no rows at all.
    EXPECT_EQ(f->vsfgInvoices->text(0, DueDate), u"Due Date"_s);
    EXPECT_EQ(f->vsfgInvoices->shownText(row, DueDate), u"1/2/2026"_s);
    EXPECT_EQ(f->vsfgInvoices->shownText(row, AmountDue), u"-$30.00"_s);
    EXPECT_EQ(f->vsfgInvoices->shownText(rowOf(f, overpaid), Balance), u"-$5.00"_s);
    EXPECT_FALSE(f->vsfgInvoices->isChecked(row, Apply));
    (void)paidUp;

    // Taking the customer away empties the list but leaves the heading, unlike the newly opened
    // window.
    f->cmbCustomer->chooseIndex(-1);
    EXPECT_EQ(f->vsfgInvoices->rows(), 1) << "the heading alone";
}

// Each step: what the user does to which invoice, then what each invoice
// (60, 70, 50, the credit -30) has applied and the total.
TEST_F(ReceivePaymentTest, TickingAppliesWhatIsLeftOfThePaymentUpToTheBalance)
{
    const QList<int> invoices = {invoice(u"O'Hara Drapery"_s, 60), invoice(u"O'Hara Drapery"_s, 70),
                                 invoice(u"O'Hara Drapery"_s, 50), invoice(u"O'Hara Drapery"_s, -30)};
    frmReceivePayment2* f = open();
    fill(f, u"O'Hara Drapery"_s, u"$100.00"_s);
    // The steps build on one another in one window, so applied gives the state of all four rows
    // after the step and not just the row touched. Reordering them changes the figures.
    struct Step {
        const char* what;
        int invoice; // index into invoices
        QString action; // "tick", "untick" or text typed
        QList<double> applied;
        double total;
        QString message = {};
    };
    // A tick applies the smaller of the balance and what the 100 has left: 60 at first, then 40 of
    // 70, then nothing. Typed amounts are not capped: 1150 goes onto an invoice of 50 and brings
    // the total to 60 + 1150 - 30 = 1180. The next tick finds 100 - 1180 = -1080 left and applies
    // that, which brings the total back to 100.
    const std::vector<Step> steps = {
        {"the balance, below what remains", 0, u"tick"_s, {60, 0, 0, 0}, 100 - 40},
        {"what remains, below the balance", 1, u"tick"_s, {60, 40, 0, 0}, 100},
        {"nothing remains: 0, the tick cleared", 2, u"tick"_s, {60, 40, 0, 0}, 100},
        {"unticked: 0 and the balance back", 1, u"untick"_s, {60, 0, 0, 0}, 60},
        {"a credit invoice at its negative balance", 3, u"tick"_s, {60, 0, 0, -30}, 30},
        {"badly grouped digits: 0", 2, u"$1,50.00"_s, {60, 0, 0, -30}, 30,
         u"Payment amount applied must be numeric."_s},
        {"a typed amount ticks the row", 2, u"$1,150.00"_s, {60, 0, 1150, -30}, 1180},
        {"over-applied: the negative remainder", 1, u"tick"_s, {60, -1080, 1150, -30}, 100},
        {"letters typed: 0", 0, u"abc"_s, {0, -1080, 1150, -30}, 40, u"Payment amount applied must be numeric."_s},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared at each step, so the checks below see the messages of this step alone.
        messages.clear();
        // The answer has to be ready before the edit, because the message appears while the
        // handler runs.
        if (!s.message.isEmpty())
            messages.answerOk(s.message);
        if (s.action == u"tick"_s || s.action == u"untick"_s)
            tick(f, invoices[s.invoice], s.action == u"tick"_s);
        else
            type(f, invoices[s.invoice], s.action);
        if (!s.message.isEmpty())
            EXPECT_EQ(messages.last().title, u"Invalid Payment Amount"_s);
        else
            EXPECT_TRUE(messages.shown().empty());
        for (int i = 0; i < invoices.size(); ++i) {
            const Money applied = Money::fromDouble(s.applied[i]);
            EXPECT_EQ(cellMoney(f, invoices[i], PaymentsApplied), applied) << i;
            // The tick follows the amount: a row that ends at 0 is unticked even if the user just
            // ticked it, and one with a typed amount is ticked.
            EXPECT_EQ(f->vsfgInvoices->isChecked(rowOf(f, invoices[i]), Apply), !applied.isZero()) << i;
            // The balance is counted down from the amount due and may turn negative: 50 - 1150 =
            // -1100.
            EXPECT_EQ(cellMoney(f, invoices[i], Balance), cellMoney(f, invoices[i], AmountDue) - applied) << i;
        }
        EXPECT_EQ(f->txtPaymentsApplied->amount(), Money::fromDouble(s.total));
    }
}

TEST_F(ReceivePaymentTest, ASaveNeedsEveryFieldAndThePaymentMatchingToTheEvenCent)
{
    // One invoice large enough for every case, including the grouped 1,000.00.
    const int big = invoice(u"O'Hara Drapery"_s, 1000);
    frmReceivePayment2* f = open();
    struct Case {
        const char* what;
        QString customer, amount, reference, type, applied;
        bool saved;
        // Most refusals share this title; the mismatch of amounts brings its own.
        QString said = {}, title = u"Required Fields"_s; // a refusal names only what is missing
    };
    // The payment is rounded to cents before it is compared: 100.004 and 100.005 both become
    // 100.00 and match the 100 applied, while 100.01 does not. Several missing fields are named
    // together in one message, as the last case shows.
    const std::vector<Case> cases = {
        {"every field", u"O'Hara Drapery"_s, u"100"_s, u"1044"_s, u"Check"_s, u"100"_s, true},
        {"a fraction of a cent over", u"O'Hara Drapery"_s, u"100.004"_s, u"1044"_s, u"Check"_s, u"100"_s, true},
        {"a half cent over, rounded to the even cent", u"O'Hara Drapery"_s, u"100.005"_s, u"1044"_s, u"Visa"_s,
         u"100"_s, true},
        {"a grouped amount", u"O'Hara Drapery"_s, u"$1,000.00"_s, u"1044"_s, u"AmEx"_s, u"1000"_s, true},
        {"a cent over", u"O'Hara Drapery"_s, u"100.01"_s, u"1044"_s, u"Check"_s, u"100"_s, false,
         u"The Payment Amount ($100.01) must match the Payments Applied ($100.00)."_s, u"Invalid Payment Amount"_s},
        {"no reference", u"O'Hara Drapery"_s, u"100"_s, QString(), u"Check"_s, u"100"_s, false,
         u"Reference # is required."_s},
        {"no type", u"O'Hara Drapery"_s, u"100"_s, u"1044"_s, QString(), u"100"_s, false, u"Type is required."_s},
        {"nothing applied", u"O'Hara Drapery"_s, u"0"_s, u"1044"_s, u"Check"_s, QString(), false,
         u"An applied invoice is required."_s},
        {"no customer", QString(), u"0"_s, u"1044"_s, u"Check"_s, QString(), false,
         u"Customer and an applied invoice are required."_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Gives the invoice its full balance back after a saved case. It comes before the customer
        // is chosen, since that choice reads the list anew.
        db::exec(conn(), u"UPDATE Invoice SET Paid = 0"_s);
        messages.clear();
        // A refused case leaves its customer in the box, so the box is emptied to start every case
        // from no customer.
        f->cmbCustomer->chooseIndex(-1);
        // The case without a customer skips fill() and relies on the reference and type that the
        // refused case before it left in the window. Moved elsewhere in the list, it could be told
        // that more is missing.
        if (!k.customer.isEmpty())
            fill(f, k.customer, k.amount, k.reference, k.type);
        // Typing comes after fill(), once the invoice has a row in the grid.
        if (!k.applied.isEmpty())
            type(f, big, k.applied);
        const int before = count(u"ReceivePayment"_s);
        if (!k.saved)
            messages.answerOk(k.said);
        f->btnSave_Click();
        EXPECT_EQ(count(u"ReceivePayment"_s), before + (k.saved ? 1 : 0));
        if (k.saved) {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(paid(big), Money::fromWhole(k.applied.toInt()));
            db::Query r(conn(), u"SELECT PaymentMethod, Amount FROM ReceivePayment WHERE ID = ?"_s);
            r.exec({lastReceipt()});
            ASSERT_TRUE(r.next());
            EXPECT_EQ(r.text(u"PaymentMethod"_s), k.type);
            // The stored amount is compared with what the typed text converts to, and not with the
            // sum applied.
            EXPECT_EQ(r.money(u"Amount"_s), *format::toMoney(k.amount));
            EXPECT_EQ(f->cmbCustomer->currentIndex(), -1) << "emptied for the next receipt";
        } else {
            EXPECT_EQ(messages.last().text, k.said);
            EXPECT_EQ(messages.last().title, k.title);
            EXPECT_EQ(f->txtCheckNumber->text(), k.reference) << "the window keeps what was typed";
        }
    }
}

// The control the focus is in, as the window names it (a date picker's own
// box answers for the picker).
QString focusedControl()
{
    // Pending events are handled first, so a change of focus still on its way is counted.
    QApplication::processEvents();
    const QWidget* w = QApplication::focusWidget();
    // Climbs from an inner widget, one without a name or with one of Qt's own, to the nearest
    // named parent. Without any focus the answer is an empty name.
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s)))
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Tab goes as the clerk fills a receipt in: the customer, the amount, its
// type and its reference, then the memo and the date, so the amount typed
// after the customer lands in "Payment Amount"; and "Type" takes only a
// payment method of its list (a method stored before still shows as stored).
TEST_F(ReceivePaymentTest, TabGoesCustomerAmountTypeReferenceAndTypeTakesOnlyAMethodOfItsList)
{
    const int sixty = invoice(u"O'Hara Drapery"_s, 60);
    frmReceivePayment2* f = open();
    ASSERT_EQ(focusedControl(), u"cmbCustomer"_s);
    // The starting control is noted first, so five presses of Tab give six names.
    QStringList walked{focusedControl()};
    for (int i = 0; i < 5; ++i) {
        // Each press goes to whatever holds the focus at that moment, as it does from a real
        // keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusedControl();
    }
    EXPECT_EQ(walked, (QStringList{u"cmbCustomer"_s, u"txtPaymentAmount"_s, u"cmbPaymentMethod"_s,
                                   u"txtCheckNumber"_s, u"txtMemo"_s, u"dtDate"_s}));

    ASSERT_TRUE(f->cmbCustomer->choose(u"O'Hara Drapery"_s));
    f->cmbCustomer->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The keys go to the focused widget and not to a named box, so the 60 reaches the amount only
    // if Tab led there.
    typeKeys(QApplication::focusWidget(), u"60"_s);
    EXPECT_EQ(f->txtPaymentAmount->text(), u"60"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), u"cmbPaymentMethod"_s);
    // A reference typed one box too early: the box may stay empty or settle on a method of its
    // list, but must not take the text itself.
    typeKeys(QApplication::focusWidget(), u"CHK-5521"_s);
    const QString shown = f->cmbPaymentMethod->currentText();
    EXPECT_TRUE(shown.isEmpty() || masterdata::UsualPaymentMethods.contains(shown)) << shown.toStdString();
    EXPECT_EQ(f->cmbPaymentMethod->count(), masterdata::UsualPaymentMethods.size()) << "nothing typed became an entry";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeKeys(QApplication::focusWidget(), u"CHK-5521"_s);
    EXPECT_EQ(f->txtCheckNumber->text(), u"CHK-5521"_s);

    // The keys typed into "Type" may have left it empty, so a valid method is chosen before the
    // save.
    ASSERT_TRUE(f->cmbPaymentMethod->choose(u"Check"_s));
    tick(f, sixty, true);
    f->chkPrint->setChecked(false);
    f->btnSave_Click();
    const int id = lastReceipt();
    // The method is written straight into the table, because the window would not accept one
    // outside its list.
    db::exec(conn(), u"UPDATE ReceivePayment SET PaymentMethod = 'Wire' WHERE ID = ?"_s, {id});
    f->LoadPayment(QString::number(id));
    EXPECT_EQ(ui::chosenText(f->cmbPaymentMethod), u"Wire"_s);
    // Saving the reopened receipt must keep "Wire", although the list does not offer it.
    f->btnSave_Click();
    EXPECT_EQ(db::scalar(conn(), u"SELECT PaymentMethod FROM ReceivePayment WHERE ID = ?"_s, {id}).toString(),
              u"Wire"_s);
    EXPECT_EQ(f->cmbPaymentMethod->count(), masterdata::UsualPaymentMethods.size())
        << "the next receipt offers the list alone";
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReceivePaymentTest, ASavedReceiptPrintsItsInvoicesInGridOrderOnceStoredAndEmptiesTheWindow)
{
    const int first = invoice(u"O'Hara Drapery"_s, 60);
    const int second = invoice(u"O'Hara Drapery"_s, 70);
    const int third = invoice(u"O'Hara Drapery"_s, 50);
    const int untouched = invoice(u"O'Hara Drapery"_s, 40);
    FigureCheck figures(conn());
    frmReceivePayment2* f = open();
    // 150 is less than the 180 the three ticked invoices come to, so the last one ticked is paid
    // in part.
    fill(f, u"O'Hara Drapery"_s, u"150"_s);
    f->dtDate->setValue(QDate(2026, 3, 12));
    f->txtMemo->setText(u"March"_s);
    // Ticked in the order third, first, second, they take 50 and 60, and the 40 left goes to the
    // second invoice of 70. The printing below still follows the rows of the grid, not the order
    // of the ticks.
    tick(f, third, true);
    tick(f, first, true);
    tick(f, second, true);
    // "Save & New" pressed as the clerk presses it: the focus on the button.
    ui::press(f->btnSave);

    EXPECT_EQ(reportCalls, (QStringList{u"invoice %1 print x1"_s.arg(first), u"invoice %1 print x1"_s.arg(second),
                                        u"invoice %1 print x1"_s.arg(third)}));
    const int id = lastReceipt();
    EXPECT_EQ(workspace.status(), u"Receipt %1 saved: 150.00 applied to 3 invoices"_s.arg(id));
    // The applied amounts show the order of the ticks, the sorting by invoice does not.
    EXPECT_EQ(applications(id), (QStringList{u"%1:60"_s.arg(first), u"%1:40"_s.arg(second), u"%1:50"_s.arg(third)}));
    EXPECT_EQ(paid(first), Money::fromWhole(60));
    EXPECT_EQ(paid(second), Money::fromWhole(40));
    EXPECT_EQ(paid(third), Money::fromWhole(50));
    EXPECT_EQ(paid(untouched), Money());
    EXPECT_EQ(status(orderOf(first)), u"Paid"_s) << "each paid invoice's order recomputed";
    // 40 of 70 is paid, so this order does not reach "Paid" as the first one does.
    EXPECT_EQ(status(orderOf(second)), u"Partially Paid"_s);
    db::Query r(conn(), u"SELECT PaymentDate, Note, EnteredBy FROM ReceivePayment WHERE ID = ?"_s);
    r.exec({id});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.date(u"PaymentDate"_s), QDate(2026, 3, 12));
    EXPECT_EQ(r.text(u"Note"_s), u"March"_s);
    EXPECT_EQ(r.text(u"EnteredBy"_s), u"clerk"_s);

    // The window is ready for the next receipt; "Print Invoices" keeps its state.
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_EQ(f->vsfgInvoices->rows(), 1);
    EXPECT_EQ(f->txtPaymentAmount->text(), u"0"_s);
    EXPECT_EQ(f->txtCheckNumber->text(), QString());
    // The 12 March chosen above does not carry over; a new receipt starts at today.
    EXPECT_EQ(f->dtDate->value(), core::Clock::today());
    EXPECT_FALSE(f->receiptId());
    EXPECT_EQ(QApplication::focusWidget(), f->cmbCustomer) << "the next receipt starts in the customer";

    f->chkPrint->setChecked(false);
    // The second receipt is filled into the emptied window without reopening it, with printing
    // switched off.
    fill(f, u"O'Hara Drapery"_s, u"40"_s);
    tick(f, untouched, true);
    f->btnSave_Click();
    EXPECT_EQ(reportCalls.size(), 3) << "nothing printed unticked";
    EXPECT_FALSE(f->chkPrint->isChecked());
    // One invoice is worded in the singular.
    EXPECT_EQ(workspace.status(), u"Receipt %1 saved: 40.00 applied to 1 invoice"_s.arg(lastReceipt()));
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceivePaymentTest, AReopenedReceiptIsChangedOrDeletedByWhatIsStored)
{
    const int seven = invoice(u"O'Hara Drapery"_s, 150);
    const int nine = invoice(u"O'Hara Drapery"_s, 200);
    frmReceivePayment2* f = open();
    // Printing is off, since this test is about what is stored.
    f->chkPrint->setChecked(false);
    fill(f, u"O'Hara Drapery"_s, u"150"_s, u"CK-7"_s);
    tick(f, seven, true);
    f->btnSave_Click();
    const int id = lastReceipt();
    ASSERT_EQ(paid(seven), Money::fromWhole(150));

    // Nothing is held: Delete asks nothing; an empty ID loads nothing.
    f->btnDelete_Click();
    // With no receipt loaded, neither call may raise a question or take up a receipt.
    f->LoadPayment(QString());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(f->receiptId());

    // The fully paid invoice shows, ticked, above the customer's open one.
    f->LoadPayment(QString::number(id));
    EXPECT_EQ(f->receiptId(), id);
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"O'Hara Drapery"_s);
    // The invoice of 150 is paid in full and so no longer open; it is listed because the loaded
    // receipt pays it.
    EXPECT_EQ(listed(f), (QList<int>{seven, nine}));
    EXPECT_TRUE(f->vsfgInvoices->isChecked(1, Apply));
    // The amount due counts the receipt's own 150 as not yet paid: a balance of 0 plus 150.
    // Without that, keeping or lowering the amount would look like an overpayment.
    EXPECT_EQ(cellMoney(f, seven, AmountDue), Money::fromWhole(150));
    EXPECT_EQ(cellMoney(f, seven, PaymentsApplied), Money::fromWhole(150));
    EXPECT_EQ(f->txtCheckNumber->text(), u"CK-7"_s);
    EXPECT_EQ(f->cmbPaymentMethod->currentText(), u"Check"_s);
    EXPECT_EQ(f->txtPaymentAmount->amount(), Money::fromWhole(150));

    // 120 instead of 150: Paid falls by 30 and the receipt keeps its number.
    type(f, seven, u"120"_s);
    // The payment amount has to follow the applied amount, because a save with 150 against 120
    // would be refused.
    f->txtPaymentAmount->setText(u"120"_s);
    f->btnSave_Click();
    EXPECT_EQ(count(u"ReceivePayment"_s), 1);
    EXPECT_EQ(applications(id), QStringList{u"%1:120"_s.arg(seven)});
    EXPECT_EQ(paid(seven), Money::fromWhole(120));

    // Moved to the other invoice, then the screen edited and the receipt deleted:
    // what is stored is taken back.
    f->LoadPayment(QString::number(id));
    // Unticking frees the 120 and the next line puts the same sum on the other invoice, so the
    // payment still matches and just the application moves.
    tick(f, seven, false);
    type(f, nine, u"120"_s);
    f->btnSave_Click();
    EXPECT_EQ(paid(seven), Money());
    EXPECT_EQ(paid(nine), Money::fromWhole(120));
    f->LoadPayment(QString::number(id));
    // This edit is not saved. Were the 5 on the screen taken back in place of the stored 120, Paid
    // would end at 115 and not at zero.
    type(f, nine, u"5"_s);
    // First No, then Yes, on the same loaded receipt: a refusal must leave it in the window, ready
    // for the second press.
    messages.answerNo(u"Are you sure you want to permanently delete the selected payment?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(count(u"ReceivePayment"_s), 1) << "No deletes nothing";
    messages.answerYes(u"Are you sure you want to permanently delete the selected payment?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    EXPECT_EQ(count(u"Payments"_s), 0);
    EXPECT_EQ(paid(nine), Money());
    // With the payment gone the order falls back to the status it had from its shipment.
    EXPECT_EQ(status(orderOf(nine)), u"Fully Shipped"_s);
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
    EXPECT_FALSE(f->receiptId());
}

TEST_F(ReceivePaymentTest, AnotherCustomerChosenStartsANewReceipt)
{
    const int mine = invoice(u"O'Hara Drapery"_s, 100);
    const int theirs = invoice(u"Bolt & Co"_s, 80);
    // Stored by the rule directly, without the window, so there is a finished receipt to load.
    const int id = receivables::saveReceipt(conn(),
                                            {.Customer = u"O'Hara Drapery"_s,
                                             .PaymentDate = core::Clock::today(),
                                             .Amount = Money::fromWhole(100),
                                             .PaymentMethod = u"Check"_s,
                                             .ReferenceNumber = u"1"_s,
                                             .applications = {{.Invoice = mine, .Amount = Money::fromWhole(100)}}},
                                            {u"tester"_s, core::Clock::now()})
                       .receiptId;
    frmReceivePayment2* f = open();
    f->chkPrint->setChecked(false);
    f->LoadPayment(QString::number(id));
    // Choosing another customer lets go of the loaded receipt. If its number stayed, the next save
    // would overwrite the first customer's receipt with this one's payment.
    ASSERT_TRUE(f->cmbCustomer->choose(u"Bolt & Co"_s));
    EXPECT_FALSE(f->receiptId());
    EXPECT_EQ(listed(f), QList<int>{theirs}) << "none of the other customer's applications";
    fill(f, u"Bolt & Co"_s, u"80"_s);
    tick(f, theirs, true);
    f->btnSave_Click();
    EXPECT_EQ(applications(id), QStringList{u"%1:100"_s.arg(mine)}) << "the stored receipt is untouched";
    // The two receipts are the stored one and the new one for Bolt & Co.
    EXPECT_EQ(count(u"ReceivePayment"_s), 2);
    EXPECT_EQ(db::scalar(conn(), u"SELECT Customer FROM ReceivePayment WHERE ID = ?"_s, {lastReceipt()}).toString(),
              u"Bolt & Co"_s);
}

TEST_F(ReceivePaymentTest, SaveAndDeleteTestTheUserSignedInAtThatMoment)
{
    const int one = invoice(u"O'Hara Drapery"_s, 100);
    frmReceivePayment2* f = open();
    f->chkPrint->setChecked(false);
    fill(f, u"O'Hara Drapery"_s, u"100"_s);
    tick(f, one, true);
    // The user changes after the window was opened and filled in, so a permission tested on
    // opening would be out of date by now.
    signIn({}, u"stranger"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);

    // The refused save kept the input, so the clerk can save it without filling the window in
    // again.
    signIn(clerkPermissions());
    f->btnSave_Click();
    f->LoadPayment(QString::number(lastReceipt()));
    // The same change of user for Delete. The refusal comes before any question, as no Yes or No
    // is prepared here.
    signIn({}, u"stranger2"_s);
    messages.answerOk(u"You do not have permission to delete this record."_s);
    f->btnDelete_Click();
    EXPECT_EQ(count(u"ReceivePayment"_s), 1);
}

// Gives the window's tests a second connection that can change the receipt the window has open.
class ReceivePaymentOnTwoWorkstations : public OnTwoWorkstations<ReceivePaymentTest> {};

TEST_F(ReceivePaymentOnTwoWorkstations, AReceiptChangedElsewhereIsRefusedAndTheWindowKeepsItsInput)
{
    const int one = invoice(u"O'Hara Drapery"_s, 100);
    frmReceivePayment2* f = open();
    f->chkPrint->setChecked(false);
    fill(f, u"O'Hara Drapery"_s, u"60"_s);
    tick(f, one, true);
    f->btnSave_Click();
    const int id = lastReceipt();
    // Loading fixes the version the window will save over; the edits to 50 are made on top of it.
    f->LoadPayment(QString::number(id));
    type(f, one, u"50"_s);
    f->txtPaymentAmount->setText(u"50"_s);

    // The other workstation loads the same version and saves first, with 70, which makes the
    // window's version stale.
    const auto there = receivables::loadReceipt(otherWorkstation(), id);
    receivables::saveReceipt(otherWorkstation(), there->loadedRow(),
                             {.Customer = u"O'Hara Drapery"_s,
                              .PaymentDate = core::Clock::today(),
                              .Amount = Money::fromWhole(70),
                              .PaymentMethod = u"Cash"_s,
                              .ReferenceNumber = u"2"_s,
                              .applications = {{.Invoice = one, .Amount = Money::fromWhole(70)}}},
                             {u"boss"_s, core::Clock::now()});
    messages.answerOk(u"changed on another workstation"_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Record Changed"_s);
    // The other save stands at 70. The refused 50 left no trace in Paid or in the applications.
    EXPECT_EQ(paid(one), Money::fromWhole(70));
    EXPECT_EQ(applications(id), QStringList{u"%1:70"_s.arg(one)});
    // The window still holds the receipt and the 50 typed, so the clerk's input is not lost with
    // the refusal.
    EXPECT_EQ(f->receiptId(), id);
    EXPECT_EQ(f->txtPaymentAmount->text(), u"50"_s);
}

} // namespace
