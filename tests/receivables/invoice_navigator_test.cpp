// The invoice navigator: its search bounded by the access date, the
// payments of the selected invoice, and what it does with them.
#include "ReceivablesFixture.h"
#include "ledger/OrderStatus.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Workspace.h"
#include "receivables/frmInvoiceNavigator.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/frmReceivePayment2.h"
#include "receivables/rules/Receipt.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace receivables;
using namespace Qt::StringLiterals;
using shell::AppState;

namespace {

// Four invoices set around the access date of January 1, 2026: `old` the day before it, `ohara`
// exactly on it, `bolt` and `latest` after it. Only `ohara` is marked printed. The expected lists
// in the tests depend on these dates and on the order in which the invoices are made.
class InvoiceNavigatorTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        AppState.CurrentUserAccessDate = QDate(2026, 1, 1);
        old = invoice(u"O'Hara Drapery"_s, 10, {{u"InvoiceDate"_s, QDate(2025, 12, 31)}});
        ohara = invoice(u"O'Hara Drapery"_s, 100, {{u"InvoiceDate"_s, QDate(2026, 1, 1)}, {u"Printed"_s, 1}});
        bolt = invoice(u"Bolt & Co"_s, 70, {{u"InvoiceDate"_s, QDate(2026, 2, 10)}});
        latest = invoice(u"O'Hara Drapery"_s, 30, {{u"InvoiceDate"_s, QDate(2026, 3, 15)}});
    }

    frmInvoiceNavigator* open()
    {
        shell::chooseMenuItem(u"InvoiceNavigator"_s);
        return ui::Workspace::find<frmInvoiceNavigator>();
    }
    static QList<int> found(frmInvoiceNavigator* f)
    {
        // Row 0 is the header, so reading starts at 1. Before a search the grid has no rows at all
        // and the result is empty.
        QList<int> out;
        for (int row = 1; row < f->vsfgInvoices->rows(); ++row)
            out << int(f->vsfgInvoices->value(row, invoicenavcol::ID).integer().value_or(0));
        return out;
    }
    // found() leaves out the header, hence the + 1. An invoice that is not listed gives index -1
    // and so row 0, the header, without any failure; callers should be sure that it was found.
    static int rowOf(frmInvoiceNavigator* f, int invoice) { return int(found(f).indexOf(invoice)) + 1; }
    static void select(frmInvoiceNavigator* f, int invoice)
    {
        // Moving the current cell is what makes the window read that invoice's payments.
        f->vsfgInvoices->setCurrentCell(rowOf(f, invoice), 0);
    }
    int receipt(const QList<PaymentApplication>& applications, const QString& customer = u"O'Hara Drapery"_s)
    {
        // The receipt's Amount is the sum of the applied amounts. Adjustments are left out, so 10
        // with an adjustment of -5 still makes a receipt of 10.
        Money amount;
        for (const PaymentApplication& a : applications)
            amount += a.Amount;
        return saveReceipt(conn(),
                           {.Customer = customer,
                            .PaymentDate = QDate(2026, 3, 2),
                            .Amount = amount,
                            .PaymentMethod = u"Check"_s,
                            .ReferenceNumber = u"CK-9"_s,
                            .applications = applications},
                           {u"boss"_s, core::Clock::now()})
            .receiptId;
    }

    int old = 0;
    int ohara = 0;
    int bolt = 0;
    int latest = 0;
};

TEST_F(InvoiceNavigatorTest, FindListsNothingBeforeTheAccessDate)
{
    frmInvoiceNavigator* f = open();
    ASSERT_NE(f, nullptr);
    // Before the first search not even the header is there; a search that finds nothing leaves the
    // header, giving 1 row.
    EXPECT_EQ(f->vsfgInvoices->rows(), 0);
    // With no customer chosen, the numbers of both customers are offered; only `old` is missing.
    EXPECT_EQ(f->cmbInvoice->count(), 3) << "the numbers since the access date";
    EXPECT_EQ(f->cmbInvoice->itemText(0), QString::number(latest)) << "newest first";
    EXPECT_EQ(f->dtStartDate->value(), core::Clock::today());

    // `filter` sets up the open window through the captured `f`; the loop clears first and
    // searches afterwards.
    struct Case {
        const char* what;
        std::function<void()> filter;
        QList<int> invoices;
    };
    // Bolt & Co sorts before O'Hara Drapery. In the second case the start of June 1, 2025 is moved
    // up to January 1, 2026: `old`, one day earlier, stays out, `ohara` on that day is in, and
    // `bolt` on the end date is in too, so both ends are inclusive.
    const std::vector<Case> cases = {
        {"no filter: by customer, then number", [] {}, {bolt, ohara, latest}},
        {"a start before the access date starts at it",
         [&] {
             f->chkDate->setChecked(true);
             f->dtStartDate->setValue(QDate(2025, 6, 1));
             f->dtEndDate->setValue(QDate(2026, 2, 10));
         },
         {bolt, ohara}},
        {"a start after the end", [&] {
             f->chkDate->setChecked(true);
             f->dtStartDate->setValue(QDate(2026, 3, 1));
             f->dtEndDate->setValue(QDate(2026, 2, 1));
         },
         {}},
        {"the customer", [&] { f->cmbCustomer->choose(u"O'Hara Drapery"_s); }, {ohara, latest}},
        {"another customer's invoice", [&] {
             f->cmbCustomer->choose(u"Bolt & Co"_s);
             f->cmbInvoice->choose(QString::number(latest));
         },
         {}},
        {"not printed", [&] { f->chkInvoice->setChecked(true); }, {bolt, latest}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Taken off separately from Clear, so that the filter of one case cannot narrow the next.
        f->chkInvoice->setChecked(false);
        f->btnClear_Click();
        // Clear empties the list back to no rows, so the rows counted below come from this search.
        EXPECT_EQ(f->vsfgInvoices->rows(), 0);
        k.filter();
        f->btnFind_Click();
        EXPECT_EQ(f->vsfgInvoices->rows(), 1 + k.invoices.size()) << "the header, then the rows";
        EXPECT_EQ(found(f), k.invoices);
        // With only the header left no row is current, which the grid reports as -1.
        EXPECT_EQ(f->vsfgInvoices->row(), k.invoices.isEmpty() ? -1 : 1) << "the first invoice found is current";
    }
    // The last case leaves the box ticked, and that would hide `ohara`, the printed invoice looked
    // at below.
    f->chkInvoice->setChecked(false);
    f->btnClear_Click();
    f->btnFind_Click();
    const int row = rowOf(f, ohara);
    // shownText gives the formatted cell, so these lines check the date, money and yes/no formats
    // and not the stored values.
    EXPECT_EQ(f->vsfgInvoices->shownText(row, invoicenavcol::InvoiceDate), u"1/1/2026"_s);
    EXPECT_EQ(f->vsfgInvoices->shownText(row, invoicenavcol::Total), u"$100.00"_s);
    EXPECT_EQ(f->vsfgInvoices->shownText(row, invoicenavcol::Printed), u"Yes"_s);
}

TEST_F(InvoiceNavigatorTest, SelectingAnInvoiceListsItsPayments)
{
    // One receipt of 90 split over two invoices; the grid must show only the 60 that belongs to
    // `ohara`.
    const int r = receipt({{.Invoice = ohara, .Amount = Money::fromWhole(60)}, {.Invoice = latest, .Amount = Money::fromWhole(30)}});
    // A null ReceivePaymentID marks a payment taken without a receipt. Its date, a day after the
    // receipt's, puts it in the second row.
    addPayment(conn(), ohara, Money::fromWhole(15), {}, QDate(2026, 3, 3), {{u"ReceivePaymentID"_s, QVariant()}});
    frmInvoiceNavigator* f = open();
    f->btnFind_Click();
    select(f, ohara);
    EXPECT_EQ(f->fraPayments->title(), u"Invoice %1 Payments"_s.arg(ohara));
    // The header and two payments. An assertion, because the lines below read rows 1 and 2.
    ASSERT_EQ(f->vsfgPayments->rows(), 3);
    // The PaymentID column holds the ID of the receipt, not of the single application; the double
    // click and the delete work from it.
    EXPECT_EQ(f->vsfgPayments->value(1, paymentcol::PaymentID).integer(), r);
    EXPECT_EQ(f->vsfgPayments->shownText(1, paymentcol::Date), u"3/2/2026"_s);
    EXPECT_EQ(f->vsfgPayments->shownText(1, paymentcol::PmtAmount), u"$60.00"_s);
    EXPECT_EQ(f->vsfgPayments->text(1, paymentcol::CheckNo), u"CK-9"_s);
    EXPECT_EQ(f->vsfgPayments->text(1, paymentcol::EnteredBy), u"boss"_s);
    EXPECT_EQ(f->vsfgPayments->text(2, paymentcol::PaymentID), QString()) << "a direct sale's has no receipt";

    // An invoice without payments: the header alone.
    select(f, bolt);
    EXPECT_EQ(f->fraPayments->title(), u"Invoice %1 Payments"_s.arg(bolt));
    EXPECT_EQ(f->vsfgPayments->rows(), 1);
}

TEST_F(InvoiceNavigatorTest, ADoubleClickOpensTheReceiptInTheWindowThatFitsIt)
{
    // The order of creation matters: the payments are listed as row 1 the plain receipt, row 2 the
    // adjusted one and row 3 the payment without a receipt, and the test picks them by row number.
    const int plain = receipt({{.Invoice = ohara, .Amount = Money::fromWhole(60)}});
    // A negative adjustment, so that a test for "greater than zero" would send it to the wrong
    // window.
    const int adjusted =
        receipt({{.Invoice = ohara, .Amount = Money::fromWhole(10), .Adjustment = Money::fromWhole(-5)}});
    addPayment(conn(), ohara, Money::fromWhole(15), {}, {}, {{u"ReceivePaymentID"_s, QVariant()}});
    frmInvoiceNavigator* f = open();
    f->btnFind_Click();
    select(f, ohara);

    // A payment without a receipt opens nothing.
    f->vsfgPayments->setCurrentCell(3, 0);
    f->vsfgPayments_DblClick();
    EXPECT_EQ(ui::Workspace::find<frmReceivePayment2>(), nullptr);

    // An adjustment, even a negative one: the Adjust Invoice window, given the receipt.
    f->vsfgPayments->setCurrentCell(2, 0);
    f->vsfgPayments_DblClick();
    auto* adjusting = ui::Workspace::find<frmReceivePayment>();
    ASSERT_NE(adjusting, nullptr);
    EXPECT_EQ(adjusting->receiptId(), adjusted);
    // One double click opens one window; the other must not come up beside it.
    EXPECT_EQ(ui::Workspace::find<frmReceivePayment2>(), nullptr);

    // Nothing adjusted: the Receive Payment window, given the receipt.
    f->vsfgPayments->setCurrentCell(1, 0);
    f->vsfgPayments_DblClick();
    auto* receiving = ui::Workspace::find<frmReceivePayment2>();
    ASSERT_NE(receiving, nullptr);
    EXPECT_EQ(receiving->receiptId(), plain);

    // The window's permission is tested, as its menu item tests it.
    receiving->unload();
    // The user keeps the right to the navigator alone. Row 1 is still current, so the next double
    // click heads for the Receive Payment window.
    signIn({QString::fromLatin1(perm::InvoiceNavigator)});
    messages.answerOk(u"You do not have permission to view this screen."_s);
    // The handler is called directly, so the exception that ends it reaches the test.
    EXPECT_THROW(f->vsfgPayments_DblClick(), ui::Refused) << "the handler stops at the refusal";
    EXPECT_EQ(ui::Workspace::find<frmReceivePayment2>(), nullptr);
    adjusting->unload();
    // The same refusal for the adjusted receipt, whose window is the other one.
    f->vsfgPayments->setCurrentCell(2, 0);
    messages.answerOk(u"You do not have permission to view this screen."_s);
    EXPECT_THROW(f->vsfgPayments_DblClick(), ui::Refused);
    EXPECT_EQ(ui::Workspace::find<frmReceivePayment>(), nullptr);
}

TEST_F(InvoiceNavigatorTest, PrintAndDeleteTestTheirPermissionBeforeTheSelection)
{
    frmInvoiceNavigator* f = open();
    // No search has run, so nothing is selected either. The permission message must still come
    // first, ahead of any complaint about the selection.
    signIn({QString::fromLatin1(perm::InvoiceNavigator)});
    messages.answerOk(u"You do not have permission to run this report."_s);
    f->btnPrintInvoice_Click();
    messages.answerOk(u"You do not have permission to save this record."_s);
    f->btnDeletePayment_Click();
    for (const ui::ShownBox& box : messages.shown())
        EXPECT_EQ(box.title, u"Invalid Permission"_s);

    // With the rights restored, the same two clicks get as far as the missing selection.
    signIn(clerkPermissions());
    messages.answerOk(u"You must select an Invoice."_s);
    f->btnPrintInvoice_Click();
    EXPECT_EQ(messages.last().title, u"Invalid Selection"_s);
    messages.answerOk(u"No payment selected."_s);
    f->btnDeletePayment_Click();
    EXPECT_EQ(messages.last().title, u"No Payment Selected"_s);

    f->btnFind_Click();
    select(f, latest);
    f->btnPrintInvoice_Click();
    f->btnPreviewInvoice_Click();
    // The calls are compared in order, so each button must have asked for its own kind of output,
    // once and for the selected invoice.
    EXPECT_EQ(reportCalls, (QStringList{u"invoice %1 print x1"_s.arg(latest), u"invoice %1 preview x1"_s.arg(latest)}))
        << "Print sends the invoice to the printer, Preview shows it";
}

TEST_F(InvoiceNavigatorTest, DeletePaymentDeletesTheWholeReceiptOfTheRow)
{
    ledger::UpdateOrderStatusByOrder(conn(), orderOf(ohara));
    // A receipt of 120 over two invoices. Deleting it from the row of `ohara` must also take the
    // 20 off `latest`.
    const int r = receipt({{.Invoice = ohara, .Amount = Money::fromWhole(100)}, {.Invoice = latest, .Amount = Money::fromWhole(20)}});
    const int kept = receipt({{.Invoice = latest, .Amount = Money::fromWhole(5)}});
    // Listed after the receipt, so it is row 2 below.
    addPayment(conn(), ohara, Money::fromWhole(15), {}, {}, {{u"ReceivePaymentID"_s, QVariant()}});
    ASSERT_EQ(status(orderOf(ohara)), u"Paid"_s);
    frmInvoiceNavigator* f = open();
    f->btnFind_Click();
    select(f, ohara);
    // Reads the Paid cell from the grid, not the database, to show that the list itself was
    // refreshed. The row is looked up on each call because a refresh may move it. An empty cell
    // counts as zero.
    const auto shownPaid = [f](int invoice) {
        return f->vsfgInvoices->value(rowOf(f, invoice), invoicenavcol::Paid).money().value_or(Money());
    };
    // The direct payment of 15 is not part of this figure.
    ASSERT_EQ(shownPaid(ohara), Money::fromWhole(100));
    // 20 from the shared receipt and 5 from the other one.
    ASSERT_EQ(shownPaid(latest), Money::fromWhole(25));

    // The direct sale's payment has no receipt: the button says so.
    f->vsfgPayments->setCurrentCell(2, 0);
    messages.answerOk(u"direct sale"_s);
    f->btnDeletePayment_Click();
    // Four rows: two applications of the shared receipt, one of the kept receipt and the direct
    // payment.
    EXPECT_EQ(count(u"Payments"_s), 4);

    f->vsfgPayments->setCurrentCell(1, 0);
    // Answering No must leave all four in place before the same question is answered with Yes.
    messages.answerNo(u"Are you sure you want to delete payment ID %1?"_s.arg(r));
    f->btnDeletePayment_Click();
    EXPECT_EQ(count(u"Payments"_s), 4);
    messages.answerYes(u"Are you sure you want to delete payment ID %1?"_s.arg(r));
    f->btnDeletePayment_Click();
    EXPECT_EQ(messages.last().title, u"Delete Confirmation"_s);
    EXPECT_EQ(applications(r), QStringList());
    EXPECT_FALSE(loadReceipt(conn(), r));
    EXPECT_EQ(paid(ohara), Money());
    // 25 less the 20 of the deleted receipt; the kept receipt's 5 remains.
    EXPECT_EQ(paid(latest), Money::fromWhole(5));
    EXPECT_EQ(applications(kept), QStringList{u"%1:5"_s.arg(latest)});
    EXPECT_EQ(status(orderOf(ohara)), u"Partially Paid"_s) << "the direct sale's payment is left";

    // The list follows the deletion where the clerk stands: the invoice's
    // row and its payments are read again.
    EXPECT_EQ(f->vsfgInvoices->row(), rowOf(f, ohara));
    EXPECT_EQ(shownPaid(ohara), Money());
    // This row is not the current one, yet it has to change as well, since the deleted receipt
    // covered both invoices.
    EXPECT_EQ(shownPaid(latest), Money::fromWhole(5));
    ASSERT_EQ(f->vsfgPayments->rows(), 2) << "the direct sale's payment alone";
    EXPECT_EQ(f->vsfgPayments->text(1, paymentcol::PaymentID), QString());

    // A receipt another workstation deleted, not yet seen here: deleting it
    // finds it gone.
    select(f, latest);
    // Makes sure that the grid still offers the receipt before its record is taken away underneath
    // it.
    ASSERT_EQ(f->vsfgPayments->value(1, paymentcol::PaymentID).integer(), kept);
    f->vsfgPayments->setCurrentCell(1, 0);
    {
        // The record is removed by plain SQL in a transaction that this block does not commit, so
        // the grid goes on listing the receipt while the click finds no record for it.
        db::Transaction unseen(conn());
        db::Query(conn(), u"DELETE FROM ReceivePayment WHERE ID = ?"_s).bind(kept).exec();
        // Two answers are queued in the order they are used: the question is still asked, and only
        // after Yes does the delete find out that the receipt is gone.
        messages.answerYes(u"Are you sure you want to delete payment ID %1?"_s.arg(kept));
        messages.answerOk(u"deleted on another workstation"_s);
        f->btnDeletePayment_Click();
        EXPECT_EQ(messages.last().title, u"Record Deleted"_s);
    }
}

} // namespace
