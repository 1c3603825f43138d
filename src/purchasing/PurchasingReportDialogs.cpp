/*
 * Builds five dialogs that gather a report's options and hand them to a procedure of
 * purchasingReports. The constructors make the controls and lay them out in rows. Where a dialog
 * has a check(), it answers a missing choice with a message and false; run() then reads the
 * controls without testing them again, so it counts on check() having passed. What run() returns
 * is the result of the procedure's call.
 */
#include "purchasing/PurchasingReportDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "purchasing/HandOffs.h"
#include "purchasing/rules/PurchaseOrderLists.h"
#include "records/Lists.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace purchasing {

namespace {

// The first entry has index 0 and counts as a choice; a list with nothing selected is at -1.
bool chosen(const ui::ComboBox* list) { return list->currentIndex() >= 0; }

} // namespace

// ---------------------------------------------------------------------------

frmPurchaseOrderReceiptPrint::frmPurchaseOrderReceiptPrint(QWidget* parent)
    : ReportDialog({.name = u"frmPurchaseOrderReceiptPrint"_s, .caption = u"Print Purchase Order Receipt"_s}, parent)
{
    // The access date is read inside the lambda, so it is the one in force when the list is
    // filled, not a copy taken when the dialog was made.
    cmbOrder = documentList(u"cmbOrder"_s, [] { return purchaseOrderReceipts(AppState.CurrentUserAccessDate); });
    addRow(u"Select PO Receipt:"_s, cmbOrder);
}

bool frmPurchaseOrderReceiptPrint::check()
{
    if (chosen(cmbOrder))
        return true;
    ui::Messages::ok(u"You must select a Purchase Order Receipt."_s, u"Invalid Selection"_s);
    return false;
}

bool frmPurchaseOrderReceiptPrint::run()
{
    // The key carries the whole receipt, because order and day alone do not tell two receipts of
    // one day apart; PODateCount does. Without a chosen entry there would be no receipt to take
    // out, which check() rules out.
    const auto receipt = cmbOrder->chosenKey().value<PurchaseOrderReceipt>();
    return purchasingReports.call(&PurchasingReports::PrintPurchaseOrderReceipt, receipt.PO, receipt.ReceiptDate,
                                  receipt.PODateCount, true);
}

// ---------------------------------------------------------------------------

frmPurchaseOrderReport::frmPurchaseOrderReport(QWidget* parent)
    : ReportDialog({.name = u"frmPurchaseOrderReport"_s, .caption = u"Purchase Order Report"_s}, parent)
{
    cmbPO = documentList(
        u"cmbPO"_s, [] { return purchaseOrderNumbers(AppState.CurrentUserAccessDate); }, TypeAhead::Yes);
    chkRedacted = checkBox(u"chkRedacted"_s, u"Redacted"_s);
    addRow(u"Select PO:"_s, cmbPO);
    addRow(QString(), chkRedacted);
}

bool frmPurchaseOrderReport::check()
{
    if (chosen(cmbPO))
        return true;
    ui::Messages::ok(u"You must select a Purchase Order."_s, u"Invalid Selection"_s);
    return false;
}

bool frmPurchaseOrderReport::run()
{
    // The key is the order's number. An empty key would turn into 0 here, so check() has to refuse
    // a list with no choice first.
    return purchasingReports.call(&PurchasingReports::PrintPurchaseOrder, cmbPO->chosenKey().toInt(), 1, true,
                                  chkRedacted->isChecked());
}

// ---------------------------------------------------------------------------

frmOpenPOReport::frmOpenPOReport(QWidget* parent)
    : ReportDialog({.name = u"frmOpenPOReport"_s, .caption = u"Open PO Report"_s}, parent)
{
    lstVendor = longTickList(u"lstVendor"_s, records::vendorList);
    btnSelectAllCustomer = ui::button(this, u"btnSelectAllCustomer"_s, u"Select All"_s);
    btnSelectNoneCustomer = ui::button(this, u"btnSelectNoneCustomer"_s, u"Select None"_s);
    // The all-locations entry is an ordinary text of this list, and run() passes it on like any
    // location's name.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, QString::fromLatin1(AllLocationsEntry),
                           TypeAhead::Yes);
    addRow(u"Select Vendors"_s, lstVendor);
    auto* selection = new QHBoxLayout;
    selection->addWidget(btnSelectAllCustomer);
    selection->addWidget(btnSelectNoneCustomer);
    selection->addStretch();
    addRow(QString(), selection);
    addRow(u"Location"_s, cmbLocation);

    ui::on(btnSelectAllCustomer, &QPushButton::clicked, this, &frmOpenPOReport::btnSelectAllCustomer_Click);
    ui::on(btnSelectNoneCustomer, &QPushButton::clicked, this, &frmOpenPOReport::btnSelectNoneCustomer_Click);
}

void frmOpenPOReport::btnSelectAllCustomer_Click() { lstVendor->setAllTicked(true); }
// Clearing the ticks does not lead to an empty report: no ticked vendor means every vendor.
void frmOpenPOReport::btnSelectNoneCustomer_Click() { lstVendor->setAllTicked(false); }

// There is no check() here, since an empty tick list is a valid choice. The location goes over as
// its text, so the wording of AllLocationsEntry is part of what the report reads and cannot be
// changed here alone.
bool frmOpenPOReport::run()
{
    return purchasingReports.call(&PurchasingReports::ShowOpenPOReport, lstVendor->tickedTexts(),
                                  cmbLocation->currentText());
}

// ---------------------------------------------------------------------------

frmVendorPurchaseReport::frmVendorPurchaseReport(QWidget* parent)
    : ReportDialog({.name = u"frmVendorPurchaseReport"_s,
                    .caption = u"Purchases By Vendor"_s,
                    .permission = QString::fromLatin1(perm::PurchasingReports)},
                   parent)
{
    // The all-vendors entry has only its text and nothing behind it, which is enough because run()
    // passes the text and not a key.
    cmbVendor =
        documentList(u"cmbVendor"_s, records::vendorList, TypeAhead::Yes, core::ListEntry{QString::fromLatin1(AllVendorsEntry), {}});
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkDetail = checkBox(u"chkDetail"_s, u"Include Detail"_s);
    addRow(u"Vendor"_s, cmbVendor);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(QString(), chkDetail);
}

bool frmVendorPurchaseReport::run()
{
    // AllVendorsEntry reaches the report word for word when it is the one shown, and the report
    // takes it as no filter on the vendor.
    return purchasingReports.call(&PurchasingReports::ShowVendorPurchasesReport, cmbVendor->currentText(),
                                  dtStart->value(), dtEnd->value(), chkDetail->isChecked());
}

// ---------------------------------------------------------------------------

frmPurchasingReport::frmPurchasingReport(QWidget* parent)
    : ReportDialog({.name = u"frmPurchasingReport"_s,
                    .caption = u"Purchasing Report"_s,
                    .permission = QString::fromLatin1(perm::PurchaseOrderNavigator),
                    .after = AfterRun::StaysOpen},
                   parent)
{
    // Unlike the list in frmVendorPurchaseReport, this one gets no all-vendors entry, so check()
    // insists on one vendor.
    cmbVendor = documentList(u"cmbVendor"_s, records::vendorList, TypeAhead::Yes);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    optPODate = option(u"optPODate"_s, u"Filter by PO Date"_s);
    optReceiptDate = option(u"optReceiptDate"_s, u"Filter By Receipt Date"_s);
    // One option is on from the start: with neither on, run() would pass false and the report
    // would go by order date without the user having picked that.
    optReceiptDate->setChecked(true);
    chkDetails = checkBox(u"chkDetails"_s, u"Show Details"_s);
    addRow(u"Vendor"_s, cmbVendor);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    auto* filter = new QVBoxLayout;
    filter->addWidget(optPODate);
    filter->addWidget(optReceiptDate);
    addRow(QString(), filter);
    addRow(QString(), chkDetails);
}

bool frmPurchasingReport::check()
{
    if (chosen(cmbVendor))
        return true;
    ui::Messages::exclamation(u"You must select a vendor"_s, u"No Vendor Selected"_s);
    return false;
}

bool frmPurchasingReport::run()
{
    // Only optReceiptDate is read, as one flag covers both options: true filters by receipt date,
    // false by order date. A third way to filter would need more than this flag.
    return purchasingReports.call(&PurchasingReports::ShowPurchasingReport, ui::chosenText(cmbVendor),
                                  dtStart->value(), dtEnd->value(), chkDetails->isChecked(),
                                  optReceiptDate->isChecked());
}

} // namespace purchasing
