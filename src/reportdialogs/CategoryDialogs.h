#pragma once

#include "platform/ui/ReportDialog.h"

class QLineEdit;
class QPushButton;

namespace ui {
class ComboBox;
class DatePicker;
class ListBox;
} // namespace ui

// The dialogs of the sales by category, the item sales summary and the
// promise dates.
namespace reportdialogs {

// "Sales By Category Report": the search text narrows by category.
class frmSalesByCategory : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByCategory(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Sales By Category & Customer": the ticked categories (none: the items
// without a category).
class frmSalesByCategoryAndCustomer : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmSalesByCategoryAndCustomer(QWidget* parent = nullptr);

    ui::ListBox* lstCategory = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::ListBox* lstType = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Item Sales Summary Report": hand-picked items (entries keyed by item ID)
// shipped to hand-picked customers from one location; it stays open for
// the next choice.
class frmItemSalesSummaryReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemSalesSummaryReport(QWidget* parent = nullptr);

    void btnSelectAllItem_Click();
    void btnSelectNoneItem_Click();
    void btnSelectAllCustomer_Click();
    void btnSelectNoneCustomer_Click();

    ui::ComboBox* cmbLocation = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    ui::ListBox* lstItem = nullptr;
    ui::ListBox* lstCustomer = nullptr;
    QPushButton* btnSelectAllItem = nullptr;
    QPushButton* btnSelectNoneItem = nullptr;
    QPushButton* btnSelectAllCustomer = nullptr;
    QPushButton* btnSelectNoneCustomer = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Promise Date Report": order lines by promise date.
class frmPromiseDateReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmPromiseDateReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbItem = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

} // namespace reportdialogs
