/*
 * Puts recording functions in place of the analysis report procedures and prepares a wired program
 * with sample data for testing the dialogs that call them. A call from a dialog reaches a lambda,
 * which turns the options into a list of texts and hands them to record together with the
 * procedure's name. record stores the call and then shows, declines or throws as the outcome
 * setting says. The fixture wires the program before it adds data and signs in, and on the way out
 * it closes the windows before the commands and the base fixture go.
 */
#include "ReportDialogsFixture.h"

#include "app/Wiring.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;
using namespace reports;

namespace testing_support {

namespace {

QString text(const QString& s) { return s; }
// Without this overload a bool would be promoted to int and be recorded as 1 or 0.
QString text(bool b) { return b ? u"true"_s : u"false"_s; }
QString text(int n) { return QString::number(n); }
// QString::number keeps six significant digits by default: 12.5 gives "12.5", but 1234567.0 gives
// "1.23457e+06".
QString text(double d) { return QString::number(d); }
// Uses the program's own short date format, the same one todayText uses, so the two can be
// compared directly.
QString text(const QDate& d) { return format::shortDate(d); }
// The brackets keep a list apart from a plain text: A and B give "[A|B]", and an empty list gives
// "[]" rather than an empty string.
QString text(const QStringList& names) { return u'[' + names.join(u'|') + u']'; }
// Goes through the string list form, so ids 3 and 7 give "[3|7]".
QString text(const QList<int>& ids)
{
    QStringList out;
    for (int id : ids)
        out << QString::number(id);
    return text(out);
}

// Gives one entry per argument, in order, with the overload of text picked by type. An empty
// string still takes its place, so positions stay fixed. A new overload of text has to stand above
// this template, because lookup for Qt and built-in types does not find ones declared later.
template <typename... A>
QStringList texts(const A&... args)
{
    return {text(args)...};
}

// The overloads of args set the order in which each report's options are recorded. Tests compare
// by position, so moving a field here changes what they must expect. There are fewer option types
// than procedures that take one, so some procedures share an overload and only the recorded name
// tells them apart.
QStringList args(const SalesByCustomerOptions& o)
{
    return texts(o.customer, o.location, o.fromDate, o.toDate, o.customerTypes, o.search, o.orderType);
}
// Has no location entry, so the dates move up to second and third place, and the summary flag
// comes last.
QStringList args(const SalesByCustomerLocationOptions& o)
{
    return texts(o.customer, o.fromDate, o.toDate, o.customerTypes, o.search, o.orderType, o.summaryOnly);
}
QStringList args(const SalesByCustomerStateOptions& o)
{
    return texts(o.customer, o.location, o.fromDate, o.toDate, o.customerTypes, o.search);
}
QStringList args(const SalesByRepOptions& o)
{
    return texts(o.repId, o.fromDate, o.toDate, o.cashBasis, o.customerTypes, o.summary, o.search, o.state,
                 o.orderType, o.hideCost);
}
QStringList args(const SalesByItemOptions& o)
{
    return texts(o.item, o.customer, o.location, o.fromDate, o.toDate, o.customerTypes, o.search, o.orderType);
}
// The second period comes after the order type, as the ninth and tenth entries, apart from the
// first period in fourth and fifth place.
QStringList args(const CustomerTwoPeriodSalesOptions& o)
{
    return texts(o.item, o.customer, o.location, o.fromDate1, o.toDate1, o.customerTypes, o.search, o.orderType,
                 o.fromDate2, o.toDate2);
}
// Here search stands before the customer types, the reverse of SalesByItemOptions.
QStringList args(const SalesByItemOnlyOptions& o)
{
    return texts(o.item, o.location, o.fromDate, o.toDate, o.search, o.customerTypes, o.hideZero);
}
QStringList args(const SalesByStateOptions& o)
{
    return texts(o.location, o.fromDate, o.toDate, o.state, o.search);
}
QStringList args(const SalesRepSummaryOptions& o) { return texts(o.repId, o.fromDate, o.toDate); }
QStringList args(const SalesOrderSummaryOptions& o)
{
    return texts(o.openOnly, o.fromDate, o.toDate, o.customerTypes, o.orderType);
}
QStringList args(const OrdersEnteredByUserOptions& o) { return texts(o.fromDate, o.toDate); }
// The filters come first, then this period and the previous one as two pairs of dates, and the
// details flag last.
QStringList args(const PrevYearSalesComparisonOptions& o)
{
    return texts(o.customer, o.location, o.customerTypes, o.search, o.orderType, o.fromDate, o.toDate,
                 o.previousFromDate, o.previousToDate, o.details);
}
QStringList args(const SalesByCategoryOptions& o) { return texts(o.location, o.fromDate, o.toDate, o.search); }
QStringList args(const SalesByCategoryAndCustomerOptions& o)
{
    return texts(o.categories, o.customer, o.location, o.fromDate, o.toDate, o.customerTypes, o.search, o.orderType);
}
QStringList args(const ItemSalesSummaryOptions& o)
{
    return texts(o.itemIds, o.customers, o.location, o.fromDate, o.toDate);
}
QStringList args(const PromiseDateOptions& o)
{
    return texts(o.item, o.customer, o.location, o.fromDate, o.toDate, o.search);
}
QStringList args(const ShippingReportOptions& o) { return texts(o.customer, o.fromDate, o.toDate, o.orderType); }
QStringList args(const ItemOrderShipDetailOptions& o)
{
    return texts(o.customer, o.location, o.fromDate, o.toDate, o.detail);
}
// The first four entries match those recorded for ShowAvailableInventoryReport, with the date
// added as a fifth.
QStringList args(const AvailableInventoryAsOfOptions& o)
{
    return texts(o.locations, o.includeZero, o.byName, o.activeOnly, o.asOfDate);
}
// The weeks come before the flags and the vendor, and the dates close the list as the tenth and
// eleventh entries.
QStringList args(const InventoryAndOrderStatusOptions& o)
{
    return texts(o.location, o.weeks1, o.weeks2, o.weeks3, o.zeroFlag, o.reorderWeeks, o.vendor, o.showAll,
                 o.includeInactive, o.fromDate, o.toDate);
}
// Records both the id and the name of the item, so a test can see whether the two agree.
QStringList args(const ItemHistoryOptions& o)
{
    return texts(o.itemId, o.itemName, o.location, o.onHandOnly, o.category, o.search, o.fromDate, o.toDate);
}
QStringList args(const ItemContinuityOptions& o)
{
    return texts(o.item, o.category, o.customer, o.location, o.includeInactive);
}
QStringList args(const ShipmentDetailOptions& o)
{
    return texts(o.location, o.fromDate, o.toDate, o.pricePerYard, o.customerType);
}

} // namespace

// Each lambda captures this, so the object must stay in place for as long as the procedures can be
// called. With auto& the option type selects the matching args overload. Designated initializers
// must follow the order in which the struct declares its fields, so a new procedure has to go in
// at its own place.
RecordedReports::RecordedReports()
    : m_provided(reportdialogs::analysisReports,
                 {
                     .ShowSalesByCustomerReport = [this](auto& o) { return record(u"ShowSalesByCustomerReport"_s, args(o)); },
                     .ShowSalesByCustomerDetailReport =
                         [this](auto& o) { return record(u"ShowSalesByCustomerDetailReport"_s, args(o)); },
                     .ShowSalesByCustomerLocationReport =
                         [this](auto& o) { return record(u"ShowSalesByCustomerLocationReport"_s, args(o)); },
                     .ShowSalesByCustomerStateReport =
                         [this](auto& o) { return record(u"ShowSalesByCustomerStateReport"_s, args(o)); },
                     .ShowSalesByRepReport = [this](auto& o) { return record(u"ShowSalesByRepReport"_s, args(o)); },
                     .ShowSalesByItemReport = [this](auto& o) { return record(u"ShowSalesByItemReport"_s, args(o)); },
                     .ShowSalesByCustomerItemReport =
                         [this](auto& o) { return record(u"ShowSalesByCustomerItemReport"_s, args(o)); },
                     .ShowCustomerTwoPeriodSalesReport =
                         [this](auto& o) { return record(u"ShowCustomerTwoPeriodSalesReport"_s, args(o)); },
                     .ShowSalesByItemOnlyReport = [this](auto& o) { return record(u"ShowSalesByItemOnlyReport"_s, args(o)); },
                     .ShowSalesByStateReport = [this](auto& o) { return record(u"ShowSalesByStateReport"_s, args(o)); },
                     .ShowSalesRepSummaryDetailReport =
                         [this](auto& o) { return record(u"ShowSalesRepSummaryDetailReport"_s, args(o)); },
                     .ShowSalesOrderSummaryReport =
                         [this](auto& o) { return record(u"ShowSalesOrderSummaryReport"_s, args(o)); },
                     .ShowSalesOrderSummaryDetailReport =
                         [this](auto& o) { return record(u"ShowSalesOrderSummaryDetailReport"_s, args(o)); },
                     .ShowOrdersEnteredByUserReport =
                         [this](auto& o) { return record(u"ShowOrdersEnteredByUserReport"_s, args(o)); },
                     .ShowPrevYearSalesComparisonReport =
                         [this](auto& o) { return record(u"ShowPrevYearSalesComparisonReport"_s, args(o)); },
                     .ShowSalesByCategoryReport = [this](auto& o) { return record(u"ShowSalesByCategoryReport"_s, args(o)); },
                     .ShowSalesByCategoryAndCustomerReport =
                         [this](auto& o) { return record(u"ShowSalesByCategoryAndCustomerReport"_s, args(o)); },
                     .ShowItemSalesSummaryReport =
                         [this](auto& o) { return record(u"ShowItemSalesSummaryReport"_s, args(o)); },
                     .ShowPromiseDateReport = [this](auto& o) { return record(u"ShowPromiseDateReport"_s, args(o)); },
                     .ShowAvailableInventoryReport =
                         [this](const QStringList& locations, bool includeZero, bool byName, bool activeOnly) {
                             // This procedure takes separate parameters and no options struct, so
                             // texts is called directly and the parameter order is the recorded
                             // order.
                             return record(u"ShowAvailableInventoryReport"_s,
                                           texts(locations, includeZero, byName, activeOnly));
                         },
                     .ShowAvailableInventoryAsOfReport =
                         [this](auto& o) { return record(u"ShowAvailableInventoryAsOfReport"_s, args(o)); },
                     .ShowReorderReport =
                         [this](const QString& location) { return record(u"ShowReorderReport"_s, texts(location)); },
                     .ShowInventoryAndOrderStatusReport =
                         [this](auto& o) { return record(u"ShowInventoryAndOrderStatusReport"_s, args(o)); },
                     .ShowCustomerAvailableInventoryReport =
                         [this](const QString& name, int id, const QString& location) {
                             // The id is recorded as a number in text form, between the name and
                             // the location.
                             return record(u"ShowCustomerAvailableInventoryReport"_s, texts(name, id, location));
                         },
                     .ShowItemHistoryReport = [this](auto& o) { return record(u"ShowItemHistoryReport"_s, args(o)); },
                     .ShowItemPriceListReport =
                         [this](const QList<int>& ids) { return record(u"ShowItemPriceListReport"_s, texts(ids)); },
                     .ShowItemContinuityByItemReport =
                         [this](auto& o) { return record(u"ShowItemContinuityByItemReport"_s, args(o)); },
                     .ShowItemContinuityByCustomerReport =
                         [this](auto& o) { return record(u"ShowItemContinuityByCustomerReport"_s, args(o)); },
                     .ShowItemVendorReport =
                         [this](const QString& vendor, bool activeOnly, bool sortByVendor) {
                             // For example, Mill One with active items only and no sorting by
                             // vendor is recorded as "Mill One", "true", "false".
                             return record(u"ShowItemVendorReport"_s, texts(vendor, activeOnly, sortByVendor));
                         },
                     .ShowShipmentDetailReport = [this](auto& o) { return record(u"ShowShipmentDetailReport"_s, args(o)); },
                     .ShowShippingReport = [this](auto& o) { return record(u"ShowShippingReport"_s, args(o)); },
                     .ShowItemOrderShipDetailReport =
                         [this](auto& o) { return record(u"ShowItemOrderShipDetailReport"_s, args(o)); },
                 })
{
}

// Stores the call before acting on the outcome, so a report that throws is recorded too. Returns
// true only for Shown; an outcome that is neither Shown nor Throws gives false.
bool RecordedReports::record(const QString& procedure, const QStringList& args)
{
    // Null when no override cursor is set, hence the test before its shape is read. The stored
    // flag tells whether the dialog had the wait cursor up at the moment of the call.
    const QCursor* pointer = QApplication::overrideCursor();
    calls.append({procedure, args, pointer && pointer->shape() == Qt::WaitCursor});
    if (outcome == Outcome::Throws)
        throw db::Error(u"The report's query failed."_s);
    return outcome == Outcome::Shown;
}

// Each kind of data includes cases that a list should treat differently: inactive entries, names
// with an apostrophe, and rows with no type or category given.
void ReportDialogTest::SetUp()
{
    ProgramTest::SetUp();
    // Withdrawn before wiring, so the test does not build on commands that an earlier one left
    // registered.
    shell::withdrawMenuCommands();
    app::wireProgram();
    db::Connection& c = conn();
    acme = addCustomer(c, u"Acme Mills"_s, {{u"CustomerType"_s, u"RETAIL"_s}});
    addCustomer(c, u"Bolt & Co"_s, {{u"CustomerType"_s, u"CONTRACT"_s}});
    // No customer type is given, and the apostrophe would end a quoted SQL text early if the name
    // were pasted into a query.
    addCustomer(c, u"O'Neil Drapery"_s);
    addCustomer(c, u"Gone Fabrics"_s, {{u"Inactive"_s, 1}});
    // WORKROOM is given to none of the customers added here, so filtering by it can show an empty
    // result.
    for (const QString& type : {u"CONTRACT"_s, u"RETAIL"_s, u"WORKROOM"_s})
        db::exec(c, u"INSERT INTO CustomerType (Name) VALUES (?)"_s, {type});
    addLocation(c, u"Annex"_s);
    addLocation(c, u"Closed Yard"_s, {{u"InActive"_s, 1}});
    // Of these three users only Rita is both active and a sales rep. Old Rep fails on the first
    // count and Una User on the second.
    ritaRep = addUser(c, u"Rita Rep"_s, {}, u"Sales Rep"_s);
    addUser(c, u"Old Rep"_s, {}, u"Sales Rep"_s, {{u"Inactive"_s, 1}});
    addUser(c, u"Una User"_s, {}, u"User"_s);
    for (const QString& category : {u"DRAPERY"_s, u"UPHOLSTERY"_s})
        db::exec(c, u"INSERT INTO Category (Name) VALUES (?)"_s, {category});
    db::exec(c, u"INSERT INTO Vendor (Name) VALUES ('Mill One')"_s);
    // DRAPERY holds two of the items and UPHOLSTERY one, while the inactive Old Check is given no
    // category. The ids are kept because some reports receive items by id.
    apple = addItem(c, u"Apple Linen"_s, {{u"Category"_s, u"DRAPERY"_s}});
    twill = addItem(c, u"Blue Twill"_s, {{u"Category"_s, u"UPHOLSTERY"_s}});
    ohara = addItem(c, u"O'Hara Plaid"_s, {{u"Category"_s, u"DRAPERY"_s}});
    oldCheck = addItem(c, u"Old Check"_s, {{u"Inactive"_s, 1}});
    // Tests start with the full set, and one about a refusal signs in again through signInWithout.
    signIn(everyPermission());
}

// Undoes the set-up from the top down: the dialogs go first, while the base fixture they were
// opened under is still in place.
void ReportDialogTest::TearDown()
{
    closeAll();
    shell::withdrawMenuCommands();
    ProgramTest::TearDown();
}

// A dialog that asks for a permission not listed here would be refused under the default sign-in,
// so a new report's permission has to be added.
QStringList ReportDialogTest::everyPermission()
{
    QStringList held;
    for (const char* p : {perm::SalesByCustomer, perm::SalesByRep, perm::SalesByItem, perm::OrderEntry,
                          perm::InventoryAndOrderStatusReport, perm::AvailableInventoryReport,
                          perm::InventoryReOrderReport, perm::ItemHistoryReport, perm::ItemPriceListReport,
                          perm::ItemEntry, perm::ItemDetailReport, perm::ShipmentDetailReport})
        held << QString::fromLatin1(p);
    return held;
}

// The name must match exactly. One that is not in the list removes nothing and leaves the full set
// signed in.
void ReportDialogTest::signInWithout(const QString& withheld)
{
    QStringList held = everyPermission();
    held.removeAll(withheld);
    signIn(held);
}

// Finds a dialog by its object name without opening it. Unloaded ones are skipped, because a
// closed dialog can remain among the subwindows until its deferred deletion runs. Gives null when
// none is open.
ui::ReportDialog* ReportDialogTest::openDialog(const QString& window)
{
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        if (auto* d = qobject_cast<ui::ReportDialog*>(sub->widget()); d && d->objectName() == window && !d->isUnloaded())
            return d;
    return nullptr;
}

// Finds the new dialog by comparing the subwindows before and after the menu command, so it does
// not depend on which one is active. Gives null if no subwindow was added, or if the added one
// holds something other than a report dialog.
ui::ReportDialog* ReportDialogTest::choose(const QString& menuItem)
{
    // A dialog closed by its OK goes once the event loop lets it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Taken after the deletions above, so it holds only live windows. A stale pointer could match
    // a new subwindow created at the same address and hide it.
    const QList<QMdiSubWindow*> before = ui::Workspace::area()->subWindowList();
    shell::chooseMenuItem(menuItem);
    for (QMdiSubWindow* sub : ui::Workspace::area()->subWindowList())
        if (!before.contains(sub))
            return qobject_cast<ui::ReportDialog*>(sub->widget());
    return nullptr;
}

// Runs the deferred deletions at once, so that no closed dialog lives on into the next step or the
// next test.
void ReportDialogTest::closeAll()
{
    ui::Workspace::closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Asks the program's clock rather than the system's, so that expected dates follow the day the
// program itself works with.
QDate ReportDialogTest::today() { return core::Clock::today(); }

QString ReportDialogTest::todayText() { return format::shortDate(today()); }

} // namespace testing_support
