#pragma once

#include "platform/ui/ReportDialog.h"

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

} // namespace reportdialogs
