/*
 * Builds the option dialogs of the item reports and hands the user's choices to the report
 * procedures. A constructor creates the controls first and then lays them out with addRow in the
 * order they appear, and the lists take their entries from the records functions passed to them.
 * Where a report needs a minimum choice, check() turns down an incomplete one; run() then reads
 * the controls and calls through the shared analysisReports slot. The procedure's answer is
 * returned unchanged, so a report that was not shown counts as a failed run.
 */
#include "reportdialogs/ItemDialogs.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "reportdialogs/UsersLocation.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace reportdialogs {

using reports::sentinel::AllCategories;

frmItemHistoryReport::frmItemHistoryReport(QWidget* parent)
    : ui::ReportDialog(
          {.name = u"frmItemHistoryReport"_s, .caption = u"Item History Report"_s, .permission = perm::ItemHistoryReport},
          parent)
{
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames);
    // The lambda captures the dialog and reads cmbLocation only when it runs, so the list must
    // have been created by then. This list has no entry for all locations, since the report covers
    // a single one.
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(cmbLocation); });
    cmbItem = documentList(u"cmbItem"_s, records::itemList, TypeAhead::Yes, core::ListEntry{reports::AllItems, 0});
    cmbCategory = pickList(u"cmbCategory"_s, records::categoryNames, AllCategories);
    txtSearch = searchBox();
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkOnHand = checkBox(u"chkOnHand"_s, u"On Hand Only"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Item"_s, cmbItem);
    addRow(u"Category"_s, cmbCategory);
    addRow(u"Search"_s, txtSearch);
    addRow(u"Begin Date"_s, dtStart);
    addRow(u"End Date"_s, dtEnd);
    addRow(chkOnHand);
}

bool frmItemHistoryReport::check()
{
    // The entry for all items counts as a choice because its text is not empty. With "**All
    // Items**" and no location the first test passes and the second fails, so the message appears
    // and the dialog is not run.
    if (!ui::chosenText(cmbItem).isEmpty() && !ui::chosenText(cmbLocation).isEmpty())
        return true;
    ui::Messages::ok(u"You must select an Item and Location."_s, u"Invalid Selection"_s);
    return false;
}

bool frmItemHistoryReport::run()
{
    // The ID alone cannot tell all items from no item, because an empty key also converts to 0.
    // The check() above rules out the empty choice, and the name goes along with the ID.
    const reports::ItemHistoryOptions o{.itemId = cmbItem->chosenKey().toInt(),
                                        .itemName = ui::chosenText(cmbItem),
                                        .location = ui::chosenText(cmbLocation),
                                        .onHandOnly = chkOnHand->isChecked(),
                                        .category = ui::chosenText(cmbCategory),
                                        .search = txtSearch->text(),
                                        .fromDate = dtStart->value(),
                                        .toDate = dtEnd->value()};
    return analysisReports.call(&AnalysisReports::ShowItemHistoryReport, o);
}

frmItemPriceListReport::frmItemPriceListReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmItemPriceListReport"_s, .caption = u"Item Price List Report"_s}, parent)
{
    lstItem = longTickList(u"lstItem"_s, records::itemList);
    lstItem->setMinimumHeight(320);
    addRow(lstItem);
}

bool frmItemPriceListReport::check()
{
    // The list has no entry for all items, so at least one tick is needed to give the report an
    // ID.
    if (!lstItem->tickedKeys().isEmpty())
        return true;
    ui::Messages::ok(u"You must select an Item."_s, u"Invalid Selection"_s);
    return false;
}

bool frmItemPriceListReport::run()
{
    // The procedure takes a plain list of IDs instead of an options struct, so the ticks are the
    // whole request.
    return analysisReports.call(&AnalysisReports::ShowItemPriceListReport, ui::tickedIds(lstItem));
}

frmItemContinuityReport::frmItemContinuityReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmItemContinuityReport"_s,
                        .caption = u"Item Continuity Report"_s,
                        .after = AfterRun::StaysOpen},
                       parent)
{
    // The entry for all items can have an empty key here because run() passes the chosen text and
    // not the key.
    cmbItem = documentList(u"cmbItem"_s, records::activeItemList, TypeAhead::Yes, core::ListEntry{reports::AllItems, {}});
    cmbCategory = pickList(u"cmbCategory"_s, records::categoryNames, AllCategories, TypeAhead::Yes);
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes, core::ListEntry{reports::AllCustomers, {}});
    optSortByItem = option(u"optSortByItem"_s, u"Sort By Item"_s);
    optSortByCustomer = option(u"optSortByCustomer"_s, u"Sort By Customer"_s);
    // One sort is chosen from the start, because run() takes an unchecked optSortByItem to mean
    // the customer sort.
    optSortByItem->setChecked(true);
    chkInActives = checkBox(u"chkInActives"_s, u"Include InActives"_s);
    addRow(u"Item"_s, cmbItem);
    addRow(u"Category"_s, cmbCategory);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(optSortByItem);
    addRow(optSortByCustomer);
    addRow(chkInActives);
}

bool frmItemContinuityReport::run()
{
    // The location is not a filter of these reports.
    const reports::ItemContinuityOptions o{.item = ui::chosenText(cmbItem),
                                           .category = ui::chosenText(cmbCategory),
                                           .customer = ui::chosenText(cmbCustomer),
                                           .location = {},
                                           .includeInactive = chkInActives->isChecked()};
    // Both sorts share the same options, and only the procedure differs. A new filter therefore
    // has to be set once, in the struct above, to reach both reports.
    if (optSortByItem->isChecked())
        return analysisReports.call(&AnalysisReports::ShowItemContinuityByItemReport, o);
    return analysisReports.call(&AnalysisReports::ShowItemContinuityByCustomerReport, o);
}

frmItemVendorReport::frmItemVendorReport(QWidget* parent)
    : ui::ReportDialog(
          {.name = u"frmItemVendorReport"_s, .caption = u"Item Vendor Report"_s, .permission = perm::ItemDetailReport},
          parent)
{
    cmbVendor = documentList(u"cmbVendor"_s, records::vendorList, TypeAhead::Yes, core::ListEntry{reports::sentinel::AllVendorsWide, {}});
    chkActiveOnly = checkBox(u"chkActiveOnly"_s, u"Active Only"_s);
    optVendor = option(u"optVendor"_s, u"Sort By Vendor"_s);
    optItem = option(u"optItem"_s, u"Sort By Item"_s);
    optVendor->setChecked(true);
    addRow(u"Vendor"_s, cmbVendor);
    addRow(chkActiveOnly);
    // The two sort options share one row, and the stretch after them takes up the spare width so
    // that they stay together at its start.
    auto* sort = new QHBoxLayout;
    sort->addWidget(optVendor);
    sort->addWidget(optItem);
    sort->addStretch();
    addRow(sort);
}

bool frmItemVendorReport::run()
{
    // The arguments are matched by position and the last two are both bool, so swapping them would
    // still compile. Only optVendor is read for the sort: with "Sort By Item" chosen it is
    // unchecked and sortByVendor is false.
    return analysisReports.call(&AnalysisReports::ShowItemVendorReport, ui::chosenText(cmbVendor),
                                chkActiveOnly->isChecked(), optVendor->isChecked());
}

} // namespace reportdialogs
