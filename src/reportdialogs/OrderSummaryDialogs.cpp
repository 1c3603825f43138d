/*
 * Builds the option dialogs for the order summary, the orders entered by user and the comparison
 * with the previous year. The constructors only create and arrange controls; the choices are read
 * in run(), at the moment the report is asked for, and passed as an options struct through the
 * analysisReports slot. None of these dialogs overrides check(), so they add no required choices
 * of their own. The result of the procedure is returned as it comes.
 */
#include "reportdialogs/OrderSummaryDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace reportdialogs {

frmSalesOrderSummaryReport::frmSalesOrderSummaryReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesOrderSummaryReport"_s,
                        .caption = u"Sales Order Summary Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // Any number of customer types can be ticked. With no tick the report receives an empty list,
    // and its meaning is left to the procedure.
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    chkOpenOrders = checkBox(u"chkOpenOrders"_s, u"Open Sales Orders Only"_s);
    chkShowDetail = checkBox(u"chkShowDetail"_s, u"Show Line Item Detail"_s);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(u"Type"_s, lstType);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(chkOpenOrders);
    addRow(chkShowDetail);
}

bool frmSalesOrderSummaryReport::run()
{
    reports::SalesOrderSummaryOptions o{.openOnly = chkOpenOrders->isChecked(),
                                        .fromDate = dtStart->value(),
                                        .toDate = dtEnd->value(),
                                        .customerTypes = lstType->tickedTexts(),
                                        .orderType = ui::chosenText(cmbOrderType)};
    // The detail box chooses another procedure and is not part of the options. Both procedures
    // take the same struct by non-const reference, so their option types must stay
    // interchangeable; if one gets members of its own, a second struct has to be filled here.
    if (chkShowDetail->isChecked())
        return analysisReports.call(&AnalysisReports::ShowSalesOrderSummaryDetailReport, o);
    return analysisReports.call(&AnalysisReports::ShowSalesOrderSummaryReport, o);
}

frmOrdersEnteredByUserReport::frmOrdersEnteredByUserReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmOrdersEnteredByUserReport"_s,
                        .caption = u"Orders Entered By User Report"_s,
                        .permission = perm::OrderEntry},
                       parent)
{
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmOrdersEnteredByUserReport::run()
{
    // The struct can be const because this procedure takes it by const reference, unlike the other
    // reports here. The dates are therefore handed over as picked and cannot be written back.
    const reports::OrdersEnteredByUserOptions o{.fromDate = dtStart->value(), .toDate = dtEnd->value()};
    return analysisReports.call(&AnalysisReports::ShowOrdersEnteredByUserReport, o);
}

frmPrevYearSalesComparison::frmPrevYearSalesComparison(QWidget* parent)
    : ui::ReportDialog({.name = u"frmPrevYearSalesComparison"_s,
                        .caption = u"Previous Year Sales Comparison Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    txtSearch = searchBox();
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // In contrast to the detail box of the order summary, this one travels inside the options, and
    // the same procedure is called either way.
    chkDetails = checkBox(u"chkDetails"_s, u"Show Details"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, lstType);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkDetails);
}

bool frmPrevYearSalesComparison::run()
{
    // The same days a year earlier, as dates: a 29 February has no twin and
    // becomes the 28th.
    reports::PrevYearSalesComparisonOptions o{.customer = ui::chosenText(cmbCustomer),
                                              .location = ui::chosenText(cmbLocation),
                                              .customerTypes = lstType->tickedTexts(),
                                              .search = txtSearch->text(),
                                              .orderType = ui::chosenText(cmbOrderType),
                                              .fromDate = dtStart->value(),
                                              .toDate = dtEnd->value(),
                                              .previousFromDate = dtStart->value().addYears(-1),
                                              .previousToDate = dtEnd->value().addYears(-1),
                                              .details = chkDetails->isChecked()};
    // The earlier period is worked out from the pickers before this call: 1 to 31 March 2025 is
    // compared with 1 to 31 March 2024. If the procedure raises fromDate in the struct, nothing
    // here shifts previousFromDate along with it. An invalid date stays invalid through addYears,
    // so an unset end of the period is also unset a year earlier.
    return analysisReports.call(&AnalysisReports::ShowPrevYearSalesComparisonReport, o);
}

} // namespace reportdialogs
