#pragma once

#include "platform/ui/ReportDialog.h"

class QCheckBox;

namespace ui {
class ComboBox;
class DatePicker;
class NumberBox;
} // namespace ui

// The dialogs of what was shipped.
namespace reportdialogs {

// "Shipment Detail Report": the lines shipped from one location, each priced
// at the price per yard typed (an amount, negative in parentheses).
class frmShipmentDetailReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmShipmentDetailReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbLocation = nullptr;
    ui::ComboBox* cmbType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    ui::NumberBox* txtPrice = nullptr;

protected:
    bool check() override;
    bool run() override;
};

// "Shipment Report" (the menu's "Shipping Report"): it stays open for the
// next customer, order type or period.
class frmShipmentReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmShipmentReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbOrderType = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;

protected:
    bool run() override;
};

// "Item Order/Ship Detail Report": its customer is checked before its
// permission.
class frmItemOrderShipDetailReport : public ui::ReportDialog {
    Q_OBJECT
public:
    explicit frmItemOrderShipDetailReport(QWidget* parent = nullptr);

    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbLocation = nullptr;
    ui::DatePicker* dtStart = nullptr;
    ui::DatePicker* dtEnd = nullptr;
    QCheckBox* chkDetail = nullptr;

protected:
    bool check() override;
    bool run() override;
};

} // namespace reportdialogs
