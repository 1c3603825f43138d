/*
 * Lets the user choose the filters for four sales and promise date reports and hands them to the
 * report code. Each constructor creates the input controls and lays them out, and each run()
 * copies their current values into an options struct and passes it on through analysisReports,
 * returning that call's result. The list sources are passed as functions and not called here,
 * since a constructor has no database connection. Only the item sales summary tests its input in
 * check() before it can run; the other dialogs pass on what the controls hold.
 */
#include "reportdialogs/CategoryDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "reportdialogs/UsersLocation.h"
#include "shell/PermissionNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace reportdialogs {

frmSalesByCategory::frmSalesByCategory(QWidget* parent)
    : ui::ReportDialog(
          {.name = u"frmSalesByCategory"_s, .caption = u"Sales By Category Report"_s, .permission = perm::SalesByItem},
          parent)
{
    // The list holds active locations only, with an extra entry for all of them. A location that
    // is no longer active can't be picked by itself.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations);
    txtSearch = searchBox();
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmSalesByCategory::run()
{
    // Designated initializers must follow the order in which the struct declares its members, so
    // search comes last here although its box stands second in the dialog.
    reports::SalesByCategoryOptions o{.location = ui::chosenText(cmbLocation),
                                      .fromDate = dtStart->value(),
                                      .toDate = dtEnd->value(),
                                      .search = txtSearch->text()};
    return analysisReports.call(&AnalysisReports::ShowSalesByCategoryReport, o);
}

frmSalesByCategoryAndCustomer::frmSalesByCategoryAndCustomer(QWidget* parent)
    : ui::ReportDialog({.name = u"frmSalesByCategoryAndCustomer"_s,
                        .caption = u"Sales By Category & Customer"_s,
                        .permission = perm::SalesByItem},
                       parent)
{
    // Categories and customer types are tick lists because several may be chosen; run() sends the
    // ticked names, an empty list when nothing is ticked.
    lstCategory = tickList(u"lstCategory"_s, records::categoryNames);
    txtSearch = searchBox();
    // The customer list can be very long, so it is given as a db::EntryList source and not as a
    // list of names. The extra entry for all customers has an empty key, which does no harm
    // because run() sends the text shown and not the key.
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations, TypeAhead::Yes);
    lstType = tickList(u"lstType"_s, records::customerTypeNames);
    // Unlike the location and the customer, the order type is given no entry for all types, and
    // nothing here insists on a choice.
    cmbOrderType = pickList(u"cmbOrderType"_s, records::orderTypeNames);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Category"_s, lstCategory);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Type"_s, lstType);
    addRow(u"Order Type"_s, cmbOrderType);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
}

bool frmSalesByCategoryAndCustomer::run()
{
    // Categories and types travel as names, not IDs, so the report has to match them by name.
    reports::SalesByCategoryAndCustomerOptions o{.categories = lstCategory->tickedTexts(),
                                                 .customer = ui::chosenText(cmbCustomer),
                                                 .location = ui::chosenText(cmbLocation),
                                                 .fromDate = dtStart->value(),
                                                 .toDate = dtEnd->value(),
                                                 .customerTypes = lstType->tickedTexts(),
                                                 .search = txtSearch->text(),
                                                 .orderType = ui::chosenText(cmbOrderType)};
    return analysisReports.call(&AnalysisReports::ShowSalesByCategoryAndCustomerReport, o);
}

frmItemSalesSummaryReport::frmItemSalesSummaryReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmItemSalesSummaryReport"_s,
                        .caption = u"Item Sales Summary Report"_s,
                        .after = AfterRun::StaysOpen},
                       parent)
{
    // No entry for all locations is added here: check() demands a location, and this report runs
    // for a single one.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames);
    // The start location is set when the dialog loads, as the constructor only sets up the box.
    // The connection handed to the function is not needed, so the parameter has no name.
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(cmbLocation); });
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    // Both lists take the complete sources, so inactive items and customers can be ticked too and
    // their past sales reported.
    lstItem = longTickList(u"lstItem"_s, records::itemList);
    lstCustomer = longTickList(u"lstCustomer"_s, records::customerList);
    btnSelectAllItem = ui::button(this, u"btnSelectAllItem"_s, u"Select All"_s);
    btnSelectNoneItem = ui::button(this, u"btnSelectNoneItem"_s, u"Select None"_s);
    btnSelectAllCustomer = ui::button(this, u"btnSelectAllCustomer"_s, u"Select All"_s);
    btnSelectNoneCustomer = ui::button(this, u"btnSelectNoneCustomer"_s, u"Select None"_s);

    // The location at the top left, the dates at the top right; the two
    // tall lists side by side, each with its buttons under it.
    auto* grid = new QGridLayout;
    grid->addWidget(ui::caption(u"Location"_s, this), 0, 0);
    grid->addWidget(cmbLocation, 0, 1);
    grid->addWidget(ui::caption(u"Begin Date"_s, this), 0, 2);
    grid->addWidget(dtStart, 0, 3);
    grid->addWidget(ui::caption(u"End Date"_s, this), 1, 2);
    grid->addWidget(dtEnd, 1, 3);
    // The grid has four columns, and from this row down each half spans two of them: items in
    // columns 0 and 1, customers in 2 and 3. A new control in the upper rows must keep to this
    // split or the lists lose their alignment.
    grid->addWidget(new QLabel(u"Select Items"_s, this), 2, 0, 1, 2);
    grid->addWidget(new QLabel(u"Select Customers"_s, this), 2, 2, 1, 2);
    grid->addWidget(lstItem, 3, 0, 1, 2);
    grid->addWidget(lstCustomer, 3, 2, 1, 2);
    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(btnSelectAllItem);
    itemButtons->addWidget(btnSelectNoneItem);
    // The stretch takes up the spare width, so the buttons stay together at the left edge of their
    // list.
    itemButtons->addStretch();
    auto* customerButtons = new QHBoxLayout;
    customerButtons->addWidget(btnSelectAllCustomer);
    customerButtons->addWidget(btnSelectNoneCustomer);
    customerButtons->addStretch();
    grid->addLayout(itemButtons, 4, 0, 1, 2);
    grid->addLayout(customerButtons, 4, 2, 1, 2);
    for (ui::ListBox* list : {lstItem, lstCustomer})
        list->setMinimumSize(260, 300);
    // The whole grid goes in as a single row without a caption, since the grid carries its own
    // captions.
    addRow(grid);

    ui::on(btnSelectAllItem, &QPushButton::clicked, this, &frmItemSalesSummaryReport::btnSelectAllItem_Click);
    ui::on(btnSelectNoneItem, &QPushButton::clicked, this, &frmItemSalesSummaryReport::btnSelectNoneItem_Click);
    ui::on(btnSelectAllCustomer, &QPushButton::clicked, this, &frmItemSalesSummaryReport::btnSelectAllCustomer_Click);
    ui::on(btnSelectNoneCustomer, &QPushButton::clicked, this, &frmItemSalesSummaryReport::btnSelectNoneCustomer_Click);
}

void frmItemSalesSummaryReport::btnSelectAllItem_Click() { lstItem->setAllTicked(true); }
void frmItemSalesSummaryReport::btnSelectNoneItem_Click() { lstItem->setAllTicked(false); }
void frmItemSalesSummaryReport::btnSelectAllCustomer_Click() { lstCustomer->setAllTicked(true); }
void frmItemSalesSummaryReport::btnSelectNoneCustomer_Click() { lstCustomer->setAllTicked(false); }

bool frmItemSalesSummaryReport::check()
{
    // Items are tested by key and customers by text, the same forms run() sends. One message
    // covers the three conditions: with a location and a customer chosen but no item ticked, the
    // user still reads the full sentence and the report does not run.
    if (!ui::chosenText(cmbLocation).isEmpty() && !lstCustomer->tickedTexts().isEmpty()
        && !lstItem->tickedKeys().isEmpty())
        return true;
    ui::Messages::ok(u"You must select an Item, Customer, and Location."_s, u"Invalid Selection"_s);
    return false;
}

bool frmItemSalesSummaryReport::run()
{
    // Items go by ID but customers by name, so two items of the same name stay apart, while
    // customers of the same name can't be told apart in the options.
    const reports::ItemSalesSummaryOptions o{.itemIds = ui::tickedIds(lstItem),
                                             .customers = lstCustomer->tickedTexts(),
                                             .location = ui::chosenText(cmbLocation),
                                             .fromDate = dtStart->value(),
                                             .toDate = dtEnd->value()};
    return analysisReports.call(&AnalysisReports::ShowItemSalesSummaryReport, o);
}

frmPromiseDateReport::frmPromiseDateReport(QWidget* parent)
    : ui::ReportDialog(
          {.name = u"frmPromiseDateReport"_s, .caption = u"Promise Date Report"_s, .permission = perm::SalesByItem},
          parent)
{
    // Only one item can be chosen, or the entry for all items. That entry has an empty key where
    // the others carry an ID, so code that reads the key must expect none.
    cmbItem = documentList(u"cmbItem"_s, records::itemList, TypeAhead::Yes, core::ListEntry{reports::AllItems, {}});
    txtSearch = searchBox();
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, reports::AllLocations, TypeAhead::Yes);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    addRow(u"Item"_s, cmbItem);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
    // The range applies to promise dates, which the captions say because the controls themselves
    // are the same date pickers the sales dialogs use.
    addRow(u"Promise Date Begin:"_s, dtStart);
    addRow(u"Promise Date End:"_s, dtEnd);
}

bool frmPromiseDateReport::run()
{
    // The item is sent by its text, unlike the item sales summary, which sends IDs; the entry for
    // all items therefore arrives as a text too.
    reports::PromiseDateOptions o{.item = ui::chosenText(cmbItem),
                                  .customer = ui::chosenText(cmbCustomer),
                                  .location = ui::chosenText(cmbLocation),
                                  .fromDate = dtStart->value(),
                                  .toDate = dtEnd->value(),
                                  .search = txtSearch->text()};
    return analysisReports.call(&AnalysisReports::ShowPromiseDateReport, o);
}

} // namespace reportdialogs
