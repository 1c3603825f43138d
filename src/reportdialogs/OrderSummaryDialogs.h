#pragma once

#include "platform/ui/ReportDialog.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
} // namespace ui

// The dialogs of the order summaries and of the comparison with the year before.
namespace reportdialogs {

// "Sales Order Summary Report": the order headers, or with "Show Line Item
// Detail" the orders with their lines.
class frmSalesOrderSummaryReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesOrderSummaryReport(QWidget* parent = nullptr);

    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    ui::ListBox* lstType = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    QCheckBox* chkOpenOrders = nullptr;
    QCheckBox* chkShowDetail = nullptr;

protected:
    bool run() override;
};

// "Orders Entered By User Report".
class frmOrdersEnteredByUserReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmOrdersEnteredByUserReport(QWidget* parent = nullptr);

    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Previous Year Sales Comparison Report": the period chosen beside the same
// days one year earlier (29 February falls back to the 28th).
class frmPrevYearSalesComparison : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmPrevYearSalesComparison(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ListBox* lstType = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkDetails = nullptr;

protected:
    bool run() override;
};

} // namespace reportdialogs
