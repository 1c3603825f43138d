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

// The dialogs of the stock reports.
namespace reportdialogs {

// What the two available-inventory dialogs share: the ticked locations
// (at least one), the sort and the two switches.
class AvailabilityDialog : public ui::ReportDialog {
    Q_OBJECT
public:
    ui::ListBox* lstLocation = nullptr;
    QRadioButton* optName = nullptr;
    QRadioButton* optCat = nullptr;
    QCheckBox* chkAvail = nullptr;
    QCheckBox* chkActiveOnly = nullptr;

protected:
    AvailabilityDialog(Setup setup, QWidget* parent);
    // The location list and what follows it, below the rows made so far.
    void addLocationRows();
    bool check() override;
};

// "Available Inventory Report": the stock available now.
class frmAvailableInventoryReport : public AvailabilityDialog {
    Q_OBJECT
public:
    explicit frmAvailableInventoryReport(QWidget* parent = nullptr);

protected:
    bool run() override;
};

// "Available Inventory Report" as of a day.
class frmAvailableInventoryAsOfReport : public AvailabilityDialog {
    Q_OBJECT
public:
    explicit frmAvailableInventoryAsOfReport(QWidget* parent = nullptr);

    ui::DatePicker* dtDate = nullptr;

protected:
    bool run() override;
};

// "Inventory Reorder Report" of one location.
class frmReorderReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmReorderReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Inventory & Order Status Report": a location and four week counts, each
// a number.
class frmInventoryAndOrderStatusReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmInventoryAndOrderStatusReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbVendor = nullptr;
    QLineEdit* txtAverage1 = nullptr;
    QLineEdit* txtAverage2 = nullptr;
    QLineEdit* txtAverage3 = nullptr;
    QLineEdit* txtReorder = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkZero = nullptr;
    QCheckBox* chkShowAll = nullptr;
    QCheckBox* chkInActives = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Available Inventory By Customer": the stock available to one customer in
// its own part numbers. It stays open for the next customer; its customer
// entries are keyed by the customer's ID.
class frmAvailInvByCustomer : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmAvailInvByCustomer(QWidget* parent = nullptr);

    void Form_Load() override;

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;

protected:
    bool check() override;
    bool run() override;
};

} // namespace reportdialogs
