#pragma once

#include "platform/ui/ReportDialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
} // namespace ui

// The dialogs of the invoiced sales by customer and by sales rep.
namespace reportdialogs {

// "Sales By Customer & Location Report" (the menu's "Sales By Customer and
// Location"): the summary, or with "Include Line Item Details" the lines.
class frmSalesByCustomer : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByCustomer(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ListBox* lstType = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkDetail = nullptr;

protected:
    bool run() override;
};

// "Sales By Customer Location Report" (the menu's "Sales By Customer"): by
// customer, then the location each shipment left from.
class frmSalesByCustomerLocation : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByCustomerLocation(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ListBox* lstType = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkDetail = nullptr; // "Summary Only"

protected:
    bool run() override;
};

// "Sales By Customer & State Report".
class frmSalesByCustomerState : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByCustomerState(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ListBox* lstType = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Sales By Rep Report": the active sales reps, each entry keyed by its
// user ID, "**All Sales Reps**" by 0.
class frmSalesByRep : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByRep(QWidget* parent = nullptr);

    ui::ComboBox* cmbSalesRep = nullptr;
    ui::ListBox* lstType = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QRadioButton* optAccrual = nullptr;
    QRadioButton* optCash = nullptr;
    QCheckBox* chkHideCost = nullptr;
    QCheckBox* chkSummary = nullptr;

protected:
    bool run() override;
};

// "Sales Rep Summary Report": each rep's orders; the rep entries keyed by
// their user IDs, "**All Sales Reps**" by 0.
class frmSalesRepSummaryReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesRepSummaryReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbSalesRep = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

} // namespace reportdialogs
