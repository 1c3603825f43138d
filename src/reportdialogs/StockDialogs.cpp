/*
 * Builds the option dialogs for stock reports, tests their choices and starts the reports.
 * AvailabilityDialog holds the controls and the location check that the two available inventory
 * dialogs share; each of them adds its own caption, rows and run(). The other dialogs derive from
 * ui::ReportDialog directly. In each case check() has to succeed before run(), most clearly in
 * frmInventoryAndOrderStatusReport, where run() dereferences numbers that only check() has tested.
 * Several dialogs open on the user's own location, while frmAvailInvByCustomer opens on a fixed
 * one.
 */
#include "reportdialogs/StockDialogs.h"

#include "platform/format/Conversions.h"
#include "platform/format/Limits.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "records/Lists.h"
#include "reportdialogs/HandOffs.h"
#include "reportdialogs/UsersLocation.h"
#include "reports/AvailabilityFill.h"
#include "shell/PermissionNames.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace reportdialogs {

namespace {

// Title shared by the checks of the availability, reorder and status dialogs, so that a change of
// wording reaches all three. The prompt below is shared by the first two.
QString invalidSelection() { return u"Invalid Selection"_s; }
QString chooseALocation() { return u"You must select a location."_s; }

// The weeks the status report reaches back over: a hundred years at most,
// so that its sales windows start within the calendar (a count that
// reached before year 1 sold nothing and dropped items) and the days it
// works out stay far inside its numbers.
constexpr format::Limit ReportWeeks{Money::fromWhole(5'200)};

} // namespace

// Creates the shared controls but adds no rows, because a derived dialog may want rows of its own
// above them. Each derived constructor must call addLocationRows() itself.
AvailabilityDialog::AvailabilityDialog(Setup setup, QWidget* parent) : ui::ReportDialog(std::move(setup), parent)
{
    lstLocation = tickList(u"lstLocation"_s, records::activeLocationNames);
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(lstLocation); });
    optName = option(u"optName"_s, u"Order by Name"_s);
    optCat = option(u"optCat"_s, u"Order By Category"_s);
    // By name is the opening order. The run() methods read optName alone, so optCat is there to
    // switch it off: byName = false is what asks for the order by category.
    optName->setChecked(true);
    chkAvail = checkBox(u"chkAvail"_s, u"Show Zero Quantity Available Items"_s);
    chkActiveOnly = checkBox(u"chkActiveOnly"_s, u"Print Active Items Only"_s);
}

// Kept apart from the constructor so that the derived class decides where the shared block goes:
// frmAvailableInventoryAsOfReport puts its date above it.
void AvailabilityDialog::addLocationRows()
{
    addRow(u"Location"_s, lstLocation);
    addRow(optName);
    addRow(optCat);
    addRow(chkAvail);
    addRow(chkActiveOnly);
}

// One ticked location is enough, and several are allowed. An empty list is stopped here and so
// never reaches the run() of either derived dialog.
bool AvailabilityDialog::check()
{
    if (!lstLocation->tickedTexts().isEmpty())
        return true;
    ui::Messages::ok(chooseALocation(), invalidSelection());
    return false;
}

frmAvailableInventoryReport::frmAvailableInventoryReport(QWidget* parent)
    : AvailabilityDialog({.name = u"frmAvailableInventoryReport"_s, .caption = u"Available Inventory Report"_s}, parent)
{
    addLocationRows();
}

// The three flags are passed by position: zero quantities, by name, active only. All are bool, so
// exchanging two of them would compile and change the report unnoticed. Order by category with
// both boxes unticked passes false, false, false.
bool frmAvailableInventoryReport::run()
{
    return analysisReports.call(&AnalysisReports::ShowAvailableInventoryReport, lstLocation->tickedTexts(),
                                chkAvail->isChecked(), optName->isChecked(), chkActiveOnly->isChecked());
}

frmAvailableInventoryAsOfReport::frmAvailableInventoryAsOfReport(QWidget* parent)
    // Not the caption of its sister without a date: the Window menu tells them apart.
    : AvailabilityDialog(
          {.name = u"frmAvailableInventoryAsOfReport"_s, .caption = u"Available Inventory As Of Date Report"_s}, parent)
{
    dtDate = datePicker(u"dtDate"_s);
    addRow(u"As Of"_s, dtDate);
    addLocationRows();
    // By default Qt's tab order follows the creation of the widgets, and the base constructor made
    // lstLocation before dtDate existed. This call makes the list follow the date, as the rows do.
    setTabOrder(dtDate, lstLocation);
}

// Carries the same three flags as its sister, but by name in an options struct, together with the
// date.
bool frmAvailableInventoryAsOfReport::run()
{
    const reports::AvailableInventoryAsOfOptions o{.locations = lstLocation->tickedTexts(),
                                                   .includeZero = chkAvail->isChecked(),
                                                   .byName = optName->isChecked(),
                                                   .activeOnly = chkActiveOnly->isChecked(),
                                                   .asOfDate = dtDate->value()};
    return analysisReports.call(&AnalysisReports::ShowAvailableInventoryAsOfReport, o);
}

frmReorderReport::frmReorderReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmReorderReport"_s, .caption = u"Inventory Reorder Report"_s}, parent)
{
    // The empty third argument means no extra entry for all locations; it is spelled out only to
    // reach the type-ahead argument after it.
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, {}, TypeAhead::Yes);
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(cmbLocation); });
    addRow(u"Location"_s, cmbLocation);
}

// The user's location is normally chosen already, so this catches a box left without a choice.
bool frmReorderReport::check()
{
    if (!ui::chosenText(cmbLocation).isEmpty())
        return true;
    ui::Messages::ok(chooseALocation(), invalidSelection());
    return false;
}

bool frmReorderReport::run()
{
    return analysisReports.call(&AnalysisReports::ShowReorderReport, ui::chosenText(cmbLocation));
}

frmInventoryAndOrderStatusReport::frmInventoryAndOrderStatusReport(QWidget* parent)
    : ui::ReportDialog({.name = u"frmInventoryAndOrderStatusReport"_s,
                        .caption = u"Inventory & Order Status Report"_s,
                        .permission = perm::InventoryAndOrderStatusReport},
                       parent)
{
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, {}, TypeAhead::Yes);
    fillAtLoad([this](db::Connection&) { openOnUsersLocation(cmbLocation); });
    // The vendor list has an entry for all vendors, so check() does not ask for a vendor.
    cmbVendor = documentList(u"cmbVendor"_s, records::vendorList, TypeAhead::No, core::ListEntry{reports::sentinel::AllVendorsWide, {}});
    txtAverage1 = ui::textBox(this, u"txtAverage1"_s);
    txtAverage2 = ui::textBox(this, u"txtAverage2"_s);
    txtAverage3 = ui::textBox(this, u"txtAverage3"_s);
    txtReorder = ui::textBox(this, u"txtReorder"_s);
    // These openings let the week counts pass check() untouched: averages over 4, 8 and 12 weeks
    // and a reorder span of 8. The boxes are plain text boxes, so whatever is typed over them is
    // judged only in check().
    txtAverage1->setText(u"4"_s);
    txtAverage2->setText(u"8"_s);
    txtAverage3->setText(u"12"_s);
    txtReorder->setText(u"8"_s);
    dtStart = datePicker(u"dtStart"_s);
    dtEnd = datePicker(u"dtEnd"_s);
    chkZero = checkBox(u"chkZero"_s, u"Show Zero Quantity Items"_s);
    chkShowAll = checkBox(u"chkShowAll"_s, u"Show All Items"_s);
    chkInActives = checkBox(u"chkInActives"_s, u"Include InActives"_s);
    addRow(u"Location"_s, cmbLocation);
    addRow(u"Vendor"_s, cmbVendor);
    addRow(u"Average 1 Weeks"_s, txtAverage1);
    addRow(u"Average 2 Weeks"_s, txtAverage2);
    addRow(u"Average 3 Weeks"_s, txtAverage3);
    addRow(u"ReOrder Weeks"_s, txtReorder);
    addRow(u"Order Date Start:"_s, dtStart);
    addRow(u"Order Date End:"_s, dtEnd);
    addRow(chkZero);
    addRow(chkShowAll);
    addRow(chkInActives);
}

// Works in two passes. The first asks for a location and for a number in each week box and answers
// with one general message; the second tests each number against ReportWeeks and names the box at
// fault. So "abc" brings up the general message, while 6000 is a number but lies above 5,200 and
// is refused under its caption.
bool frmInventoryAndOrderStatusReport::check()
{
    // Every week count must be a number: the report counts with them.
    const QLineEdit* boxes[] = {txtAverage1, txtAverage2, txtAverage3, txtReorder};
    const bool weeks = std::all_of(std::begin(boxes), std::end(boxes),
                                   [](const QLineEdit* box) { return format::toNumber(box->text()).has_value(); });
    if (!weeks || ui::chosenText(cmbLocation).isEmpty()) {
        ui::Messages::exclamation(u"You must select a location and enter a quantity for all three weeks."_s,
                                  invalidSelection());
        return false;
    }
    // Each within the weeks the report can count, named by its caption.
    const std::pair<const QLineEdit*, format::NumberField> fields[] = {
        {txtAverage1, {u"Average 1 Weeks", ReportWeeks}},
        {txtAverage2, {u"Average 2 Weeks", ReportWeeks}},
        {txtAverage3, {u"Average 3 Weeks", ReportWeeks}},
        {txtReorder, {u"ReOrder Weeks", ReportWeeks}},
    };
    // Stops at the first refused box, so the user sees one message at a time, in the order of the
    // rows. The captions repeat the labels given to addRow in the constructor and should change
    // with them.
    for (const auto& [box, field] : fields) {
        if (format::checkTyped(field, box->text()) != format::TypedCheck::Accepted) {
            ui::Messages::exclamation(format::refusalText(field), format::RangeError::title());
            return false;
        }
    }
    return true;
}

// Each week text is converted again and dereferenced untested. That is sound only after check()
// has found a number in all four boxes; a fifth week box would have to join both lists there.
bool frmInventoryAndOrderStatusReport::run()
{
    const reports::InventoryAndOrderStatusOptions o{.location = ui::chosenText(cmbLocation),
                                                    .weeks1 = *format::toNumber(txtAverage1->text()),
                                                    .weeks2 = *format::toNumber(txtAverage2->text()),
                                                    .weeks3 = *format::toNumber(txtAverage3->text()),
                                                    .zeroFlag = chkZero->isChecked(),
                                                    .reorderWeeks = *format::toNumber(txtReorder->text()),
                                                    .vendor = ui::chosenText(cmbVendor),
                                                    .showAll = chkShowAll->isChecked(),
                                                    .includeInactive = chkInActives->isChecked(),
                                                    .fromDate = dtStart->value(),
                                                    .toDate = dtEnd->value()};
    return analysisReports.call(&AnalysisReports::ShowInventoryAndOrderStatusReport, o);
}

frmAvailInvByCustomer::frmAvailInvByCustomer(QWidget* parent)
    : ui::ReportDialog({.name = u"frmAvailInvByCustomer"_s,
                        .caption = u"Available Inventory By Customer"_s,
                        .permission = perm::AvailableInventoryReport,
                        .after = AfterRun::StaysOpen,
                        .checkAt = CheckAt::UnderWaitCursor},
                       parent)
{
    // No entry for all customers is offered, unlike in the sales dialogs, as the report is for one
    // customer and needs that customer's key.
    cmbCustomer = documentList(u"cmbCustomer"_s, records::customerList, TypeAhead::Yes);
    cmbLocation = pickList(u"cmbLocation"_s, records::activeLocationNames, {}, TypeAhead::Yes);
    addRow(u"Customer"_s, cmbCustomer);
    addRow(u"Location"_s, cmbLocation);
}

// The base class's load goes first, so that the choice of the location is the last word and the
// inherited load work is still done.
void frmAvailInvByCustomer::Form_Load()
{
    ui::ReportDialog::Form_Load();
    // Without that location among the active ones, none is chosen.
    ui::chooseOrNone(cmbLocation, reports::AvailabilityStockLocation);
}

// Both boxes must hold a choice. The location can be empty even on opening, when the fixed stock
// location is not in the list.
bool frmAvailInvByCustomer::check()
{
    if (!ui::chosenText(cmbCustomer).isEmpty() && !ui::chosenText(cmbLocation).isEmpty())
        return true;
    ui::Messages::ok(u"You must select a Customer and Location."_s, u"Information Required"_s);
    return false;
}

// Sends the customer twice, as the text shown and as the number of its key, both taken from the
// same chosen entry.
bool frmAvailInvByCustomer::run()
{
    return analysisReports.call(&AnalysisReports::ShowCustomerAvailableInventoryReport, ui::chosenText(cmbCustomer),
                                cmbCustomer->chosenKey().toInt(), ui::chosenText(cmbLocation));
}

} // namespace reportdialogs
