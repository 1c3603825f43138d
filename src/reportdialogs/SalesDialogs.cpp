/*
 * Builds the option dialogs for sales by customer and by sales rep and turns what is chosen in
 * them into report calls. Each constructor creates its controls, keeps them in members and lays
 * them out with addRow; run() later reads the same members into an options struct and passes it to
 * analysisReports.call with the report method to use. The result of that call is what run()
 * returns. No class here overrides check(), so the choices reach the report as they stand in the
 * controls.
 */
#include "reportdialogs/SalesDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace reportdialogs {

// Creating a control and showing it are separate steps: a control made here but not passed to
// addRow gets no labelled row, and the order of the addRow calls is the order of the form. A new
// filter therefore needs a member, a creation, a row, and a field in the options that run() fills.
frmSalesByCustomer::frmSalesByCustomer(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByCustomer"_s,
                        .caption = u"Sales By Customer & Location Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    // The entry for all customers is added with an empty key. That is enough here, since run()
    // passes the chosen text and not the key.
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    // The location list gets an extra entry for all locations, while the order type list below is
    // created without one.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    txtSearch = searchBox();
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkDetail = checkBox(u"chkDetail"_s, u"Include Line Item Details"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, lstType);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkDetail);
}

// One set of options serves two reports, so a filter added to the struct reaches both the summary
// and the line item report. The designated initializers must stay in the order in which the struct
// declares its members, or the code does not compile.
bool frmSalesByCustomer::run()
{
    reports::SalesByCustomerOptions o{.customer = ui::chosenText(cmbCustomer),
                                      .location = ui::chosenText(cmbLocation),
                                      .fromDate = dtStart->value(),
                                      .toDate = dtEnd->value(),
                                      .customerTypes = lstType->tickedTexts(),
                                      .search = txtSearch->text(),
                                      .orderType = ui::chosenText(cmbOrderType)};
    // The tick box is no part of the options; it only picks the report method. Ticked, the call
    // goes to ShowSalesByCustomerDetailReport, otherwise to ShowSalesByCustomerReport.
    if (chkDetail->isChecked())
        return analysisReports.call(&AnalysisReports::ShowSalesByCustomerDetailReport, o);
    return analysisReports.call(&AnalysisReports::ShowSalesByCustomerReport, o);
}

// There is no location box, since the report itself breaks each customer down by location. It runs
// under the same permission as frmSalesByCustomer, so a change to that permission touches both.
frmSalesByCustomerLocation::frmSalesByCustomerLocation(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByCustomerLocation"_s,
                        .caption = u"Sales By Customer Location Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    txtSearch = searchBox();
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // The member has the name of the detail box in frmSalesByCustomer but the opposite sense:
    // ticked, it asks for less, not more. Code copied between the two dialogs has to allow for
    // that.
    chkDetail = checkBox(u"chkDetail"_s, u"Summary Only"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Type"_s, lstType);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkDetail);
}

// The box is passed on inside the options as summaryOnly, so a single report method covers both
// forms. Ticked gives summaryOnly = true, and no other method is chosen as in
// frmSalesByCustomer::run().
bool frmSalesByCustomerLocation::run()
{
    reports::SalesByCustomerLocationOptions o{.customer = ui::chosenText(cmbCustomer),
                                              .fromDate = dtStart->value(),
                                              .toDate = dtEnd->value(),
                                              .customerTypes = lstType->tickedTexts(),
                                              .search = txtSearch->text(),
                                              .orderType = ui::chosenText(cmbOrderType),
                                              .summaryOnly = chkDetail->isChecked()};
    return analysisReports.call(&AnalysisReports::ShowSalesByCustomerLocationReport, o);
}

// Offers neither an order type nor a detail box. To add one, SalesByCustomerStateOptions has to
// carry it too, as run() can pass on only what that struct holds.
frmSalesByCustomerState::frmSalesByCustomerState(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByCustomerState"_s,
                        .caption = u"Sales By Customer & State Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    txtSearch = searchBox();
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, lstType);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

// Customer and location travel as the texts shown in their boxes, so the extra "all" entries
// arrive as their own wording and the report has to recognise them by it.
bool frmSalesByCustomerState::run()
{
    reports::SalesByCustomerStateOptions o{.customer = ui::chosenText(cmbCustomer),
                                           .location = ui::chosenText(cmbLocation),
                                           .fromDate = dtStart->value(),
                                           .toDate = dtEnd->value(),
                                           .customerTypes = lstType->tickedTexts(),
                                           .search = txtSearch->text()};
    return analysisReports.call(&AnalysisReports::ShowSalesByCustomerStateReport, o);
}

frmSalesByRep::frmSalesByRep(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByRep"_s, .caption = u"Sales By Rep Report"_s, .permission = perm::SalesByRep},
                       parent)
{
    // Here the key matters, unlike in the customer lists: run() sends the rep's number and not the
    // name. The entry for all reps therefore needs a key of its own, 0, which the report receives
    // as repId.
    cmbSalesRep = keyedPickList(u"cmbSalesRep"_s, records::activeSalesReps, core::ListEntry{reports::AllSalesReps, 0},
                                TypeAhead::Yes);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    cmbState = pickList(u"cmbState"_s, records::stateNames, reports::AllStates);
    txtSearch = searchBox();
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    optAccrual = option(u"optAccrual"_s, u"Accrual Basis"_s);
    optCash = option(u"optCash"_s, u"Cash Basis"_s);
    // Accrual is the basis the dialog opens with. Without this line neither button would be set
    // here, although run() would still report accrual, because it looks at optCash alone.
    optAccrual->setChecked(true);
    chkHideCost = checkBox(u"chkHideCost"_s, u"Hide Cost Information"_s);
    chkSummary = checkBox(u"chkSummary"_s, u"Summarize Accounts"_s);
    addRow(u"Sales Rep"_s, cmbSalesRep);
    addRow(u"Type"_s, lstType);
    addRow(u"State"_s, cmbState);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    // Both buttons share one row without a label, and the stretch after them keeps them together
    // at its left end.
    auto* basis = new QHBoxLayout;
    basis->addWidget(optAccrual);
    basis->addWidget(optCash);
    basis->addStretch();
    addRow(basis);
    addRow(chkHideCost);
    addRow(chkSummary);
}

// Only optCash is read for the basis: chosen, it gives cashBasis = true, and in every other case
// the report is on accrual. A third basis would need more than this one flag.
bool frmSalesByRep::run()
{
    reports::SalesByRepOptions o{.repId = cmbSalesRep->chosenKey().toInt(),
                                 .fromDate = dtStart->value(),
                                 .toDate = dtEnd->value(),
                                 .cashBasis = optCash->isChecked(),
                                 .customerTypes = lstType->tickedTexts(),
                                 .summary = chkSummary->isChecked(),
                                 .search = txtSearch->text(),
                                 .state = ui::chosenText(cmbState),
                                 .orderType = ui::chosenText(cmbOrderType),
                                 .hideCost = chkHideCost->isChecked()};
    return analysisReports.call(&AnalysisReports::ShowSalesByRepReport, o);
}

// Narrows the choice to a rep and a period. The rep list is keyed as in frmSalesByRep but is
// created without asking for type-ahead.
frmSalesRepSummaryReport::frmSalesRepSummaryReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesRepSummaryReport"_s,
                        .caption = u"Sales Rep Summary Report"_s,
                        .permission = perm::SalesByCustomer},
                       parent)
{
    cmbSalesRep = keyedPickList(u"cmbSalesRep"_s, records::activeSalesReps, core::ListEntry{reports::AllSalesReps, 0});
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Sales Rep"_s, cmbSalesRep);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

// The rep goes out as the number of the chosen entry, so picking all reps sends repId 0 with the
// two dates.
bool frmSalesRepSummaryReport::run()
{
    reports::SalesRepSummaryOptions o{.repId = cmbSalesRep->chosenKey().toInt(),
                                      .fromDate = dtStart->value(),
                                      .toDate = dtEnd->value()};
    return analysisReports.call(&AnalysisReports::ShowSalesRepSummaryDetailReport, o);
}

} // namespace reportdialogs
