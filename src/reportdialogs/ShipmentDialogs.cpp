#include "reportdialogs/ShipmentDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "shell/PermissionNames.h"

using namespace Qt::StringLiterals;

namespace reportdialogs {

frmShipmentDetailReport::frmShipmentDetailReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmShipmentDetailReport"_s,
                        .caption = u"Shipment Detail Report"_s,
                        .permission = perm::ShipmentDetailReport},
                       parent)
{
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames);
    cmbType = pickList(u"cmbType"_s, records::customerTypeNames, reports::AllTypes);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    txtPrice = ui::moneyBox(this, u"txtPrice"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, cmbType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(u"Price Per Yard"_s, txtPrice);
}

bool frmShipmentDetailReport::check()
{
    // A price that is not an amount is refused as an empty one is.
    if (!ui::chosenText(cmbLocation).isEmpty() && txtPrice->number())
        return true;
    ui::Messages::exclamation(u"You must select a Location and enter a Price Per Yard."_s, u"Invalid Selection"_s);
    return false;
}

bool frmShipmentDetailReport::run()
{
    reports::ShipmentDetailOptions o{.location = ui::chosenText(cmbLocation),
                                     .fromDate = dtStart->value(),
                                     .toDate = dtEnd->value(),
                                     .pricePerYard = *txtPrice->number(),
                                     .customerType = ui::chosenText(cmbType)};
    return analysisReports.call(&AnalysisReports::ShowShipmentDetailReport, o);
}

} // namespace reportdialogs
