/*
 * Searches invoices, lists them page by page, and shows the payments of the current one with
 * actions on both lists. UpdateGrids turns the criteria into an InvoiceFilter and showInvoices
 * fills the list from it; a row change then leads to showPayments. m_lastFilter keeps the last
 * search for Refresh, and m_payments mirrors the payment grid row by row, so the two must change
 * together. Stored changes come in through the listener in m_changes, which has the affected rows
 * read again; that is also how the list follows a payment deleted here.
 */
#include "receivables/frmInvoiceNavigator.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"
#include "platform/grid/RecordColumns.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"
#include "receivables/HandOffs.h"
#include "receivables/frmReceivePayment.h"
#include "receivables/frmReceivePayment2.h"
#include "receivables/rules/Receipt.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace receivables {

namespace {

// In twips, 1440 to the inch: 9000 is 6.25 inches.
constexpr int NavigatorWidthTwips = 9000;
// At most this many of the newest invoice numbers are offered.
constexpr int InvoiceNumbersOffered = 15000;

// One header for each column of invoicenavcol, in the enum's order; a column added or moved there
// must be added or moved here too.
const QStringList invoiceHeaders = {u"Invoice #"_s, u"Customer"_s, u"Invoice Date"_s, u"Due Date"_s,
                                    u"Subtotal"_s,  u"Freight"_s,  u"Misc."_s,        u"Discount"_s,
                                    u"Tax"_s,       u"Total"_s,    u"Terms"_s,        u"Shipment"_s,
                                    u"Order"_s,     u"Memo"_s,     u"Printed"_s,      u"Paid"_s};
// Runs parallel to paymentcol in the same way: seven headers for its seven columns.
const QStringList paymentHeaders = {u"Payment ID"_s, u"Date"_s,     u"Pmt Amount"_s, u"Adj Amount"_s,
                                    u"Pmt Method"_s, u"Check No"_s, u"Entered By"_s};

// The cell holds the date itself as its value and the short date as the text shown.
grid::Cell listedDate(const QDate& d) { return grid::Cell(grid::Value(d), format::shortDate(d)); }

// Ties each column to the record member it shows. The table is built at the first call and shared
// from then on; the full list and the single rows read again both go through it, so their cells
// always match.
const grid::RecordColumns<InvoiceListLine>& invoiceColumns()
{
    using namespace invoicenavcol;
    static const auto columns =
        grid::RecordColumns<InvoiceListLine>()
            .field(ID, &InvoiceListLine::ID)
            .field(Customer, &InvoiceListLine::Customer)
            .shown(InvoiceDate, [](const InvoiceListLine& l) { return listedDate(l.InvoiceDate); })
            .shown(DueDate, [](const InvoiceListLine& l) { return listedDate(l.DueDate); })
            .field(Subtotal, &InvoiceListLine::Subtotal)
            .field(Freight, &InvoiceListLine::Freight)
            .field(Misc, &InvoiceListLine::Miscellaneous)
            .field(Discount, &InvoiceListLine::Discount)
            .field(Tax, &InvoiceListLine::Tax)
            .field(Total, &InvoiceListLine::Total)
            .field(Terms, &InvoiceListLine::TermName)
            .field(Shipment, &InvoiceListLine::Shipment)
            .field(Order, &InvoiceListLine::OrderID)
            .field(Memo, &InvoiceListLine::MemoField)
            .shown(Printed, [](const InvoiceListLine& l) { return grid::Cell(format::yesNo(l.Printed.value_or(0) != 0)); })
            .field(Paid, &InvoiceListLine::Paid);
    return columns;
}

// The payment list's counterpart of invoiceColumns. The payment ID column holds the receipt's ID,
// which is absent for a payment without a receipt.
const grid::RecordColumns<InvoicePaymentLine>& paymentColumns()
{
    using namespace paymentcol;
    static const auto columns =
        grid::RecordColumns<InvoicePaymentLine>()
            .field(PaymentID, &InvoicePaymentLine::ReceivePaymentID)
            .shown(Date, [](const InvoicePaymentLine& l) { return listedDate(l.PaymentDate); })
            .field(PmtAmount, &InvoicePaymentLine::Amount)
            .field(AdjAmount, &InvoicePaymentLine::Adjustment)
            .field(PmtMethod, &InvoicePaymentLine::PaymentMethod)
            .field(CheckNo, &InvoicePaymentLine::ReferenceNumber)
            .field(EnteredBy, &InvoicePaymentLine::EnteredBy);
    return columns;
}

// Header rows count in rows(), so the data rows run from fixedRows() to rows() - 1. With one
// header and rows() at 4, rows 1 to 3 pass, while 0, 4 and -1 do not.
bool isDataRow(const grid::Grid* g, int row) { return row >= g->fixedRows() && row < g->rows(); }

} // namespace

frmInvoiceNavigator::frmInvoiceNavigator(QWidget* parent) : ui::Form(parent)
{
    setObjectName(u"frmInvoiceNavigator"_s);
    setWindowTitle(u"Invoice Navigator"_s);

    fraSearchCriteria = new QGroupBox(u"Search Criteria"_s, this);
    fraSearchCriteria->setObjectName(u"fraSearchCriteria"_s);
    cmbCustomer = ui::pickList(fraSearchCriteria, u"cmbCustomer"_s, true);
    cmbInvoice = ui::pickList(fraSearchCriteria, u"cmbInvoice"_s, true);
    chkInvoice = ui::checkBox(fraSearchCriteria, u"chkInvoice"_s, u"Invoice Not Printed"_s);
    chkDate = ui::checkBox(fraSearchCriteria, u"chkDate"_s, u"Invoice Date"_s);
    dtStartDate = ui::datePicker(fraSearchCriteria, u"dtStartDate"_s);
    dtEndDate = ui::datePicker(fraSearchCriteria, u"dtEndDate"_s);
    btnFind = ui::button(fraSearchCriteria, u"btnFind"_s, u"Find"_s);
    btnFind->setDefault(true);
    btnClear = ui::button(fraSearchCriteria, u"btnClear"_s, u"Clear"_s);
    btnExit = ui::button(fraSearchCriteria, u"btnExit"_s, u"Exit"_s);
    btnPrintInvoice = ui::button(fraSearchCriteria, u"btnPrintInvoice"_s, u"Print Invoice"_s);
    btnPreviewInvoice = ui::button(fraSearchCriteria, u"btnPreviewInvoice"_s, u"Preview Invoice"_s);

    fraInvoices = new QGroupBox(u"Invoices"_s, this);
    fraInvoices->setObjectName(u"fraInvoices"_s);
    vsfgInvoices = new grid::Grid(fraInvoices);
    vsfgInvoices->setObjectName(u"vsfgInvoices"_s);
    fraPayments = new QGroupBox(u"Payments"_s, this);
    fraPayments->setObjectName(u"fraPayments"_s);
    vsfgPayments = new grid::Grid(fraPayments);
    vsfgPayments->setObjectName(u"vsfgPayments"_s);
    btnDeletePayment = ui::button(fraPayments, u"btnDeletePayment"_s, u"Delete Payment"_s);
    // Both lists are read-only and select whole rows, as the actions below work on the current row
    // and not on a cell.
    for (grid::Grid* list : {vsfgInvoices, vsfgPayments}) {
        list->setSelection(grid::Selection::Row);
        list->setEditable(false);
    }

    buildLayout();
    setCancelButton(btnExit);
    ui::shortcut(btnFind, QKeySequence::Find);
    ui::shortcut(btnPrintInvoice, QKeySequence::Print);
    ui::shortcut(btnExit, QKeySequence::Close);
    ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });
    const QList<QWidget*> order = {cmbCustomer, cmbInvoice,   chkInvoice,      chkDate,      dtStartDate,
                                   dtEndDate,   btnFind,      btnClear,        btnExit,      btnPrintInvoice,
                                   btnPreviewInvoice, vsfgInvoices, vsfgPayments, btnDeletePayment};
    setFieldOrder(order);

    ui::on(vsfgInvoices, &grid::Grid::afterRowColChange, this,
           [this](int oldRow, int oldCol, int newRow, int newCol) {
               vsfgInvoices_AfterRowColChange(oldRow, oldCol, newRow, newCol);
           });
    ui::on(vsfgPayments, &grid::Grid::doubleClicked, this, &frmInvoiceNavigator::vsfgPayments_DblClick);
    // The listener is owned by the form because its callback uses `this`: it must not outlive the
    // window. Changes that touch no invoice are passed over, and a failure while rows are read
    // again is caught here, since no button handler stands around this call.
    m_changes = std::make_unique<db::ChangeListener>(AppState.db(), [this](const db::ChangedRows& rows) {
        if (const QSet<qint64> invoices = rows.ids(u"Invoice"_s); !invoices.isEmpty())
            ui::guarded([&] { ShowChangedInvoices(invoices); });
    });
    ui::on(btnFind, &QPushButton::clicked, this, &frmInvoiceNavigator::btnFind_Click);
    ui::on(btnClear, &QPushButton::clicked, this, &frmInvoiceNavigator::btnClear_Click);
    ui::on(btnExit, &QPushButton::clicked, this, &frmInvoiceNavigator::btnExit_Click);
    ui::on(btnPrintInvoice, &QPushButton::clicked, this, &frmInvoiceNavigator::btnPrintInvoice_Click);
    ui::on(btnPreviewInvoice, &QPushButton::clicked, this, &frmInvoiceNavigator::btnPreviewInvoice_Click);
    ui::on(btnDeletePayment, &QPushButton::clicked, this, &frmInvoiceNavigator::btnDeletePayment_Click);
}

// Only places the controls, so the constructor must have created all of them before it calls this.
void frmInvoiceNavigator::buildLayout()
{
    auto* criteria = new QGridLayout;
    criteria->addWidget(ui::caption(u"Customer"_s, fraSearchCriteria), 0, 0);
    criteria->addWidget(cmbCustomer, 0, 1, 1, 3);
    criteria->addWidget(ui::caption(u"Invoice"_s, fraSearchCriteria), 0, 4);
    criteria->addWidget(cmbInvoice, 0, 5);
    criteria->addWidget(chkInvoice, 1, 1);
    criteria->addWidget(chkDate, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtStartDate, 1);
    dates->addWidget(ui::caption(u"to"_s, fraSearchCriteria));
    dates->addWidget(dtEndDate, 1);
    // The date pair spans columns 3 to 5 as one layout, so both pickers share that width evenly
    // around the "to".
    criteria->addLayout(dates, 1, 3, 1, 3);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);
    criteria->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnPrintInvoice, btnPreviewInvoice, btnFind, btnClear, btnExit})
        buttons->addWidget(b);
    auto* search = new QVBoxLayout(fraSearchCriteria);
    search->addLayout(criteria);
    search->addLayout(buttons);

    (new QVBoxLayout(fraInvoices))->addWidget(vsfgInvoices);
    auto* payments = new QVBoxLayout(fraPayments);
    payments->addWidget(vsfgPayments, 1);
    auto* deleting = new QHBoxLayout;
    deleting->addStretch();
    deleting->addWidget(btnDeletePayment);
    payments->addLayout(deleting);

    // The two lists share the height below the criteria.
    auto* page = new QVBoxLayout(this);
    page->addWidget(fraSearchCriteria);
    page->addWidget(fraInvoices, 1);
    page->addWidget(fraPayments, 1);
}

// ---------------------------------------------------------------------------
// Opening, searching and listing

void frmInvoiceNavigator::Form_Load()
{
    placeNavigator(NavigatorWidthTwips);
    // Guarded on its own, so that a failure to read the pick lists still leaves a window with both
    // grids set up.
    ui::guarded([this] { FillInvoiceNavigatorFilters(); });
    // Nothing is searched until "Find": both lists without rows, their columns shown.
    invoiceColumns().refill(*vsfgInvoices, invoiceHeaders, {});
    paymentColumns().refill(*vsfgPayments, paymentHeaders, {});
    vsfgInvoices->clear();
    vsfgPayments->clear();
}

void frmInvoiceNavigator::FillInvoiceNavigatorFilters()
{
    // The dates are set before the two database reads, so they stand even if a read fails.
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
    ui::fill(cmbCustomer, records::customerNames(AppState.db()));
    // Offers only the newest numbers, and the access date goes along so that the offer keeps to
    // the same limit as the search.
    ui::fill(cmbInvoice, invoiceNumbers(AppState.db(), AppState.CurrentUserAccessDate, InvoiceNumbersOffered));
}

void frmInvoiceNavigator::btnExit_Click() { unload(); }

void frmInvoiceNavigator::btnFind_Click() { UpdateGrids(); }

void frmInvoiceNavigator::UpdateGrids()
{
    InvoiceFilter filter;
    filter.customer = ui::chosenText(cmbCustomer);
    // With no number chosen, the filter's invoice stays as a new filter has it; the key is read
    // only when there is an entry to take it from.
    if (cmbInvoice->currentIndex() >= 0)
        filter.invoice = cmbInvoice->chosenKey().toInt();
    filter.notPrinted = chkInvoice->isChecked();
    filter.byInvoiceDate = chkDate->isChecked();
    filter.startDate = dtStartDate->value();
    filter.endDate = dtEndDate->value();
    filter.accessDate = AppState.CurrentUserAccessDate;
    // Kept before the search runs, so Refresh can repeat the search even if this run fails.
    m_lastFilter = filter;
    showInvoices(filter);
    // Done by a new search only. Refresh leaves it out, because there the clerk's place is to be
    // kept.
    grid::firstRowCurrent(*vsfgInvoices);
}

void frmInvoiceNavigator::Refresh()
{
    // No search has been made yet, or Clear has dropped it: there is nothing to repeat.
    if (!m_lastFilter)
        return;
    // Must be created before the list is filled again, while the old place can still be read, and
    // must live until the refill is done.
    const grid::KeptPlace kept(*vsfgInvoices);
    showInvoices(*m_lastFilter);
}

void frmInvoiceNavigator::showInvoices(const InvoiceFilter& filter)
{
    const ui::WaitCursor wait;
    // The list shows its first screen at once and reads on as the view scrolls.
    std::shared_ptr<grid::PageSource> source = invoicePages(filter);
    // The first rows are read before the grid is touched. If the query throws, the old list is
    // still whole and redrawing has not been switched off.
    QList<grid::SourceRow> first = source->next(grid::GridModel::FirstScreenRows);

    using namespace invoicenavcol;
    vsfgInvoices->setRedraw(false);
    // The grid takes over the source together with the rows already read from it. Both are moved,
    // so neither may be used below this line.
    invoiceColumns().refill(*vsfgInvoices, invoiceHeaders, std::move(source), std::move(first));
    // Covers every column from ID to Memo by position, which leaves out Printed and Paid; the
    // range depends on the enum's order.
    vsfgInvoices->setColsAlignment(ID, Memo, Qt::AlignCenter);
    for (int col : {int(Subtotal), int(Freight), int(Misc), int(Total), int(Paid)})
        vsfgInvoices->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
    // The invoice's discount and tax are the percents the total was worked out with.
    for (int col : {int(Discount), int(Tax)})
        vsfgInvoices->setColFormat(col, QString::fromUtf16(format::GridPercentFormat));
    vsfgInvoices->autoSizeCols();
    vsfgInvoices->setRedraw(true);
    // The payments belonged to the earlier selection. List and grid are emptied together, so that
    // paymentAt cannot find a payment for a row that is gone.
    m_payments.clear();
    vsfgPayments->clear();
}

// Builds the reading chain for a filter: the query, the reader that makes a record of each result
// row, and the conversion to grid cells. The search and the single-row reading share it.
std::shared_ptr<grid::PageSource> frmInvoiceNavigator::invoicePages(const InvoiceFilter& filter)
{
    return std::make_shared<grid::RecordPages<InvoiceListLine>>(
        AppState.db(), invoiceSearchList(filter), readInvoiceListLine,
        [](const InvoiceListLine& l) { return invoiceColumns().row(l); });
}

// Each listed invoice a save changed is read again in its row, by its number
// alone, and the payments shown follow their invoice; the place, the current
// row and the selection stay.
void frmInvoiceNavigator::ShowChangedInvoices(const QSet<qint64>& invoices)
{
    const int current = vsfgInvoices->row();
    bool paymentsChanged = false;
    for (int row = vsfgInvoices->fixedRows(); row < vsfgInvoices->rows(); ++row) {
        // A row without a number, or with one the save did not touch, is skipped without a query,
        // so the database is asked once for each affected row.
        const std::optional<int> id = invoiceAt(row);
        if (!id || !invoices.contains(*id))
            continue;
        // Only the number and the access date are set, not the criteria of the last search. In a
        // list of unprinted invoices, one printed since then keeps its row and now shows as
        // printed, instead of vanishing under the clerk.
        InvoiceFilter one;
        one.invoice = *id;
        one.accessDate = AppState.CurrentUserAccessDate;
        const QList<grid::SourceRow> read = invoicePages(one)->next(0);
        // An invoice that no longer reads back leaves its row as it was.
        if (!read.isEmpty())
            vsfgInvoices->replaceRow(row, read.first());
        // Only noted here, so that the payments are read once after the loop. They are concerned
        // only if the changed invoice is the current row and its payments are on show.
        paymentsChanged = paymentsChanged || (row == current && vsfgPayments->rows() > 0);
    }
    if (paymentsChanged)
        showPayments(*invoiceAt(current));
}

// Only the new row matters. On a header or no row at all, the payments shown stay as they are.
void frmInvoiceNavigator::vsfgInvoices_AfterRowColChange(int, int, int newRow, int)
{
    if (const std::optional<int> invoice = invoiceAt(newRow))
        showPayments(*invoice);
}

void frmInvoiceNavigator::showPayments(int invoice)
{
    fraPayments->setTitle(u"Invoice %1 Payments"_s.arg(invoice));
    QList<InvoicePaymentLine> payments;
    // Read into a local first: after a failure, m_payments and the grid rows still agree with each
    // other.
    if (!ui::guarded([&] { payments = loadInvoicePayments(AppState.db(), invoice); }))
        return;
    m_payments = payments;
    vsfgPayments->setRedraw(false);
    // Filled from m_payments in its own order. paymentAt relies on this to get from a grid row
    // back to its record.
    paymentColumns().refill(*vsfgPayments, paymentHeaders, m_payments);
    // Count is one past the last column, so this covers columns 0 to 6, the whole list.
    vsfgPayments->setColsAlignment(0, paymentcol::Count - 1, Qt::AlignCenter);
    for (int col : {int(paymentcol::PmtAmount), int(paymentcol::AdjAmount)})
        vsfgPayments->setColFormat(col, QString::fromUtf16(format::GridMoneyFormat));
    vsfgPayments->autoSizeCols();
    vsfgPayments->setRedraw(true);
}

std::optional<int> frmInvoiceNavigator::invoiceAt(int row) const
{
    if (!isDataRow(vsfgInvoices, row))
        return std::nullopt;
    // The number is taken from the cell's value, so it is the invoice on that row now, wherever
    // paging has put it.
    if (const std::optional<qint64> id = vsfgInvoices->value(row, invoicenavcol::ID).integer())
        return int(*id);
    return std::nullopt;
}

// The pointer leads into m_payments and holds only until that list is next filled or cleared.
const InvoicePaymentLine* frmInvoiceNavigator::paymentAt(int row) const
{
    if (!isDataRow(vsfgPayments, row))
        return nullptr;
    // Takes off the header rows: with one header, grid row 3 is m_payments[2]. A row beyond the
    // list gives null.
    const int index = row - vsfgPayments->fixedRows();
    return index < m_payments.size() ? &m_payments[index] : nullptr;
}

void frmInvoiceNavigator::btnClear_Click()
{
    // Index -1 means no choice, which UpdateGrids reads as no limit on the invoice number.
    cmbCustomer->chooseIndex(-1);
    cmbInvoice->chooseIndex(-1);
    dtStartDate->setValue(core::Clock::today());
    dtEndDate->setValue(core::Clock::today());
    vsfgInvoices->clear();
    m_payments.clear();
    vsfgPayments->clear();
    chkDate->setChecked(false);
    // Without this, Refresh would bring back the list that was just cleared.
    m_lastFilter.reset();
}

// ---------------------------------------------------------------------------
// What is done with an invoice or a payment

// A receipt with an adjustment is the Adjust Invoice window's, any other the
// Receive Payment window's; a payment without a receipt opens nothing.
void frmInvoiceNavigator::vsfgPayments_DblClick()
{
    // The grid's current row is used, so a double-click with no payment row current ends here, as
    // does one on a payment without a receipt.
    const InvoicePaymentLine* payment = paymentAt(vsfgPayments->row());
    if (!payment || !payment->ReceivePaymentID)
        return;
    // Taken as text before a window opens, since LoadPayment wants it that way in both cases.
    const QString receipt = QString::number(*payment->ReceivePaymentID);
    // Opening tests the window's permission, as its menu item does.
    if (!payment->Adjustment.isZero())
        ui::Workspace::open<frmReceivePayment>().first->LoadPayment(receipt);
    else
        ui::Workspace::open<frmReceivePayment2>().first->LoadPayment(receipt);
}

void frmInvoiceNavigator::btnPrintInvoice_Click() { invoiceDocument(false); }

void frmInvoiceNavigator::btnPreviewInvoice_Click() { invoiceDocument(true); }

// Serves both buttons, which differ only in `preview`. The permission comes first, so a user
// without it gets the refusal and not a request to select an invoice.
void frmInvoiceNavigator::invoiceDocument(bool preview)
{
    if (!shell::requirePermission(QString::fromLatin1(perm::InvoiceReport), shell::Refusal::RunReport))
        return;
    const std::optional<int> invoice = invoiceAt(vsfgInvoices->row());
    if (!invoice) {
        ui::Messages::ok(u"You must select an Invoice."_s, u"Invalid Selection"_s);
        return;
    }
    const ui::WaitCursor wait;
    // The last argument is the number of copies.
    receivablesReports.call(&ReceivablesReports::PrintInvoice, *invoice, preview, 1);
}

// The whole receipt of the row goes, as the receipt windows delete it; the
// invoices it was applied to are read again in the list, as after any save.
void frmInvoiceNavigator::btnDeletePayment_Click()
{
    if (!shell::requirePermission(QString::fromLatin1(perm::DeletePayments), shell::Refusal::Save))
        return;
    const InvoicePaymentLine* payment = paymentAt(vsfgPayments->row());
    if (!payment) {
        ui::Messages::ok(u"No payment selected."_s, u"No Payment Selected"_s);
        return;
    }
    // Must come before the ID is read below: a payment from a direct sale has none, and reading it
    // would be undefined.
    if (!payment->ReceivePaymentID) {
        ui::Messages::ok(u"This payment was taken with a direct sale and belongs to no receipt, so it cannot be "
                         "deleted here."_s,
                         u"No Receipt"_s);
        return;
    }
    const int receipt = *payment->ReceivePaymentID;
    // The question names the receipt's ID, the same number as in the Payment ID column, so the
    // clerk can compare the two.
    if (!ui::Messages::yesNo(u"Are you sure you want to delete payment ID %1?"_s.arg(receipt),
                             u"Delete Confirmation"_s))
        return;
    const db::LoadedRow listed{receipt, payment->Version};
    ui::guarded([&] { deleteReceipt(AppState.db(), listed); });
}

} // namespace receivables
