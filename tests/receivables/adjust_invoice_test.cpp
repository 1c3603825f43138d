// The Adjust Invoice window: one receipt on one invoice as a payment, an
// adjustment or both, with the terms discount proposed; saved and deleted
// through the receipt rules.
#include "FigureCheck.h"
#include "ReceivablesFixture.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/rules/InvoiceAdjustment.h"
#include "receivables/rules/Receipt.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Balance x percent / 100 to the cent, halves away from zero, within the
// discount days counted from the invoice date.
TEST(TermsDiscount, IsProposedWithinTheDiscountDaysOnly)
{
    // An empty `discount` means that nothing is proposed, which is not the same as 0, a proposal
    // that rounds away to nothing.
    struct Case {
        const char* what;
        double balance;
        std::optional<int> days;
        std::optional<double> percent;
        int paidAfter; // days after the invoice date
        std::optional<double> discount;
    };
    // 500 x 2 / 100 gives 10. In the rounding cases 0.25 gives 0.005 and becomes 0.01, 0.2475
    // gives 0.00495 and becomes 0, and -0.25 gives -0.005 and becomes -0.01. A payment dated
    // before the invoice still gets its discount, so only the late end of the period is bounded.
    const std::vector<Case> cases = {
        {"on the last discount day", 500, 10, 2, 10, 10},
        {"the day after", 500, 10, 2, 11, std::nullopt},
        {"before the invoice date", 500, 10, 2, -3, 10},
        {"half a cent, away from zero", 0.25, 10, 2, 0, 0.01},
        {"just under half a cent", 0.2475, 10, 2, 0, 0},
        {"a credit balance", -0.25, 10, 2, 0, -0.01},
        {"no discount days", 500, std::nullopt, 2, 0, std::nullopt},
        {"no discount", 500, 10, std::nullopt, 0, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Nothing is applied yet, so the balance the percentage is taken of is the whole Total.
        InvoiceToAdjust i{.ID = 1,
                          .InvoiceDate = QDate(2026, 3, 1),
                          .Total = Money::fromDouble(k.balance),
                          .applied = Money(),
                          .TermDiscountDays = k.days,
                          .TermDiscount = k.percent ? std::optional(Money::fromDouble(*k.percent)) : std::nullopt};
        // With 10 discount days from March 1, a payment on March 11 is proposed a discount and one
        // on March 12 is not.
        const std::optional<Money> proposed = proposedDiscount(i, QDate(2026, 3, 1).addDays(k.paidAfter));
        // An assertion rather than an expectation, because the dereference below needs `proposed`
        // to hold a value whenever the case expects one.
        ASSERT_EQ(proposed.has_value(), k.discount.has_value());
        if (k.discount) {
            EXPECT_EQ(*proposed, Money::fromDouble(*k.discount));
        }
    }
}

class AdjustInvoiceTest : public ReceivablesTest {
protected:
    frmReceivePayment* open()
    {
        shell::chooseMenuItem(u"mnuAdjustInvoice"_s);
        return ui::Workspace::find<frmReceivePayment>();
    }
    // The shown texts in list order, so a comparison covers the sorting as well as the contents.
    static QStringList entries(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // Customer, invoice (by ID) and type chosen as the user chooses them.
    static void choose(frmReceivePayment* f, const QString& customer, int invoice, const QString& type = u"Check"_s)
    {
        // The customer comes first because the invoice list stays disabled and unfilled until one
        // is chosen. A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(f->cmbCustomer->choose(customer));
        // Chosen by key and not by text, since a paid invoice's entry carries " - Paid" after its
        // number.
        ASSERT_TRUE(f->cmbInvoice->chooseKey(invoice));
        // An empty type leaves the payment method untouched, which the required-field case relies
        // on.
        if (!type.isEmpty()) {
            ASSERT_TRUE(f->cmbPaymentMethod->choose(type));
        }
    }
    static void typeAmounts(frmReceivePayment* f, const QString& payment, const QString& adjustment)
    {
        // Setting the text does not move the focus, so the handlers that tidy the figure and work
        // out the new balance are called by hand, in the order a user would leave the two boxes.
        f->txtPaymentAmount->setText(payment);
        f->txtPaymentAmount_LostFocus();
        f->txtAdjustments->setText(adjustment);
        f->txtAdjustments_LostFocus();
    }
    // A stored adjustment receipt of `payment` and `adjustment` on the invoice.
    int stored(int invoice, double payment, double adjustment)
    {
        // Goes straight to the receipt rules, without the window. The receipt's own Amount is the
        // payment part alone; the adjustment is held only by the application, so 100 and 5 make a
        // receipt of 100 that settles 105.
        return saveReceipt(conn(),
                           {.Customer = u"O'Hara Drapery"_s,
                            .PaymentDate = QDate(2026, 3, 10),
                            .Amount = Money::fromDouble(payment),
                            .PaymentMethod = u"Check"_s,
                            .ReferenceNumber = u"CK-1"_s,
                            .Note = u"Adjustment"_s,
                            .applications = {{.Invoice = invoice,
                                              .Amount = Money::fromDouble(payment),
                                              .Adjustment = Money::fromDouble(adjustment)}}},
                           {u"boss"_s, core::Clock::now()})
            .receiptId;
    }
    QStringList rows(int receipt)
    {
        // Each application reads as "invoice:amount/adjustment", for example "7:100/5". The query
        // sets no order, which does not matter while a receipt here has a single application.
        db::Query q(conn(), u"SELECT Invoice, Amount, Adjustment FROM Payments WHERE ReceivePaymentID = ?"_s);
        q.exec({receipt});
        QStringList out;
        while (q.next())
            out << u"%1:%2/%3"_s.arg(q.toInt(u"Invoice"_s))
                       .arg(q.money(u"Amount"_s).toString(), q.money(u"Adjustment"_s).toString());
        return out;
    }
    // Takes the highest ID as the newest receipt, so it must be called before anything else adds
    // one.
    int lastReceipt() { return db::scalar(conn(), u"SELECT MAX(ID) FROM ReceivePayment"_s).toInt(); }

    void SetUp() override
    {
        // The base fixture goes first; the lines below build on it. Both must be done before a
        // test opens the window, whose lists depend on the payment types and the access date.
        ReceivablesTest::SetUp();
        db::exec(conn(), u"INSERT INTO PaymentType (PaymentType) VALUES ('Wire')"_s);
        AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
    }
};

TEST_F(AdjustInvoiceTest, TheInvoiceListIsTheCustomersSinceTheAccessDateWithThePaidOnesMarked)
{
    // Two days before the access date of January 1, so it must not be listed.
    const int old = invoice(u"O'Hara Drapery"_s, 50, {{u"InvoiceDate"_s, QDate(2025, 12, 30)}});
    const int paid = invoice(u"O'Hara Drapery"_s, 100);
    const int almost = invoice(u"O'Hara Drapery"_s, 100);
    const int unpaid = invoice(u"O'Hara Drapery"_s, 80);
    invoice(u"Bolt & Co"_s, 20);
    // 95 paid and 5 adjusted settle the 100, so an adjustment counts towards "Paid" just as a
    // payment does.
    addPayment(conn(), paid, Money::fromWhole(95), Money::fromWhole(5));
    // A tenth of a cent stays open. The mark must not come from a balance rounded to cents, which
    // would read 0.00.
    addPayment(conn(), almost, Money::fromDouble(99.999));
    frmReceivePayment* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), u"Adjust Invoice"_s);
    EXPECT_FALSE(f->cmbInvoice->isEnabled());
    EXPECT_FALSE(f->txtInvoiceBalance->isEnabled());
    EXPECT_EQ(f->txtPaymentAmount->text(), u"0"_s);
    // The usual methods a database starts with, and the one added.
    EXPECT_EQ(entries(f->cmbPaymentMethod), (QStringList{u"AmEx"_s, u"Cash"_s, u"Check"_s, u"Disc"_s, u"MC"_s,
                                                         u"Other"_s, u"Visa"_s, u"Wire"_s}));

    ASSERT_TRUE(f->cmbCustomer->choose(u"O'Hara Drapery"_s));
    EXPECT_TRUE(f->cmbInvoice->isEnabled());
    // Bolt & Co's invoice and the one before the access date are both absent, and the rest stand
    // in the order they were made.
    EXPECT_EQ(entries(f->cmbInvoice), (QStringList{u"%1 - Paid"_s.arg(paid), QString::number(almost),
                                                   QString::number(unpaid)}));
    EXPECT_EQ(f->cmbInvoice->key(0).toInt(), paid) << "the ID is the entry's key";
    (void)old;

    // A paid invoice can still be chosen: its balance is 0.
    ASSERT_TRUE(f->cmbInvoice->chooseKey(paid));
    EXPECT_EQ(f->txtInvoiceBalance->amount(), Money());
    ASSERT_TRUE(f->cmbInvoice->chooseKey(almost));
    // 100 less 99.999: the balance keeps the fraction of a cent instead of rounding it off.
    EXPECT_EQ(f->txtInvoiceBalance->amount(), Money::fromDouble(0.001));
}

TEST_F(AdjustInvoiceTest, TheProposalAndTheNewBalanceCountThousandsInFull)
{
    // Ten days from March 1 make March 11 the last day on which the 2 percent is proposed.
    const Columns terms{{u"InvoiceDate"_s, QDate(2026, 3, 1)}, {u"TermDiscountDays"_s, 10}, {u"TermDiscount"_s, 2}};
    const int five = invoice(u"O'Hara Drapery"_s, 500, terms);
    const int big = invoice(u"O'Hara Drapery"_s, 100000, terms);
    // It has a percentage but a null number of days, so there is no period in which a discount
    // could apply.
    const int plain = invoice(u"O'Hara Drapery"_s, 500, {{u"TermDiscountDays"_s, QVariant()}, {u"TermDiscount"_s, 2}});
    frmReceivePayment* f = open();
    // Set before the invoice is chosen, because choosing the invoice is what makes the proposal
    // from the date shown at that moment.
    f->dtDate->setValue(QDate(2026, 3, 11));
    choose(f, u"O'Hara Drapery"_s, five);
    EXPECT_EQ(f->txtAdjustments->text(), u"10.00"_s);
    // 500 less no payment and the proposed 10.
    EXPECT_EQ(f->txtNewBalance->text(), u"490.00"_s);

    choose(f, u"O'Hara Drapery"_s, big);
    // From here on the figures carry a thousands comma. If reading stopped at the comma, 2,000.00
    // would count as 2 and the new balance would be 99,998.00.
    EXPECT_EQ(f->txtAdjustments->text(), u"2,000.00"_s);
    EXPECT_EQ(f->txtNewBalance->text(), u"98,000.00"_s);
    // The proposed adjustment is typed back exactly as shown, comma included, so both boxes must
    // be read in full: 100,000 - 1,234.50 - 2,000 = 96,765.50.
    typeAmounts(f, u"1,234.50"_s, f->txtAdjustments->text());
    EXPECT_EQ(f->txtNewBalance->text(), u"96,765.50"_s);

    // A date changed afterwards does not propose again; the day after the
    // discount days proposes nothing, nor do terms without discount days.
    f->dtDate->setValue(QDate(2026, 3, 12));
    // The proposal made for March 11 stays, although March 12 is past the discount days.
    EXPECT_EQ(f->txtAdjustments->text(), u"2,000.00"_s);
    // Choosing an invoice again does propose again, now eleven days after the invoice date.
    choose(f, u"O'Hara Drapery"_s, five);
    EXPECT_EQ(f->txtAdjustments->text(), u"0"_s);
    choose(f, u"O'Hara Drapery"_s, plain);
    EXPECT_EQ(f->txtAdjustments->text(), u"0"_s);
    // The whole 500: neither the 1,234.50 nor the 2,000 entered for the earlier invoice carries
    // over.
    EXPECT_EQ(f->txtNewBalance->text(), u"500.00"_s);

    // Letters or nothing typed become "0", the new balance left as it was.
    typeAmounts(f, u"abc"_s, QString());
    EXPECT_EQ(f->txtPaymentAmount->text(), u"0"_s);
    EXPECT_EQ(f->txtAdjustments->text(), u"0"_s);
}

TEST_F(AdjustInvoiceTest, ASaveStoresOneApplicationAndMovesPaidByWhatChanged)
{
    const int first = invoice(u"O'Hara Drapery"_s, 200);
    const int second = invoice(u"O'Hara Drapery"_s, 300);
    // Created once the invoices exist and before the first save, so that the comparison at the end
    // spans all three saves.
    FigureCheck figures(conn());
    frmReceivePayment* f = open();

    // A new receipt.
    choose(f, u"O'Hara Drapery"_s, first);
    f->txtCheckNumber->setText(u"CK-9"_s);
    typeAmounts(f, u"100"_s, u"5"_s);
    f->btnSave_Click();
    // Read at once, because the addPayment call further down makes a receipt of its own with a
    // higher ID.
    const int id = lastReceipt();
    EXPECT_EQ(workspace.status(), u"Invoice %1 adjusted"_s.arg(first));
    EXPECT_EQ(rows(id), QStringList{u"%1:100/5"_s.arg(first)});
    // Payment and adjustment together, 100 + 5, while the receipt's own Amount below stays at 100.
    EXPECT_EQ(paid(first), Money::fromWhole(105));
    db::Query r(conn(), u"SELECT Note, Amount, ReferenceNumber FROM ReceivePayment WHERE ID = ?"_s);
    r.exec({id});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(u"Note"_s), u"Adjustment"_s);
    EXPECT_EQ(r.money(u"Amount"_s), Money::fromWhole(100)) << "the payment part only";
    EXPECT_EQ(r.text(u"ReferenceNumber"_s), u"CK-9"_s);
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1) << "cleared for the next receipt";
    EXPECT_FALSE(f->receiptId());

    // Reopened: its own application is left out of the balance, so the new
    // balance does not take it twice; saved with a smaller payment.
    addPayment(conn(), first, Money::fromWhole(30));
    f->LoadPayment(QString::number(id));
    EXPECT_EQ(f->receiptId(), id);
    EXPECT_EQ(f->cmbInvoice->chosenKey().toInt(), first);
    // 200 less the 30 of the other payment. The balance is worked out from the applications: had
    // this receipt's own 105 been counted too, it would show 65, and the new balance would fall to
    // -40.
    EXPECT_EQ(f->txtInvoiceBalance->amount(), Money::fromWhole(170));
    // 170 less the held receipt's 100 and 5.
    EXPECT_EQ(f->txtNewBalance->text(), u"65.00"_s);
    EXPECT_EQ(ui::chosenText(f->cmbPaymentMethod), u"Check"_s);
    EXPECT_EQ(f->txtCheckNumber->text(), u"CK-9"_s);
    // No LostFocus call follows, so the save has to read the box itself.
    f->txtPaymentAmount->setText(u"80"_s);
    f->btnSave_Click();
    EXPECT_EQ(rows(id), QStringList{u"%1:80/5"_s.arg(first)});
    // 105 moved by -20, the difference between 100/5 and 80/5. The 30 from addPayment does not
    // appear in this figure, which shows that a save shifts the stored amount and does not add up
    // the payments again.
    EXPECT_EQ(paid(first), Money::fromWhole(85));

    // Another invoice chosen while held: taken back from the first, added to the second.
    f->LoadPayment(QString::number(id));
    // Choosing a different invoice must not let go of the held receipt, or the save would store a
    // second one.
    ASSERT_TRUE(f->cmbInvoice->chooseKey(second));
    EXPECT_EQ(f->receiptId(), id);
    ASSERT_TRUE(f->cmbPaymentMethod->choose(u"Wire"_s));
    typeAmounts(f, u"50"_s, u"0"_s);
    f->btnSave_Click();
    // The old application is replaced, not joined by another: one row, now on the second invoice.
    EXPECT_EQ(rows(id), QStringList{u"%1:50/0"_s.arg(second)});
    // All 85 is taken back, the adjustment of 5 included, although the new application has no
    // adjustment.
    EXPECT_EQ(paid(first), Money());
    EXPECT_EQ(paid(second), Money::fromWhole(50));
    EXPECT_EQ(count(u"ReceivePayment"_s), 2) << "the receipt and the one addPayment made";
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(AdjustInvoiceTest, TheSaveChecksInOrder)
{
    const int one = invoice(u"O'Hara Drapery"_s, 200);
    frmReceivePayment* f = open();
    struct Case {
        const char* what;
        QString type, payment, adjustment;
        QString message, title; // empty: saved
    };
    // "no type" stands first, while the window has had no type chosen yet. The last two cases show
    // that the amount check goes by the text: "0" in both boxes is refused, but "0.00" is the same
    // value and gets through.
    const std::vector<Case> cases = {
        // Only what is missing is named.
        {"no type", QString(), u"10"_s, u"0"_s, u"Type is required."_s, u"Required Fields"_s},
        {"both \"0\"", u"Check"_s, u"0"_s, u"0"_s, u"You must enter a payment or adjustment amount."_s,
         u"Invalid Payment/Adjustment Amount"_s},
        {"\"0.00\" passes and stores a zero receipt", u"Check"_s, u"0.00"_s, u"0"_s, QString(), QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Emptied for each case so that last() below can only be a box of this case.
        messages.clear();
        choose(f, u"O'Hara Drapery"_s, one, k.type);
        // Filled in after the invoice, whose choice writes its own proposal into the adjustment
        // box. The LostFocus handlers are left out so the save meets the texts as given.
        f->txtPaymentAmount->setText(k.payment);
        f->txtAdjustments->setText(k.adjustment);
        const int before = count(u"ReceivePayment"_s);
        if (!k.message.isEmpty())
            messages.answerOk(k.message);
        // Any answer has to be queued before this call, because the box is shown and answered
        // while the handler runs.
        f->btnSave_Click();
        if (k.message.isEmpty()) {
            EXPECT_EQ(count(u"ReceivePayment"_s), before + 1);
            EXPECT_EQ(rows(lastReceipt()), QStringList{u"%1:0/0"_s.arg(one)});
        } else {
            EXPECT_EQ(messages.last().title, k.title);
            EXPECT_EQ(count(u"ReceivePayment"_s), before);
        }
    }
    // A customer without invoices since the access date: an empty list, enabled.
    ASSERT_TRUE(f->cmbCustomer->choose(u"Bolt & Co"_s));
    EXPECT_EQ(f->cmbInvoice->count(), 0);
    EXPECT_TRUE(f->cmbInvoice->isEnabled());
    messages.answerOk(u"Invoice and Type are required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Invoice and Type are required."_s);
    // Index -1 means no customer is chosen, which adds the third name to the message.
    f->cmbCustomer->chooseIndex(-1);
    messages.answerOk(u"Customer, Invoice and Type are required."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().text, u"Customer, Invoice and Type are required."_s);

    // The user signed in now is tested.
    choose(f, u"O'Hara Drapery"_s, one);
    f->txtPaymentAmount->setText(u"5"_s);
    // The user changes while the window is open and every field is filled, so neither a right
    // checked at opening nor a missing entry can explain the result.
    signIn({}, u"stranger"_s);
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
}

TEST_F(AdjustInvoiceTest, DeleteLowersWhatIsStoredAndRecomputesTheOrder)
{
    const int one = invoice(u"O'Hara Drapery"_s, 105);
    const int id = stored(one, 100, 5);
    // The 100 and the adjustment of 5 together cover the 105, which is what makes the order paid.
    ASSERT_EQ(status(orderOf(one)), u"Paid"_s);
    frmReceivePayment* f = open();
    f->btnDelete_Click();
    EXPECT_TRUE(messages.shown().empty()) << "nothing held: not even the question";

    f->LoadPayment(QString::number(id));
    // Typed but not saved. The delete must take back the stored 105; going by the boxes it would
    // take 2 and leave 103.
    typeAmounts(f, u"1"_s, u"1"_s);
    messages.answerYes(u"Are you sure you want to permanently delete the selected payment?"_s);
    f->btnDelete_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(count(u"Payments"_s), 0);
    EXPECT_EQ(paid(one), Money());
    // With nothing applied any more, the order falls back to its shipping status.
    EXPECT_EQ(status(orderOf(one)), u"Fully Shipped"_s);
    EXPECT_FALSE(f->receiptId());
    EXPECT_EQ(f->cmbCustomer->currentIndex(), -1);
}

TEST_F(AdjustInvoiceTest, AHeldReceiptMissingFromTheListsIsListedForIt)
{
    // Dated before the access date, so the invoice list does not offer it.
    const int old = invoice(u"O'Hara Drapery"_s, 50, {{u"InvoiceDate"_s, QDate(2025, 11, 2)}});
    const int id = stored(old, 20, 0);
    // "Barter" is written directly into both tables and is not added to PaymentType, so the method
    // list lacks it too.
    db::exec(conn(), u"UPDATE ReceivePayment SET PaymentMethod = 'Barter' WHERE ID = ?"_s, {id});
    db::exec(conn(), u"UPDATE Payments SET Method = 'Barter' WHERE ReceivePaymentID = ?"_s, {id});
    frmReceivePayment* f = open();
    // Renamed since: the applications hold the new name, the receipt the old one.
    db::exec(conn(), u"UPDATE Customer SET Name = 'O''Hara Interiors' WHERE Name = 'O''Hara Drapery'"_s);
    db::exec(conn(), u"UPDATE Payments SET Customer = 'O''Hara Interiors'"_s);
    f->LoadPayment(QString::number(id));
    // The name held by the applications wins over the one still stored on the receipt.
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), u"O'Hara Interiors"_s);
    EXPECT_EQ(f->cmbInvoice->chosenKey().toInt(), old);
    EXPECT_EQ(ui::chosenText(f->cmbPaymentMethod), u"Barter"_s);
    EXPECT_EQ(f->txtPaymentAmount->amount(), Money::fromWhole(20));

    f->txtPaymentAmount->setText(u"25"_s);
    f->btnSave_Click();
    EXPECT_EQ(rows(id), QStringList{u"%1:25/0"_s.arg(old)});
    // 20 moved by the 5 that was added.
    EXPECT_EQ(paid(old), Money::fromWhole(25));
    // The save also writes the current name onto the receipt, so the two tables agree again.
    EXPECT_EQ(db::scalar(conn(), u"SELECT Customer FROM ReceivePayment WHERE ID = ?"_s, {id}).toString(),
              u"O'Hara Interiors"_s);
}

} // namespace
