/*
 * Takes one customer payment and spreads it over that customer's invoices in a grid. Choosing the
 * customer loads the rows; ticking a row or typing an applied amount goes through
 * vsfgInvoices_AfterEdit(), and RecalcAppliedTotals() then brings balances, ticks and the total
 * back in line with the applied amounts. Save builds the receipt from those rows and stores it
 * only when they add up to the payment. m_loaded and m_receiptCustomer describe a stored receipt
 * being changed and are set and cleared together. Open receipt windows are also told here when the
 * payment methods change.
 */
#include "receivables/frmReceivePayment2.h"

#include "platform/core/Clock.h"
#include "platform/db/Dialect.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/RequiredFields.h"
#include "platform/grid/Grid.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PrintService.h"
#include "platform/ui/Workspace.h"
#include "receivables/HandOffs.h"
#include "receivables/HeldReceipt.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/rules/Receipt.h"
#include "receivables/rules/ReceiptInvoices.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/MenuTree.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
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

using namespace receiptcol;

QString newReceipt() { return u"the new receipt"_s; }

const QStringList receiptHeaders = {QString(),          u"Invoice"_s,    u"Invoice Date"_s,      u"Due Date"_s,
                                    u"Original Amount"_s, u"Amount Due"_s, u"Payments Applied"_s, u"Balance"_s};
// The grid shows every column and a good many invoices from the start.
constexpr int StartWidthTwips = 14400;
// A twip is 1/1440 of an inch, so 14400 is 10 inches wide and 8700 about 6 inches high.
constexpr int StartHeightTwips = 8700;

grid::Cell receiptDate(const QDate& d) { return grid::Cell(grid::Value(d), format::shortDate(d)); }
QString tick(bool on) { return on ? u"True"_s : u"False"_s; }

// Each row shows one invoice; the amounts are read back from the cells' values.
const grid::RecordColumns<ReceiptInvoice>& receiptColumns()
{
    static const auto columns =
        grid::RecordColumns<ReceiptInvoice>()
            .shown(Apply, [](const ReceiptInvoice& r) { return grid::Cell(tick(!r.applied.isZero())); })
            .field(Invoice, &ReceiptInvoice::Invoice)
            .shown(InvoiceDate, [](const ReceiptInvoice& r) { return receiptDate(r.InvoiceDate); })
            .shown(DueDate, [](const ReceiptInvoice& r) { return receiptDate(r.DueDate); })
            .field(OriginalAmount, &ReceiptInvoice::Total)
            .field(AmountDue, &ReceiptInvoice::amountDue)
            .field(PaymentsApplied, &ReceiptInvoice::applied, format::fields::Applied)
            .shown(Balance, [](const ReceiptInvoice& r) { return grid::Cell(r.balance()); });
    return columns;
}

// Lets a negative balance be compared by size: -40.00 counts as 40.00 against the remaining
// payment.
Money magnitude(const Money& m) { return m.isNegative() ? -m : m; }

} // namespace

frmReceivePayment2::frmReceivePayment2(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmReceivePayment2"_s);
    setWindowTitle(u"Receive Payment"_s);

    cmbCustomer = ui::pickList(this, u"cmbCustomer"_s, true);
    txtPaymentAmount = ui::moneyBox(this, u"txtPaymentAmount"_s, format::fields::ReceiptAmount);
    // Only a payment method of the list: a reference typed into it is no method.
    cmbPaymentMethod = ui::pickList(this, u"cmbPaymentMethod"_s);
    dtDate = ui::datePicker(this, u"dtDate"_s);
    txtCheckNumber = ui::textBox(this, u"txtCheckNumber"_s, 10);
    txtMemo = ui::textBox(this, u"txtMemo"_s);
    vsfgInvoices = new grid::Grid(this);
    vsfgInvoices->setObjectName(u"vsfgInvoices"_s);
    vsfgInvoices->setEditable(true);
    vsfgInvoices->setCols(Count);
    chkPrint = ui::checkBox(this, u"chkPrint"_s, u"Print Invoices"_s);
    txtPaymentsApplied = ui::shownNumber(this, u"txtPaymentsApplied"_s, true);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Delete"_s);
    btnSave = ui::button(this, u"btnSave"_s, u"Save && New"_s);
    btnExit = ui::button(this, u"btnExit"_s, u"Exit"_s);

    buildLayout();
    // Tab goes as a receipt is filled in: who paid, how much, how and its
    // reference, then the memo and the date (today, seldom changed).
    const QList<QWidget*> order = {cmbCustomer, txtPaymentAmount, cmbPaymentMethod, txtCheckNumber,
                                   txtMemo,     dtDate,           vsfgInvoices,     chkPrint,
                                   btnDelete,   btnSave,          btnExit};
    setFieldOrder(order);

    ui::on(cmbCustomer, &ui::ComboBox::chosen, this, &frmReceivePayment2::cmbCustomer_Click);
    vsfgInvoices->setBeforeEdit(
        [this](int row, int col, bool& cancel) { vsfgInvoices_BeforeEdit(row, col, cancel); });
    ui::on(vsfgInvoices, &grid::Grid::afterEdit, this, &frmReceivePayment2::vsfgInvoices_AfterEdit);
    ui::on(btnSave, &QPushButton::clicked, this, &frmReceivePayment2::btnSave_Click);
    ui::on(btnDelete, &QPushButton::clicked, this, &frmReceivePayment2::btnDelete_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmReceivePayment2::btnExit_Click);
    setCancelButton(btnExit);
    ui::shortcut(btnSave, QKeySequence::Save);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::FocusChecks::onLeave(txtPaymentAmount, [this] { ui::guarded([this] { txtPaymentAmount_LostFocus(); }); });
    ui::FocusChecks::selectAllOnFocus({txtPaymentAmount, txtCheckNumber});
    // The applied total is left out because it follows from the grid, and the print box because it
    // is not part of the receipt.
    heldWork()
        .hold({cmbCustomer, txtPaymentAmount, cmbPaymentMethod, dtDate, txtCheckNumber, txtMemo, vsfgInvoices})
        .saveWith(btnSave);
}

void frmReceivePayment2::buildLayout()
{
    auto* fields = new QGridLayout;
    fields->addWidget(ui::caption(u"Customer"_s, this), 0, 0);
    fields->addWidget(cmbCustomer, 0, 1);
    fields->addWidget(ui::caption(u"Payment Amount"_s, this), 1, 0);
    fields->addWidget(txtPaymentAmount, 1, 1);
    fields->addWidget(ui::caption(u"Type"_s, this), 2, 0);
    fields->addWidget(cmbPaymentMethod, 2, 1);
    fields->addWidget(ui::caption(u"Date"_s, this), 0, 2);
    fields->addWidget(dtDate, 0, 3);
    fields->addWidget(ui::caption(u"Reference #"_s, this), 1, 2);
    fields->addWidget(txtCheckNumber, 1, 3);
    fields->addWidget(ui::caption(u"Memo"_s, this), 2, 2);
    fields->addWidget(txtMemo, 2, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    // The panel under the grid stays at the bottom right.
    auto* panel = new QHBoxLayout;
    panel->addStretch();
    panel->addWidget(chkPrint);
    panel->addSpacing(12);
    panel->addWidget(ui::caption(u"Payments Applied"_s, this));
    panel->addWidget(txtPaymentsApplied);
    panel->addSpacing(12);
    panel->addWidget(btnDelete);
    panel->addWidget(btnSave);
    panel->addWidget(btnExit);

    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    // The grid alone takes stretch, so a taller window shows more invoices.
    page->addWidget(vsfgInvoices, 1);
    page->addLayout(panel);
}

// ---------------------------------------------------------------------------
// Opening and choosing

void paymentMethodsChanged()
{
    // Only open windows need telling; one opened later reads the list in its Form_Load().
    if (auto* f = ui::Workspace::find<frmReceivePayment2>())
        f->FillPaymentMethods();
    if (auto* f = ui::Workspace::find<frmReceivePayment>())
        f->FillPaymentMethods();
}

void frmReceivePayment2::FillPaymentMethods()
{
    ui::refillKeepingChoice(cmbPaymentMethod, records::paymentTypeNames(AppState.db()));
}

void frmReceivePayment2::Form_Load()
{
    setSizeTwips(StartWidthTwips, StartHeightTwips);
    placeTopLeft();
    txtPaymentAmount->setText(u"0"_s);
    txtPaymentsApplied->setText(u"0"_s);
    ui::fill(cmbPaymentMethod, records::paymentTypeNames(AppState.db()));
    dtDate->setValue(core::Clock::today());
    txtCheckNumber->clear();
    txtMemo->clear();
    chkPrint->setChecked(true);
    ui::fill(cmbCustomer, records::customerNames(AppState.db()));
    vsfgInvoices->clear();
    heldWork().blank(newReceipt());
}

void frmReceivePayment2::btnExit_Click() { unload(); }

std::optional<int> frmReceivePayment2::receiptId() const
{
    if (!m_loaded)
        return std::nullopt;
    return m_loaded->key.toInt();
}

// Another customer chosen while a stored receipt is held starts a new
// receipt: one customer's applications are never stored under another's name.
void frmReceivePayment2::cmbCustomer_Click()
{
    // LoadPayment() sets m_loaded and m_receiptCustomer before it chooses the customer, so its own
    // choice passes this test and the receipt stays held.
    if (m_loaded && !db::sameName(ui::chosenText(cmbCustomer), m_receiptCustomer))
        ClearReceiptForm();
    FillInvoiceGrid();
}

// LoadPayment() writes no rows itself: a held receipt's applied amounts come from this load, which
// is given its ID. Without a customer the grid is refilled with no rows and the total goes to 0.
void frmReceivePayment2::FillInvoiceGrid()
{
    const QString customer = ui::chosenText(cmbCustomer);
    QList<ReceiptInvoice> rows;
    if (!customer.isEmpty())
        rows = loadReceiptInvoices(AppState.db(), customer, receiptId());

    // Drawing is off while the grid is rebuilt and has to be turned on again at the end; a return
    // added in between would leave it frozen.
    vsfgInvoices->setRedraw(false);
    receiptColumns().refill(*vsfgInvoices, receiptHeaders, rows);
    RecalcAppliedTotals();
    // Every heading centred; the amounts on the right below them.
    vsfgInvoices->setColsAlignment(Apply, Balance, Qt::AlignCenter);
    // Has to follow the call that centres everything; the false keeps this alignment off the
    // headings.
    vsfgInvoices->setColsAlignment(OriginalAmount, Balance, Qt::AlignRight | Qt::AlignVCenter, false);
    for (int col = OriginalAmount; col <= Balance; ++col)
        vsfgInvoices->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
    vsfgInvoices->setColCheckBox(Apply, true);
    // Done after the formats are set, so the widths fit the amounts as they are shown.
    vsfgInvoices->autoSizeCols();
    vsfgInvoices->setRedraw(true);
}

// ---------------------------------------------------------------------------
// The grid

void frmReceivePayment2::vsfgInvoices_BeforeEdit(int, int col, bool& cancel)
{
    // The tick and the applied amount are the only input; the other columns come from the invoice
    // or are worked out from it.
    cancel = col != Apply && col != PaymentsApplied;
}

void frmReceivePayment2::vsfgInvoices_AfterEdit(int row, int col)
{
    if (row < vsfgInvoices->fixedRows() || row >= vsfgInvoices->rows())
        return;
    if (col == Apply) {
        // With a payment of 500.00 and 300.00 already applied, 200.00 remains: an invoice with
        // 120.00 due takes 120.00, one with 350.00 due takes 200.00 and keeps a balance of 150.00.
        // Had 550.00 been applied, the remainder of -50.00 would be entered. If nothing remains
        // the amount is 0, and the recalculation takes the tick off again.
        if (vsfgInvoices->isChecked(row, Apply)) {
            // The unpaid part of the payment, at most the invoice's balance;
            // more applied than received gives the negative remainder back.
            const Money remaining = paymentAmount() - appliedTotal();
            const Money balance = vsfgInvoices->value(row, AmountDue).money().value_or(Money()) - applied(row);
            setMoney(row, PaymentsApplied, magnitude(balance) < remaining ? balance : remaining);
        } else {
            setMoney(row, PaymentsApplied, Money());
        }
    } else if (col == PaymentsApplied && !vsfgInvoices->value(row, PaymentsApplied).money()) {
        // Reset to 0 after the message, so the row ends up unticked with its balance back at the
        // amount due.
        ui::Messages::ok(u"Payment amount applied must be numeric."_s, u"Invalid Payment Amount"_s);
        setMoney(row, PaymentsApplied, Money());
    }
    RecalcAppliedTotals();
}

// The applied amount decides the tick, not the other way round: typing 50.00 on an invoice with
// 120.00 due ticks the row and leaves a balance of 70.00, and typing 0 clears the tick. Has to run
// after a change to an applied amount, or the balances and the total shown go stale.
void frmReceivePayment2::RecalcAppliedTotals()
{
    Money total;
    for (int row = vsfgInvoices->fixedRows(); row < vsfgInvoices->rows(); ++row) {
        const Money amount = applied(row);
        setMoney(row, Balance, vsfgInvoices->value(row, AmountDue).money().value_or(Money()) - amount);
        vsfgInvoices->setText(row, Apply, tick(!amount.isZero()));
        total += amount;
    }
    txtPaymentsApplied->setText(total.toString());
}

// A cell without a money value counts as 0, so the sums can run over it.
Money frmReceivePayment2::applied(int row) const
{
    return vsfgInvoices->value(row, PaymentsApplied).money().value_or(Money());
}

// Added up from the cells rather than read from the total box, so it does not depend on a
// recalculation having run.
Money frmReceivePayment2::appliedTotal() const
{
    Money total;
    for (int row = vsfgInvoices->fixedRows(); row < vsfgInvoices->rows(); ++row)
        total += applied(row);
    return total;
}

void frmReceivePayment2::setMoney(int row, int col, const Money& m)
{
    vsfgInvoices->setCell(row, col, grid::Cell(m));
}

// While it is typed and applied: a number its field refuses counts 0 (the
// box refuses it when it is left, a save when it reads it).
Money frmReceivePayment2::paymentAmount() const
{
    return txtPaymentAmount->acceptedOrZero();
}

void frmReceivePayment2::txtPaymentAmount_LostFocus()
{
    if (!format::toMoney(txtPaymentAmount->text()))
        txtPaymentAmount->setText(u"0"_s);
}

// ---------------------------------------------------------------------------
// Saving and deleting

void frmReceivePayment2::btnSave_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::ReceivePayment), shell::Refusal::Save))
        return;
    // Read inside guarded() so that an amount the field refuses ends the save before anything is
    // stored.
    Money amount;
    if (!ui::guarded([&] { amount = txtPaymentAmount->valueOrZero(); }))
        return;
    Receipt r{.Customer = ui::chosenText(cmbCustomer),
              .PaymentDate = dtDate->value(),
              .Amount = amount,
              .PaymentMethod = ui::chosenText(cmbPaymentMethod),
              .ReferenceNumber = txtCheckNumber->text(),
              .Note = txtMemo->text()};
    // Rows with nothing applied are skipped, so the receipt lists only the invoices it touches; a
    // negative amount counts as applied and is kept.
    for (int row = vsfgInvoices->fixedRows(); row < vsfgInvoices->rows(); ++row)
        if (const Money amount = applied(row); !amount.isZero())
            r.applications.append(
                {.Invoice = int(vsfgInvoices->value(row, Invoice).integer().value_or(0)), .Amount = amount});
    // What is missing is named, and only that; then the amounts that differ.
    QStringList missing;
    if (r.Customer.isEmpty())
        missing << u"Customer"_s;
    if (r.PaymentMethod.isEmpty())
        missing << u"Type"_s;
    // The reference is required here, while frmReceivePayment saves without a check number.
    if (r.ReferenceNumber.isEmpty())
        missing << u"Reference #"_s;
    if (r.applications.isEmpty())
        missing << u"an applied invoice"_s;
    if (!missing.isEmpty()) {
        ui::Messages::ok(format::requiredText(missing), format::requiredTitle());
        return;
    }
    // The whole payment has to be applied: 500.00 against 300.00 and 200.00 passes, against 300.00
    // and 150.00 it is refused. Both sides are rounded the same way first, so a difference too
    // small to survive rounding does not block the save.
    if (r.Amount.roundedHalfEven() != appliedTotal().roundedHalfEven()) {
        ui::Messages::ok(u"The Payment Amount (%1) must match the Payments Applied (%2)."_s.arg(
                             format::money(r.Amount), format::money(appliedTotal())),
                         u"Invalid Payment Amount"_s);
        return;
    }
    const std::optional<SavedReceipt> saved = saveHeldReceipt(m_loaded, r);
    if (!saved)
        return;
    // Printed once the receipt is stored, in the order of the grid; what
    // did not print is said with the save.
    const ui::PrintWatch printing(ui::PrintWatch::Boxes::Held);
    if (chkPrint->isChecked())
        for (const PaymentApplication& a : r.applications)
            receivablesReports.call(&ReceivablesReports::PrintInvoice, a.Invoice, false, 1);
    ui::Workspace::showStatus(u"Receipt %1 saved: %2 applied to %3"_s.arg(saved->receiptId)
                                  .arg(format::number(r.Amount, u"#,##0.00"),
                                       format::counted(r.applications.size(), u"invoice", u"invoices"))
                              + printing.notPrinted(shell::menuPath(u"Invoice"_s)));
    // Cleared before the customer is, so that when the choice is emptied no receipt is held and
    // the grid is refilled without rows. The print box keeps its setting for the next receipt.
    ClearReceiptForm();
    cmbCustomer->chooseIndex(-1);
    heldWork().blank(newReceipt());
    // The next receipt starts where the first did: in the customer box.
    focusFirstField();
}

void frmReceivePayment2::btnDelete_Click()
{
    // Only a stored receipt can be deleted; on a new one the button does nothing, and a deletion
    // that does not go through leaves the entry in the window.
    if (!m_loaded || !deleteHeldReceipt(*m_loaded))
        return;
    ClearReceiptForm();
    cmbCustomer->chooseIndex(-1);
    heldWork().blank(newReceipt());
    // The next receipt starts where the first did: in the customer box.
    focusFirstField();
}

void frmReceivePayment2::LoadPayment(const QString& receiptId)
{
    const std::optional<StoredReceipt> stored = loadHeldReceipt(receiptId);
    if (!stored)
        return;
    // This and the name must be set before the customer is chosen: cmbCustomer_Click() compares
    // with the name and loads the grid with the receipt's ID.
    m_loaded = stored->loadedRow();
    m_receiptCustomer = stored->customerName;
    // A name no longer listed is listed for the receipt, so it can still be changed or deleted.
    int listed = cmbCustomer->findText(m_receiptCustomer, Qt::MatchFixedString);
    // MatchFixedString ignores case, so a name that differs only in case finds its listed entry
    // and is not added a second time.
    if (listed < 0)
        listed = cmbCustomer->ensureItem(m_receiptCustomer);
    cmbCustomer->chooseIndex(listed);
    const Receipt& r = stored->receipt;
    txtPaymentAmount->setText(r.Amount.toString());
    // A method stored before the list was the rule shows as stored.
    ui::showInList(cmbPaymentMethod, r.PaymentMethod);
    dtDate->setValue(r.PaymentDate);
    txtCheckNumber->setText(r.ReferenceNumber);
    txtMemo->setText(r.Note);
    // The this-> is needed because the parameter receiptId hides the method of that name.
    heldWork().loaded(u"receipt %1"_s.arg(*this->receiptId()));
}

// Leaves the customer and the grid alone: cmbCustomer_Click() calls this for a customer just
// chosen and refills the grid right after, while Save and Delete clear the customer themselves.
// m_loaded and m_receiptCustomer go together, since the name is only compared while a receipt is
// held.
void frmReceivePayment2::ClearReceiptForm()
{
    m_loaded.reset();
    m_receiptCustomer.clear();
    txtCheckNumber->clear();
    txtMemo->clear();
    // Unlike FillPaymentMethods(), this does not ask for the old choice to be carried over to the
    // next receipt.
    ui::fill(cmbPaymentMethod, records::paymentTypeNames(AppState.db()));
    txtPaymentAmount->setText(u"0"_s);
    txtPaymentsApplied->setText(u"0"_s);
    dtDate->setValue(core::Clock::today());
}

} // namespace receivables
