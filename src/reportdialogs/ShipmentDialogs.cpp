/*
 * Builds the option dialogs for shipment reports, tests the required choices and passes them on to
 * the reports. Each constructor creates the controls and run() copies their values into an options
 * struct for analysisReports.call. Two of the dialogs also override check(), which shows a message
 * and returns false when a needed choice is absent. In frmShipmentDetailReport the order matters:
 * run() relies on a check() that has succeeded.
 */
#include "reportdialogs/ShipmentDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberBox.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "reportdialogs/UsersLocation.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace reportdialogs {

frmShipmentDetailReport::frmShipmentDetailReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmShipmentDetailReport"_s,
                        .caption = u"Shipment Detail Report"_s,
                        .permission = perm::ShipmentDetailReport},
                       parent)
{
    // No entry for all locations is passed, because the report covers a single location and
    // check() insists on one.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames);
    // The lambda captures the dialog and not the box, so it reads cmbLocation when it is run; the
    // member must be set by then.
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(cmbLocation); });
    cmbType = pickList(u"cmbType"_s, records::customerTypeNames, reports::AllTypes);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // A price of 0 until one is typed, so that the dialog runs as it opens
    // (the yards shipped, valued once a price is given).
    txtPrice = ui::moneyBox(this, u"txtPrice"_s);
    txtPrice->setText(u"0"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, cmbType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(u"Price Per Yard"_s, txtPrice);
}

// The price is tested for holding a value, not for being other than zero. With a location chosen,
// the opening price of 0 therefore passes, while a text that gives no amount brings up the
// message.
bool frmShipmentDetailReport::check()
{
    // A price that is not an amount is refused as an empty one is.
    if (!ui::chosenText(cmbLocation).isEmpty() && txtPrice->number())
        return true;
    ui::Messages::exclamation(u"You must select a Location and enter a Price Per Yard."_s, u"Invalid Selection"_s);
    return false;
}

// The price is dereferenced without a test of its own, which holds only because check() has
// already refused a price without a value. Loosening that condition means handling the empty case
// here.
bool frmShipmentDetailReport::run()
{
    reports::ShipmentDetailOptions o{.location = ui::chosenText(cmbLocation),
                                     .fromDate = dtStart->value(),
                                     .toDate = dtEnd->value(),
                                     .pricePerYard = *txtPrice->number(),
                                     .customerType = ui::chosenText(cmbType)};
    return analysisReports.call(&AnalysisReports::ShowShipmentDetailReport, o);
}

// With AfterRun::StaysOpen the controls keep serving after a run, so run() reads them afresh each
// time and keeps nothing from the last call.
frmShipmentReport::frmShipmentReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmShipmentReport"_s,
                        .caption = u"Shipment Report"_s,
                        .permission = perm::SalesByCustomer,
                        .after = AfterRun::StaysOpen},
                       parent)
{
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    // The same reports::AllTypes wording stands for all customer types in frmShipmentDetailReport;
    // in this list it stands for all order types.
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames, reports::AllTypes, TypeAhead::Yes);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmShipmentReport::run()
{
    const reports::ShippingReportOptions o{.customer = ui::chosenText(cmbCustomer),
                                           .fromDate = dtStart->value(),
                                           .toDate = dtEnd->value(),
                                           .orderType = ui::chosenText(cmbOrderType)};
    return analysisReports.call(&AnalysisReports::ShowShippingReport, o);
}

// CheckAt::BeforePermission means that a user who has picked no customer sees the message of
// check() first, whatever the permission would have answered.
frmItemOrderShipDetailReport::frmItemOrderShipDetailReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmItemOrderShipDetailReport"_s,
                        .caption = u"Item Order/Ship Detail Report"_s,
                        .permission = perm::SalesByCustomer,
                        .checkAt = CheckAt::BeforePermission},
                       parent)
{
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkDetail = checkBox(u"chkDetail"_s, u"Include SKU Details"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkDetail);
}

// Only the text is tested, not the key. The entry for all customers has an empty key but a text of
// its own, so it counts as a choice; a box with nothing chosen does not.
bool frmItemOrderShipDetailReport::check()
{
    if (!ui::chosenText(cmbCustomer).isEmpty())
        return true;
    ui::Messages::exclamation(u"You must select a customer."_s, u"Invalid Customer"_s);
    return false;
}

// The SKU box travels in the options as detail, so one report method serves both the short and the
// detailed form.
bool frmItemOrderShipDetailReport::run()
{
    reports::ItemOrderShipDetailOptions o{.customer = ui::chosenText(cmbCustomer),
                                          .location = ui::chosenText(cmbLocation),
                                          .fromDate = dtStart->value(),
                                          .toDate = dtEnd->value(),
                                          .detail = chkDetail->isChecked()};
    return analysisReports.call(&AnalysisReports::ShowItemOrderShipDetailReport, o);
}

} // namespace reportdialogs
