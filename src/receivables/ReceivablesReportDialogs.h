#pragma once

#include "platform/ui/ReportDialog.h"

class QCheckBox;

namespace ui {
class ComboBox;
class DatePicker;
}

// The receivables report dialogs ("Reports" > "Accounts Receivable", and
// "Sales Returns" under "Reports" > "Sales"): each collects its options and
// runs one report procedure through receivablesReports (HandOffs.h); OK
// tests the report's permission. The "all" entries go as their sentinel
// texts, a rep as its ID (0 for every rep).
namespace receivables {

// "Invoice Report": one invoice dated from the user's access date on, shown.
class frmInvoiceReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmInvoiceReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbInvoice = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Customer Statements": one customer's statement or every customer's, for a period.
class frmCustomerStatementReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmCustomerStatementReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbCustomer = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkZeroBalance = nullptr;

protected:
    bool run() override;
};

// "Open Invoices Report": as of a day, for one customer type or all.
class frmOpenInvoicesReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmOpenInvoicesReport(QWidget* parent = nullptr);
    ui::DatePicker* dtStart = nullptr;
    ui::ComboBox* cmbType = nullptr;

protected:
    bool run() override;
};

// "Open Invoices By Rep Report": the same, by the orders' sales rep (the
// active reps listed).
class frmOpenInvoicesByRepReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmOpenInvoicesByRepReport(QWidget* parent = nullptr);
    ui::ComboBox* cmbType = nullptr;
    ui::ComboBox* cmbSalesRep = nullptr; // each entry keyed by the rep's ID
    ui::DatePicker* dtStart = nullptr;

protected:
    bool run() override;
};

// "Customer Payments Report": the payment rows entered in a period.
class frmCustomerPaymentsReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmCustomerPaymentsReport(QWidget* parent = nullptr);
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Sales Return Report": the returned lines of a period, of one customer
// and one vendor's items, or all.
class frmSalesReturnRpt : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesReturnRpt(QWidget* parent = nullptr);
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbVendor = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

} // namespace receivables
