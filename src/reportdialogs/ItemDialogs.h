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

// The dialogs of the item catalogue's reports.
namespace reportdialogs {

// "Item History Report": the stock movements of one location; the item
// entries are keyed by the item's ID ("**All Items**" by 0).
class frmItemHistoryReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemHistoryReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbItem = nullptr;
    ui::ComboBox* cmbCategory = nullptr;
    QLineEdit* txtSearch = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkOnHand = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Item Price List Report" of the ticked items (entries keyed by item ID).
class frmItemPriceListReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemPriceListReport(QWidget* parent = nullptr);

    ui::ListBox* lstItem = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Item Continuity Report", by item or by customer; it stays open for the
// other sort or other filters.
class frmItemContinuityReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemContinuityReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbItem = nullptr;
    ui::ComboBox* cmbCategory = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    QRadioButton* optSortByItem = nullptr;
    QRadioButton* optSortByCustomer = nullptr;
    QCheckBox* chkInActives = nullptr;

protected:
    bool run() override;
};

// "Item Vendor Report" (the menu's "Item/Vendor Listing").
class frmItemVendorReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemVendorReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbVendor = nullptr;
    QCheckBox* chkActiveOnly = nullptr;
    QRadioButton* optVendor = nullptr;
    QRadioButton* optItem = nullptr;

protected:
    bool run() override;
};

} // namespace reportdialogs
