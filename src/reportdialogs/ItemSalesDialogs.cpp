/*
 * Builds the option dialogs for sales by item, by item only and by state. The choices travel as
 * display texts, with sentinel texts standing for all entries, and run() gathers them in an
 * options struct for a procedure in the analysisReports slot. The first dialog can lead to three
 * different reports: its grouping options pick the procedure and also control whether the second
 * pair of dates can be edited. The struct is a local, non-const variable because these procedures
 * may change it; such a change stays in the struct and does not reach the date pickers.
 */
#include "reportdialogs/ItemSalesDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace reportdialogs {

frmSalesByItem::frmSalesByItem(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByItem"_s, .caption = u"Sales By Item Report"_s, .permission = perm::SalesByItem},
                       parent)
{
    // Items and customers are passed on by text, so the entries for all of them need no key.
    cmbItem = documentList(u"cmbItem"_s, records::itemList, TypeAhead::Yes, core::ListEntry{reports::AllItems, {}});
    txtSearch = searchBox();
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations, TypeAhead::Yes);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    // No entry for all order types is passed here, unlike the location list above.
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    optItem = option(u"optItem"_s, u"Group By Item"_s);
    optCustomer = option(u"optCustomer"_s, u"Group By Customer"_s);
    optCustomerSummary = option(u"optCustomerSummary"_s, u"Group By Customer Summary"_s);
    // This comes before the toggled signals are connected below, so no handler runs for it.
    // Form_Load sets the matching state of the second dates.
    optItem->setChecked(true);
    dtStart2 = datePicker(u"dtStart2"_s);
    dtEnd2 = datePicker(u"dtEnd2"_s);
    addRow(u"Item"_s, cmbItem);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, lstType);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    auto* grouping = new QHBoxLayout;
    grouping->addWidget(optItem);
    grouping->addWidget(optCustomer);
    grouping->addStretch();
    addRow(grouping);
    addRow(optCustomerSummary);
    // These rows carry the same labels as the first pair, so their place right below the summary
    // option is what tells the user which period they set.
    addRow(u"Begin Date"_s, dtStart2);
    addRow(u"End Date"_s, dtEnd2);

    // One group: a click on either option chooses it and leaves the others.
    for (auto [opt, handler] : {std::pair{optItem, &frmSalesByItem::optItem_Click},
                                std::pair{optCustomer, &frmSalesByItem::optCustomer_Click},
                                std::pair{optCustomerSummary, &frmSalesByItem::optCustomerSummary_Click}})
        ui::on(opt, &QRadioButton::toggled, this, [this, handler](bool on) {
            // Changing the choice emits toggled twice, once for the option switched off and once
            // for the one switched on. Going from optItem to optCustomerSummary sends false from
            // the first and true from the second, and only the true one runs its handler. Since
            // toggled is used and not clicked, a change made by code is followed as well.
            if (on)
                (this->*handler)();
        });
}

void frmSalesByItem::Form_Load()
{
    // The base class loads first, so the second dates are set from the option that is checked once
    // loading is done.
    ui::ReportDialog::Form_Load();
    enableSecondPeriod();
}

// Reads the state from the summary option itself instead of taking an argument, so the three click
// handlers and Form_Load can share it and calling it again does no harm.
void frmSalesByItem::enableSecondPeriod()
{
    const bool summary = optCustomerSummary->isChecked();
    dtStart2->setEnabled(summary);
    dtEnd2->setEnabled(summary);
}

void frmSalesByItem::optItem_Click() { enableSecondPeriod(); }
void frmSalesByItem::optCustomer_Click() { enableSecondPeriod(); }
void frmSalesByItem::optCustomerSummary_Click() { enableSecondPeriod(); }

bool frmSalesByItem::run()
{
    const QString item = ui::chosenText(cmbItem), customer = ui::chosenText(cmbCustomer),
                  location = ui::chosenText(cmbLocation), orderType = ui::chosenText(cmbOrderType);
    // The summary is handled first because it needs a struct with two periods. The upper dates
    // become period 1 and the lower ones period 2: January 2024 above and January 2023 below
    // arrive as fromDate1 to toDate1 and fromDate2 to toDate2. The other two groupings ignore the
    // lower dates, whatever they still hold.
    if (optCustomerSummary->isChecked()) {
        reports::CustomerTwoPeriodSalesOptions o{.item = item,
                                                 .customer = customer,
                                                 .location = location,
                                                 .fromDate1 = dtStart->value(),
                                                 .toDate1 = dtEnd->value(),
                                                 .customerTypes = lstType->tickedTexts(),
                                                 .search = txtSearch->text(),
                                                 .orderType = orderType,
                                                 .fromDate2 = dtStart2->value(),
                                                 .toDate2 = dtEnd2->value()};
        return analysisReports.call(&AnalysisReports::ShowCustomerTwoPeriodSalesReport, o);
    }
    reports::SalesByItemOptions o{.item = item,
                                  .customer = customer,
                                  .location = location,
                                  .fromDate = dtStart->value(),
                                  .toDate = dtEnd->value(),
                                  .customerTypes = lstType->tickedTexts(),
                                  .search = txtSearch->text(),
                                  .orderType = orderType};
    // The summary has already returned, so an unchecked optItem leaves only the customer grouping.
    // The same struct goes to both procedures, which relies on their option types being
    // interchangeable.
    if (optItem->isChecked())
        return analysisReports.call(&AnalysisReports::ShowSalesByItemReport, o);
    return analysisReports.call(&AnalysisReports::ShowSalesByCustomerItemReport, o);
}

frmSalesByItemOnly::frmSalesByItemOnly(QWidget* parent)
    : ui::ReportDialog(
          {.name = u"frmSalesByItemOnly"_s, .caption = u"Sales By Item Only Report"_s, .permission = perm::SalesByItem},
          parent)
{
    cmbItem = documentList(u"cmbItem"_s, records::itemList, TypeAhead::Yes, core::ListEntry{reports::AllItems, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    txtSearch = searchBox();
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // Qt reads a single ampersand in a button's text as a shortcut mark, so it is doubled to show
    // one: "Hide 0 Ordered & Shipped".
    chkHideZero = checkBox(u"chkHideZero"_s, u"Hide 0 Ordered && Shipped"_s);
    addRow(u"Item"_s, cmbItem);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Type"_s, lstType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkHideZero);
}

bool frmSalesByItemOnly::run()
{
    // C++20 wants designated initialisers in the order the struct declares its members, so a new
    // option must be placed here to match.
    reports::SalesByItemOnlyOptions o{.item = ui::chosenText(cmbItem),
                                      .location = ui::chosenText(cmbLocation),
                                      .fromDate = dtStart->value(),
                                      .toDate = dtEnd->value(),
                                      .search = txtSearch->text(),
                                      .customerTypes = lstType->tickedTexts(),
                                      .hideZero = chkHideZero->isChecked()};
    return analysisReports.call(&AnalysisReports::ShowSalesByItemOnlyReport, o);
}

frmSalesByState::frmSalesByState(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByState"_s, .caption = u"Sales By State Report"_s, .permission = perm::SalesByItem},
                       parent)
{
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations, TypeAhead::Yes);
    // The empty argument means that no entry for all states is offered, which is why check() has
    // to ask for one.
    cmbState = pickList(u"cmbState"_s, records::stateNames, {}, TypeAhead::Yes);
    txtSearch = searchBox();
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"State"_s, cmbState);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmSalesByState::check()
{
    // Only the state is tested, as the location list has an entry for all locations to fall back
    // on.
    if (!ui::chosenText(cmbState).isEmpty())
        return true;
    ui::Messages::ok(u"You must select a Location and State"_s, u"Required Information"_s);
    return false;
}

bool frmSalesByState::run()
{
    reports::SalesByStateOptions o{.location = ui::chosenText(cmbLocation),
                                   .fromDate = dtStart->value(),
                                   .toDate = dtEnd->value(),
                                   .state = ui::chosenText(cmbState),
                                   .search = txtSearch->text()};
    return analysisReports.call(&AnalysisReports::ShowSalesByStateReport, o);
}

} // namespace reportdialogs
