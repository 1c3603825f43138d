/*
 * Builds the receivables report dialogs on ReportDialog and turns what the user picked into one
 * report call per dialog. A constructor gives the base its name, caption and permission, then
 * makes the controls and lays them out in rows. run() reads those same controls, packs their
 * values for the report and calls its entry in receivablesReports, passing that entry's answer
 * back. Customer, vendor and type travel as the chosen text, the invoice and the sales rep as
 * numeric keys.
 */
#include "receivables/ReceivablesReportDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Messages.h"
#include "receivables/HandOffs.h"
#include "receivables/rules/InvoiceLists.h"
#include "records/Lists.h"
#include "reports/SalesFilter.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace receivables {

frmInvoiceReport::frmInvoiceReport(QWidget* parent)
    : ReportDialog({.name = u"frmInvoiceReport"_s,
                    .caption = u"Invoice Report"_s,
                    .permission = QString::fromLatin1(perm::InvoiceReport)},
                   parent)
{
    // The lambda captures nothing: it reads the user's access date whenever the list is fetched,
    // not once when the dialog is built.
    cmbInvoice = documentList(
        u"cmbInvoice"_s, [] { return invoiceNumbers(AppState.CurrentUserAccessDate); }, TypeAhead::Yes);
    addRow(u"Invoice Number:"_s, cmbInvoice);
}

// The one dialog here with its own check(): its report needs a particular invoice, and the list is
// given no "all" entry to fall back on.
bool frmInvoiceReport::check()
{
    // The index is -1 while nothing is chosen; 0 is the first invoice and passes.
    if (cmbInvoice->currentIndex() >= 0)
        return true;
    ui::Messages::ok(u"You must select an Invoice."_s, u"Invalid Selection"_s);
    return false;
}

bool frmInvoiceReport::run()
{
    // `true, 1` asks for the preview, with a copy count of one. Showing the invoice this way still
    // marks it printed.
    return receivablesReports.call(&ReceivablesReports::PrintInvoice, cmbInvoice->chosenKey().toInt(), true, 1);
}

// ---------------------------------------------------------------------------

frmCustomerStatementReport::frmCustomerStatementReport(QWidget* parent)
    : ReportDialog({.name = u"frmCustomerStatementReport"_s,
                    .caption = u"Customer Statements"_s,
                    .permission = QString::fromLatin1(perm::CustomerStatementReport)},
                   parent)
{
    // The "all" entry has an empty key, which does no harm because run() sends the entry's text
    // and the report recognises AllCustomers by it.
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkZeroBalance = checkBox(u"chkZeroBalance"_s, u"Print Zero Balance Statements"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkZeroBalance);
}

bool frmCustomerStatementReport::run()
{
    // A named variable, not a temporary: the report takes these options by non-const reference,
    // since it may raise the start date in them. The dialog does not read the raised date back, so
    // dtStart keeps what the user entered.
    reports::CustomerStatementOptions o{.customer = ui::chosenText(cmbCustomer),
                                        .fromDate = dtStart->value(),
                                        .toDate = dtEnd->value(),
                                        .showZeroBalances = chkZeroBalance->isChecked()};
    return receivablesReports.call(&ReceivablesReports::PrintCustomerStatements, o);
}

// ---------------------------------------------------------------------------

frmOpenInvoicesReport::frmOpenInvoicesReport(QWidget* parent)
    : ReportDialog({.name = u"frmOpenInvoicesReport"_s,
                    .caption = u"Open Invoices Report"_s,
                    .permission = QString::fromLatin1(perm::OpenInvoicesReport)},
                   parent)
{
    // Despite its name this is no start of a range: run() sends it as the single asOfDate.
    dtStart = datePicker(u"dtStart"_s);
    cmbType = pickList(u"cmbType"_s, records::customerTypeNames, reports::AllTypes);
    addRow(u"As Of:"_s, dtStart);
    addRow(u"Type"_s, cmbType);
}

bool frmOpenInvoicesReport::run()
{
    // These options can be built in place because this report takes them by const reference and
    // writes nothing back.
    return receivablesReports.call(&ReceivablesReports::ShowOpenInvoicesReport,
                                   reports::OpenInvoicesOptions{.asOfDate = dtStart->value(),
                                                                .customerType = ui::chosenText(cmbType)});
}

// ---------------------------------------------------------------------------

frmOpenInvoicesByRepReport::frmOpenInvoicesByRepReport(QWidget* parent)
    : ReportDialog({.name = u"frmOpenInvoicesByRepReport"_s,
                    .caption = u"Open Invoices By Rep Report"_s,
                    .permission = QString::fromLatin1(perm::OpenInvoicesReport)},
                   parent)
{
    // This dialog is opened by the same permission as frmOpenInvoicesReport, so a change to that
    // right reaches both.
    cmbType = pickList(u"cmbType"_s, records::customerTypeNames, reports::AllTypes);
    // Unlike the customer type, the rep is sent by key: "all" is key 0, so choosing it gives repId
    // 0, and that value must stay distinct from a real rep's key.
    cmbSalesRep = keyedPickList(u"cmbSalesRep"_s, records::activeSalesReps, core::ListEntry{reports::AllSalesReps, 0});
    dtStart = datePicker(u"dtStart"_s);
    addRow(u"Type"_s, cmbType);
    addRow(u"Sales Rep"_s, cmbSalesRep);
    addRow(u"As Of:"_s, dtStart);
}

bool frmOpenInvoicesByRepReport::run()
{
    return receivablesReports.call(&ReceivablesReports::ShowOpenInvoicesByRepReport,
                                   reports::OpenInvoicesByRepOptions{.asOfDate = dtStart->value(),
                                                                     .customerType = ui::chosenText(cmbType),
                                                                     .repId = cmbSalesRep->chosenKey().toInt()});
}

// ---------------------------------------------------------------------------

frmCustomerPaymentsReport::frmCustomerPaymentsReport(QWidget* parent)
    : ReportDialog({.name = u"frmCustomerPaymentsReport"_s,
                    .caption = u"Customer Payments Report"_s,
                    .permission = QString::fromLatin1(perm::CustomerPaymentsReport)},
                   parent)
{
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmCustomerPaymentsReport::run()
{
    // Named for the same reason as the statement options: the report may write a raised start date
    // into it.
    reports::CustomerPaymentsOptions o{.fromDate = dtStart->value(), .toDate = dtEnd->value()};
    return receivablesReports.call(&ReceivablesReports::ShowCustomerPaymentsReport, o);
}

// ---------------------------------------------------------------------------

frmSalesReturnRpt::frmSalesReturnRpt(QWidget* parent)
    : ReportDialog({.name = u"frmSalesReturnRpt"_s,
                    .caption = u"Sales Return Report"_s,
                    .permission = QString::fromLatin1(perm::SalesReturnReport)},
                   parent)
{
    // Customer and vendor each carry their own "all" text, so either can be narrowed while the
    // other stays open.
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbVendor = documentList(u"cmbVendor"_s, records::vendorList, TypeAhead::Yes, core::ListEntry{reports::AllVendors, {}});
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Vendor"_s, cmbVendor);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmSalesReturnRpt::run()
{
    // Designated initializers must follow the order in which SalesReturnOptions declares its
    // fields; reordering them here does not compile.
    reports::SalesReturnOptions o{.customer = ui::chosenText(cmbCustomer),
                                  .vendor = ui::chosenText(cmbVendor),
                                  .fromDate = dtStart->value(),
                                  .toDate = dtEnd->value()};
    return receivablesReports.call(&ReceivablesReports::ShowSalesReturnReport, o);
}

} // namespace receivables
