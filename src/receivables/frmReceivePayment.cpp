/*
 * Runs the entry window for a receipt with a single application. Choosing a customer fills the
 * invoice list, and choosing an invoice reads its balance into m_invoice, proposes a discount and
 * works out the new balance; Save then turns the boxes into one Receipt. m_loaded decides whether
 * that save changes a stored receipt or adds a new one, so whatever starts a new entry has to
 * reset it. The steps depend on their order, customer before invoice before amounts, because each
 * choice empties what comes after it. LoadPayment() follows the same path for a stored receipt.
 */
#include "receivables/frmReceivePayment.h"

#include "platform/core/Clock.h"
#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Workspace.h"
#include "receivables/HeldReceipt.h"
#include "receivables/rules/InvoiceAdjustment.h"
#include "receivables/rules/Receipt.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace receivables {

namespace {

constexpr auto AdjustFormat = u"#,##0.00";

QString newAdjustment() { return u"the new invoice adjustment"_s; }

// While it is typed: a number its field refuses counts 0 (refused when the box is left).
Money boxAmount(const ui::NumberBox* box) { return box->acceptedOrZero(); }

// A shown figure: disabled, with the button face behind it.
void showOnly(QWidget* box)
{
    box->setEnabled(false);
    box->setBackgroundRole(QPalette::Button);
}

} // namespace

frmReceivePayment::frmReceivePayment(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmReceivePayment"_s);
    setWindowTitle(u"Adjust Invoice"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s, true);
    cmbInvoice = ui::pickList(this, u"cmbInvoice"_s, true);
    dtDate = ui::datePicker(this, u"dtDate"_s);
    cmbPaymentMethod = ui::pickList(this, u"cmbPaymentMethod"_s, false);
    txtCheckNumber = ui::textBox(this, u"txtCheckNumber"_s);
    txtInvoiceBalance = ui::moneyBox(this, u"txtInvoiceBalance"_s);
    txtAdjustments = ui::moneyBox(this, u"txtAdjustments"_s, format::fields::Adjustments);
    txtPaymentAmount = ui::moneyBox(this, u"txtPaymentAmount"_s, format::fields::Applied);
    txtNewBalance = ui::moneyBox(this, u"txtNewBalance"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);

    buildLayout();
    const QList<QWidget*> order = {cmbCustomer,      cmbInvoice,      dtDate,  cmbPaymentMethod, txtCheckNumber,
                                   txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance,
                                   btnSave,           btnExit,         btnDelete};
    setFieldOrder(order);

    ui::on(cmbCustomer, &ui::ComboBox::chosen, this, &frmReceivePayment::cmbCustomer_Click);
    ui::on(cmbInvoice, &ui::ComboBox::chosen, this, &frmReceivePayment::cmbInvoice_Click);
    ui::on(btnSave, &QPushButton::clicked, this, &frmReceivePayment::btnSave_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmReceivePayment::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmReceivePayment::btnDelete_Click);
    ui::FocusChecks::onLeave(txtAdjustments, [this] { ui::guarded([this] { txtAdjustments_LostFocus(); }); });
    ui::FocusChecks::onLeave(txtPaymentAmount, [this] { ui::guarded([this] { txtPaymentAmount_LostFocus(); }); });
    ui::FocusChecks::selectAllOnFocus({txtAdjustments, txtPaymentAmount, txtCheckNumber});
    // The two balances are left out because they are derived from the other boxes and the chosen
    // invoice.
    heldWork()
        .hold({cmbCustomer, cmbInvoice, dtDate, cmbPaymentMethod, txtCheckNumber, txtAdjustments, txtPaymentAmount})
        .saveWith(btnSave);
}

// Needs the controls to exist already: the row list copies their pointers, so calling it before
// the constructor has created them would lay out null widgets.
void frmReceivePayment::buildLayout()
{
    auto* fields = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {
        {u"Customer"_s, cmbCustomer},
        {u"Invoice"_s, cmbInvoice},
        {u"Date"_s, dtDate},
        {u"Type"_s, cmbPaymentMethod},
        {u"Check #"_s, txtCheckNumber},
        {u"Invoice Balance"_s, txtInvoiceBalance},
        {u"Adjustment"_s, txtAdjustments},
        {u"Payment Amount"_s, txtPaymentAmount},
        {u"New Balance"_s, txtNewBalance},
    };
    for (int i = 0; i < rows.size(); ++i) {
        fields->addWidget(ui::caption(rows[i].first, this), i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addWidget(btnDelete);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addStretch();
    page->addLayout(buttons);
}

// ---------------------------------------------------------------------------
// Opening and choosing

void frmReceivePayment::FillPaymentMethods()
{
    // Reached from paymentMethodsChanged() while the window is open and perhaps half filled in, so
    // a method already chosen has to survive the refill.
    ui::refillKeepingChoice(cmbPaymentMethod, records::paymentTypeNames(AppState.db()));
}

void frmReceivePayment::Form_Load()
{
    placeTopLeft();
    showOnly(txtInvoiceBalance);
    showOnly(txtNewBalance);
    // btnSave_Click() compares the text with exactly "0" to tell that no amount was entered, so
    // the starting text must be this and not "0.00".
    for (ui::NumberBox* box : {txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance})
        box->setText(u"0"_s);
    showOnly(cmbInvoice);
    ui::fill(cmbCustomer, records::customerNames(AppState.db()));
    ui::fill(cmbPaymentMethod, records::paymentTypeNames(AppState.db()));
    dtDate->setValue(core::Clock::today());
    // Marked blank last, after the defaults are in, so that today's date and the zeros are not
    // taken for typed work.
    heldWork().blank(newAdjustment());
}

void frmReceivePayment::btnExit_Click() { unload(); }

std::optional<int> frmReceivePayment::receiptId() const
{
    if (!m_loaded)
        return std::nullopt;
    return m_loaded->key.toInt();
}

std::optional<int> frmReceivePayment::chosenInvoice() const
{
    if (cmbInvoice->currentIndex() < 0)
        return std::nullopt;
    return cmbInvoice->chosenKey().toInt();
}

// Another customer makes a held receipt a new one; the stored one is untouched.
void frmReceivePayment::cmbCustomer_Click()
{
    ClearPaymentForm();
    heldWork().blank(newAdjustment());
    const QString customer = ui::chosenText(cmbCustomer);
    if (customer.isEmpty())
        return;
    cmbInvoice->setEnabled(true);
    cmbInvoice->setBackgroundRole(QPalette::Base);
    // Invoices dated before the access date are left out here, which is why LoadPayment() may have
    // to add the one it needs.
    ui::fill(cmbInvoice, adjustableInvoices(AppState.db(), customer, AppState.CurrentUserAccessDate));
}

void frmReceivePayment::cmbInvoice_Click()
{
    ClearPaymentAmounts();
    m_invoice.reset();
    const std::optional<int> invoice = chosenInvoice();
    if (!invoice)
        return;
    // A held receipt's own application is what its amounts replace: the
    // balance leaves it out, so the new balance does not take it twice.
    m_invoice = loadInvoiceToAdjust(AppState.db(), *invoice, receiptId());
    txtInvoiceBalance->setText(m_invoice ? m_invoice->balance().toString() : u"0"_s);
    // The discount goes in before the recalculation, which reads the box: a balance of 500.00 with
    // a proposed discount of 10.00 gives a new balance of 490.00.
    SuggestTermsDiscount();
    RecalcNewBalance();
    // The invoice chosen empties the amounts; what the window proposes is no typed work.
    heldWork().blank(newAdjustment());
}

// Proposed once, when the invoice is chosen; a date changed afterwards does not repeat it.
void frmReceivePayment::SuggestTermsDiscount()
{
    if (!m_invoice)
        return;
    if (const std::optional<Money> discount = proposedDiscount(*m_invoice, dtDate->value()))
        txtAdjustments->setText(format::number(*discount, AdjustFormat));
}

void frmReceivePayment::RecalcNewBalance()
{
    // Payment and adjustment both reduce the balance: 250.00 less a payment of 100.00 and an
    // adjustment of 2.50 gives 147.50. A negative result is shown as it is, so applying more than
    // the balance is visible here and not refused.
    const Money applied = (boxAmount(txtPaymentAmount) + boxAmount(txtAdjustments)).roundedHalfAwayFromZero();
    txtNewBalance->setText(format::number(boxAmount(txtInvoiceBalance) - applied, AdjustFormat));
}

void frmReceivePayment::txtAdjustments_LostFocus() { amountLeft(txtAdjustments); }
void frmReceivePayment::txtPaymentAmount_LostFocus() { amountLeft(txtPaymentAmount); }

void frmReceivePayment::amountLeft(ui::NumberBox* box)
{
    // Text that does not read as money goes back to 0, the same text that marks an amount as not
    // entered.
    if (format::toMoney(box->text()))
        RecalcNewBalance();
    else
        box->setText(u"0"_s);
}

// The customer is left alone because cmbCustomer_Click() calls this for the customer just chosen;
// Save and Delete clear that choice themselves. Resetting m_loaded is what makes the next save a
// new receipt.
void frmReceivePayment::ClearPaymentForm()
{
    cmbInvoice->clear();
    m_invoice.reset();
    ClearPaymentAmounts();
    m_loaded.reset();
}

// Leaves m_loaded in place, so choosing another invoice for a held receipt still changes that
// receipt and does not start a new one. The date is kept too.
void frmReceivePayment::ClearPaymentAmounts()
{
    cmbPaymentMethod->chooseIndex(-1);
    txtCheckNumber->clear();
    for (ui::NumberBox* box : {txtInvoiceBalance, txtAdjustments, txtPaymentAmount, txtNewBalance})
        box->setText(u"0"_s);
}

// ---------------------------------------------------------------------------
// Saving and deleting

void frmReceivePayment::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ReceivePayment), shell::Refusal::Save))
        return;
    const std::optional<int> invoice = chosenInvoice();
    const QString customer = ui::chosenText(cmbCustomer);
    const QString method = ui::chosenText(cmbPaymentMethod);
    // All gaps are collected first and named in one message. Passing this check is also what makes
    // reading *invoice below valid.
    QStringList missing;
    if (customer.isEmpty())
        missing << u"Customer"_s;
    if (!invoice)
        missing << u"Invoice"_s;
    if (method.isEmpty())
        missing << u"Type"_s;
    if (!missing.isEmpty()) {
        ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
        return;
    }
    // Exactly "0" in both: "0.00" is an amount the user typed and passes.
    if (txtAdjustments->text() == u"0"_s && txtPaymentAmount->text() == u"0"_s) {
        ui::Messages::ok(u"You must enter a payment or adjustment amount."_s, u"Invalid Payment/Adjustment Amount"_s);
        return;
    }
    // Read by their fields: a figure a field does not take is refused here.
    Money payment, adjustment;
    if (!ui::guarded([&] {
            payment = txtPaymentAmount->valueOrZero();
            adjustment = txtAdjustments->valueOrZero();
        }))
        return;
    // The receipt's own amount is the payment alone; the adjustment is kept only on the
    // application. An adjustment of 25.00 without a payment therefore stores a receipt of 0 with
    // one application of 0 and 25.00 adjusted.
    const Receipt r{.Customer = customer,
                    .PaymentDate = dtDate->value(),
                    .Amount = payment,
                    .PaymentMethod = method,
                    .ReferenceNumber = txtCheckNumber->text(),
                    .Note = QString::fromLatin1(AdjustmentNote),
                    .applications = {{.Invoice = *invoice, .Amount = payment, .Adjustment = adjustment}}};
    // When the save does not go through, the window keeps what was entered, so the user can
    // correct it or try again.
    if (!saveHeldReceipt(m_loaded, r))
        return;
    ui::Workspace::showStatus(u"Invoice %1 adjusted"_s.arg(*invoice));
    ClearPaymentForm();
    cmbCustomer->chooseIndex(-1);
    heldWork().blank(newAdjustment());
}

void frmReceivePayment::btnDelete_Click()
{
    if (!m_loaded || !deleteHeldReceipt(*m_loaded))
        return;
    ClearPaymentForm();
    cmbCustomer->chooseIndex(-1);
    heldWork().blank(newAdjustment());
}

void frmReceivePayment::LoadPayment(const QString& receiptID)
{
    // A receipt without an application has no invoice to show, so the window stays as it was.
    const std::optional<StoredReceipt> stored = loadHeldReceipt(receiptID);
    if (!stored || stored->receipt.applications.isEmpty())
        return;
    const PaymentApplication& applied = stored->receipt.applications.first();
    // What the lists lack (a customer renamed since, an invoice dated before
    // the access date, a payment type deleted) is added, so the receipt can
    // still be changed or deleted.
    cmbCustomer->chooseIndex(cmbCustomer->ensureItem(stored->customerName));
    // Set after the customer is chosen, since cmbCustomer_Click() resets it, and before the
    // invoice is, since cmbInvoice_Click() passes receiptId() when it reads the balance.
    m_loaded = stored->loadedRow();
    int invoice = cmbInvoice->indexOfKey(applied.Invoice);
    if (invoice < 0) {
        const core::ListEntry entry = adjustableInvoice(AppState.db(), applied.Invoice);
        invoice = cmbInvoice->ensureItem(entry.text, entry.key);
    }
    cmbInvoice->chooseIndex(invoice);
    // The stored values go in after the invoice is chosen, because that step empties the method
    // and the amounts and may propose a discount; set earlier, they would be lost.
    dtDate->setValue(stored->receipt.PaymentDate);
    if (!stored->receipt.PaymentMethod.isEmpty())
        cmbPaymentMethod->chooseIndex(cmbPaymentMethod->ensureItem(stored->receipt.PaymentMethod));
    txtCheckNumber->setText(stored->receipt.ReferenceNumber);
    txtAdjustments->setText(applied.Adjustment.toString());
    txtPaymentAmount->setText(applied.Amount.toString());
    RecalcNewBalance();
    // Comes last because both choice handlers mark the window blank. receiptId() has a value here:
    // m_loaded was set above and cmbInvoice_Click() does not touch it.
    heldWork().loaded(u"receipt %1"_s.arg(*receiptId()));
}

} // namespace receivables
