// Receipts no business makes: an amount or application beyond a charge's
// limit, typed into Receive Payment or handed to the receipt's rules, and an
// application that would bring an invoice's paid amount below min(0, its
// total). Each is refused and nothing is stored.
#include "FigureCheck.h"
#include "ReceivablesFixture.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmReceivePayment2.h"
#include "receivables/rules/Receipt.h"
#include "shell/MenuCommands.h"
#include "Refusals.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;
using namespace receivables::receiptcol;

namespace {

// The window's limit for a typed amount starts at 0. The rules below take amounts down to
// -10,000,000, so a negative receipt can be stored only by calling them directly.
const QString AmountRefusal = u"Payment Amount must be a number from 0 to 10,000,000."_s;
const QString AppliedRefusal = u"Payments Applied must be a number from -10,000,000 to 10,000,000."_s;

class ReceiptLimits : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // The floor is min(0, total): 0 for this sale of 100, and -50 for the credit invoice made
        // next.
        sale = invoice(u"Bolt & Co"_s, 100);
        credit = invoice(u"Bolt & Co"_s, -50);
    }
    frmReceivePayment2* open()
    {
        shell::chooseMenuItem(u"ReceivePayment"_s);
        frmReceivePayment2* f = ui::Workspace::find<frmReceivePayment2>();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f->cmbCustomer->choose(u"Bolt & Co"_s));
        EXPECT_TRUE(f->cmbPaymentMethod->choose(u"Check"_s));
        f->txtCheckNumber->setText(u"1044"_s);
        return f;
    }
    static QModelIndex appliedCell(frmReceivePayment2* f, int invoice)
    {
        // The grid counts its header as row 0 but the model behind the view does not, hence row -
        // 1. An invoice that is not listed gives an invalid index.
        for (int row = 1; row < f->vsfgInvoices->rows(); ++row)
            if (f->vsfgInvoices->value(row, Invoice).integer() == invoice)
                return f->vsfgInvoices->view()->model()->index(row - 1, PaymentsApplied);
        return {};
    }
    static bool type(frmReceivePayment2* f, int invoice, const QString& text)
    {
        // Writes through the model's edit role; the result is false when the entry is refused.
        return f->vsfgInvoices->view()->model()->setData(appliedCell(f, invoice), text, Qt::EditRole);
    }
    static Receipt receipt(QList<PaymentApplication> applications, const Money& amount)
    {
        return {.Customer = u"Bolt & Co"_s,
                .PaymentDate = QDate(2026, 3, 15),
                .Amount = amount,
                .PaymentMethod = u"Check"_s,
                .ReferenceNumber = u"1044"_s,
                .applications = std::move(applications)};
    }
    static QString below(int invoice, const char* floor)
    {
        // `floor` is text and must match the message's format, for example "-50.00".
        return u"The payments applied to invoice %1 would bring what was paid on it below %2."_s.arg(invoice).arg(
            QLatin1String(floor));
    }

    int sale = 0;
    int credit = 0;
};

TEST_F(ReceiptLimits, TheWindowRefusesABadAmountAndAnApplicationBelowWhatAnInvoiceOwes)
{
    FigureCheck figures(conn());
    frmReceivePayment2* f = open();
    // One figure far too large, one negative and one a single cent past the limit.
    for (const QString& typed : {u"1e308"_s, u"-50"_s, u"10000000.01"_s}) {
        SCOPED_TRACE(typed.toStdString());
        f->txtPaymentAmount->setText(typed);
        messages.answerOk(AmountRefusal);
        // False means that the focus may not leave the box. The bad text stays there to be
        // corrected.
        EXPECT_FALSE(ui::FocusChecks::leave(f->txtPaymentAmount));
        EXPECT_EQ(f->txtPaymentAmount->text(), typed);
        // A good application of 100, so the amount alone can be what stops the save.
        ASSERT_TRUE(type(f, sale, u"100"_s));
        messages.answerOk(AmountRefusal);
        f->btnSave_Click();
        EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    }
    messages.answerOk(AppliedRefusal);
    EXPECT_FALSE(type(f, sale, u"99999999999"_s));
    // The refused entry leaves the 100 typed before. The + 1 turns the model's row back into the
    // grid's.
    EXPECT_EQ(f->vsfgInvoices->value(appliedCell(f, sale).row() + 1, PaymentsApplied).money(), Money::fromWhole(100));

    // The credit invoice owes 50 less than nothing: 60 applied against it is too much.
    f->txtPaymentAmount->setText(u"40"_s);
    ASSERT_TRUE(type(f, credit, u"-60"_s));
    messages.answerOk(below(credit, "-50.00"));
    f->btnSave_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Entry"_s);
    EXPECT_EQ(count(u"ReceivePayment"_s), 0);
    // The application to the sale was valid in itself, but it is not stored either: a refusal
    // drops the whole receipt.
    EXPECT_EQ(paid(sale), Money());
    EXPECT_EQ(paid(credit), Money());

    // 50 equals 100 - 50, which brings the credit invoice exactly to its floor of -50.
    f->txtPaymentAmount->setText(u"50"_s);
    ASSERT_TRUE(type(f, credit, u"-50"_s));
    f->btnSave_Click();
    EXPECT_EQ(paid(sale), Money::fromWhole(100));
    EXPECT_EQ(paid(credit), -Money::fromWhole(50));
    // Each queued answer was used, so no expected refusal failed to appear.
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

TEST_F(ReceiptLimits, TheRulesRefuseEachBadFigureAndAPaidAmountBelowTheInvoicesFloor)
{
    FigureCheck figures(conn());
    const Money beyond = Money::fromWhole(99999999999);
    const struct {
        const char* what;
        Receipt r;
        QString refusal;
    } cases[] = {
        {"amount", receipt({{sale, Money::fromWhole(100)}}, beyond),
         u"Payment Amount must be a number from -10,000,000 to 10,000,000."_s},
        {"application", receipt({{sale, beyond}}, Money::fromWhole(100)), AppliedRefusal},
        {"adjustment", receipt({{sale, Money(), -beyond}}, Money()),
         u"Adjustments must be a number from -10,000,000 to 10,000,000."_s},
        {"taken below nothing", receipt({{sale, -Money::fromWhole(10)}}, -Money::fromWhole(10)), below(sale, "0.00")},
        {"a credit taken below its total", receipt({{credit, -Money::fromWhole(51)}}, -Money::fromWhole(51)),
         below(credit, "-50.00")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.refusal, refusalOf([&] {
            saveReceipt(conn(), k.r, {u"clerk"_s, QDateTime(QDate(2026, 3, 15), {})});
        }));
        // Checked after each case, since something stored by one would carry into the next.
        EXPECT_EQ(count(u"ReceivePayment"_s), 0);
        EXPECT_EQ(paid(sale), Money());
        EXPECT_EQ(paid(credit), Money());
    }
    // Down to the floor is allowed.
    saveReceipt(conn(), receipt({{credit, -Money::fromWhole(50)}}, -Money::fromWhole(50)),
                {u"clerk"_s, QDateTime(QDate(2026, 3, 15), {})});
    EXPECT_EQ(paid(credit), -Money::fromWhole(50));
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
