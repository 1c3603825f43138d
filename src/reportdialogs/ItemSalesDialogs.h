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

// The dialogs of the invoiced sales by item and by bill-to state.
namespace reportdialogs {

// "Sales By Item Report" (the menu's "Sales By Item and Customer"): the lines
// grouped by item or by customer, or each customer's two periods side by
// side; the second pair of dates belongs to the last.
class frmSalesByItem : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByItem(QWidget* parent = nullptr);

    void Form_Load() override;
    // Each enables the second pair of dates exactly while "Group By
    // Customer Summary" is chosen.
    void optItem_Click();
    void optCustomer_Click();
    void optCustomerSummary_Click();

    ui::ComboBox* cmbItem = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ListBox* lstType = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QRadioButton* optItem = nullptr;
    QRadioButton* optCustomer = nullptr;
    QRadioButton* optCustomerSummary = nullptr;
    ui::DatePicker* dtStart2 = nullptr;
    ui::DatePicker* dtEnd2 = nullptr;

protected:
    bool run() override;

private:
    void enableSecondPeriod();
};

// "Sales By Item Only Report" (the menu's "Sales By Item"): one line per item.
class frmSalesByItemOnly : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByItemOnly(QWidget* parent = nullptr);

    ui::ComboBox* cmbItem = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ListBox* lstType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkHideZero = nullptr;

protected:
    bool run() override;
};

// "Sales By State Report": a state must be chosen.
class frmSalesByState : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByState(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbState = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool check() override;
    bool run() override;
};

} // namespace reportdialogs
