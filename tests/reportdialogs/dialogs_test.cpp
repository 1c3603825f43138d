// Every report option dialog, opened from its menu item as a user opens it,
// with its defaults and the least its checks need: the procedure and the
// arguments it passes, its permission at OK, and whether it closes; then
// the same against the reports themselves.
#include "CapturedPrints.h"
#include "ReportDialogsFixture.h"
#include "ShownReport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ReportDialog.h"
#include "reports/Catalogue.h"
#include "shell/PermissionNames.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// What a test does to a dialog before OK.
using Choices = std::function<void(QWidget* dialog)>;

// Chooses an entry in the combo box with this object name, searching all descendants of the
// dialog. ASSERT_ macros need a function returning void and leave only that function, so a failure
// here is recorded and the caller still carries on.
void pick(QWidget* d, const QString& list, const QString& entry)
{
    auto* box = d->findChild<ui::ComboBox*>(list);
    ASSERT_NE(box, nullptr) << qPrintable(list);
    ASSERT_TRUE(box->choose(entry)) << qPrintable(entry);
}

// Ticks an entry by its text and leaves the other ticks alone, so repeated calls add up.
void tick(QWidget* d, const QString& list, const QString& entry)
{
    auto* box = d->findChild<ui::ListBox*>(list);
    ASSERT_NE(box, nullptr) << qPrintable(list);
    // The index is checked first so that setTicked never gets the negative one of an entry that
    // isn't in the list.
    ASSERT_GE(box->indexOfText(entry), 0) << qPrintable(entry);
    box->setTicked(box->indexOfText(entry), true);
}

// Replaces the whole text of a line edit. setText emits textChanged but not textEdited, so a
// handler on the latter would not run here as it does for real typing.
void type(QWidget* d, const QString& boxName, const QString& text)
{
    auto* box = d->findChild<QLineEdit*>(boxName);
    ASSERT_NE(box, nullptr) << qPrintable(boxName);
    box->setText(text);
}

// One row of the table the three tests share: how to open a dialog, what to choose in it, and what
// its OK must then do. The rows are aggregate-initialised, so the order of the fields matters.
struct DialogCase {
    QString menuItem;
    // The object name the opened dialog must carry; it also labels failures and names the exported
    // PDF.
    QString window;
    QString caption;
    // Tested when OK is pressed, not when the dialog opens. A row that leaves it empty skips the
    // refusal part of the first test.
    QString permissionAtOk; // empty: none
    Choices least;          // the least its checks need; nothing for most
    // Compared with the recorded name in the first test, and used in the second to look up the
    // layouts the report may be shown in.
    QString procedure;
    // Written in the text form of ReportCall, in the procedure's own argument order, which differs
    // between dialogs: a location may come first, second or third.
    QStringList args;
    // Last and defaulted, so that only the rows of dialogs remaining open after a successful run
    // need to mention it.
    bool staysOpen = false;
};

// Holds the table so that the recorded, the shown and the printed or exported runs all work
// through the same rows with the same choices.
class Dialogs : public ReportDialogTest {
protected:
    // Builds the rows afresh on each call, since some arguments hold ids of the current test's
    // data: with apple equal to 7, the item summary row would expect "[7]". Call it from a test
    // body, once the fixture has set those ids.
    QList<DialogCase> cases() const
    {
        // Both ends of the default date range are today, which is why T mostly appears twice in a
        // row. Only the previous year comparison adds dates written out, the two "3/15/2025".
        const QString T = todayText();
        // A function that does nothing rather than an empty std::function: the tests call least
        // without checking it, and calling an empty one throws std::bad_function_call.
        const Choices none = [](QWidget*) {};
        const QString allCustomers = u"**All Customers**"_s, allLocations = u"**All Locations**"_s,
                      allItems = u"**All Items**"_s;
        return {
            {u"SalesByCustomerLocation"_s, u"frmSalesByCustomer"_s, u"Sales By Customer & Location Report"_s,
             perm::SalesByCustomer, none, u"ShowSalesByCustomerReport"_s,
             {allCustomers, allLocations, T, T, u"[]"_s, u""_s, u""_s}},
            {u"SalesByCustomer"_s, u"frmSalesByCustomerLocation"_s, u"Sales By Customer Location Report"_s,
             perm::SalesByCustomer, none, u"ShowSalesByCustomerLocationReport"_s,
             {allCustomers, T, T, u"[]"_s, u""_s, u""_s, u"false"_s}},
            {u"SalesByCustomerState"_s, u"frmSalesByCustomerState"_s, u"Sales By Customer & State Report"_s,
             perm::SalesByCustomer, none, u"ShowSalesByCustomerStateReport"_s,
             {allCustomers, allLocations, T, T, u"[]"_s, u""_s}},
            {u"SalesByRep"_s, u"frmSalesByRep"_s, u"Sales By Rep Report"_s, perm::SalesByRep, none,
             u"ShowSalesByRepReport"_s,
             {u"0"_s, T, T, u"false"_s, u"[]"_s, u"false"_s, u""_s, u"**All States**"_s, u""_s, u"false"_s}},
            {u"mnuSalesRepSummaryReport"_s, u"frmSalesRepSummaryReport"_s, u"Sales Rep Summary Report"_s,
             perm::SalesByCustomer, none, u"ShowSalesRepSummaryDetailReport"_s, {u"0"_s, T, T}},
            {u"SalesOrderSummary"_s, u"frmSalesOrderSummaryReport"_s, u"Sales Order Summary Report"_s,
             perm::SalesByCustomer, none, u"ShowSalesOrderSummaryReport"_s, {u"false"_s, T, T, u"[]"_s, u""_s}},
            {u"mnuOrdersEnteredByUser"_s, u"frmOrdersEnteredByUserReport"_s, u"Orders Entered By User Report"_s,
             perm::OrderEntry, none, u"ShowOrdersEnteredByUserReport"_s, {T, T}},
            {u"mnuPrevYearSalesComparison"_s, u"frmPrevYearSalesComparison"_s,
             u"Previous Year Sales Comparison Report"_s, perm::SalesByCustomer, none,
             u"ShowPrevYearSalesComparisonReport"_s,
             {allCustomers, allLocations, u"[]"_s, u""_s, u""_s, T, T, u"3/15/2025"_s, u"3/15/2025"_s, u"false"_s}},
            {u"SalesByItem"_s, u"frmSalesByItem"_s, u"Sales By Item Report"_s, perm::SalesByItem, none,
             u"ShowSalesByItemReport"_s, {allItems, allCustomers, allLocations, T, T, u"[]"_s, u""_s, u""_s}},
            {u"SalesByItemOnly"_s, u"frmSalesByItemOnly"_s, u"Sales By Item Only Report"_s, perm::SalesByItem, none,
             u"ShowSalesByItemOnlyReport"_s, {allItems, allLocations, T, T, u""_s, u"[]"_s, u"false"_s}},
            {u"SalesByState"_s, u"frmSalesByState"_s, u"Sales By State Report"_s, perm::SalesByItem,
             [](QWidget* d) { pick(d, u"cmbState"_s, u"TX"_s); }, u"ShowSalesByStateReport"_s,
             {allLocations, T, T, u"TX"_s, u""_s}},
            {u"SalesByCat"_s, u"frmSalesByCategory"_s, u"Sales By Category Report"_s, perm::SalesByItem, none,
             u"ShowSalesByCategoryReport"_s, {allLocations, T, T, u""_s}},
            {u"mnuSalesByCategoryAndcustomer"_s, u"frmSalesByCategoryAndCustomer"_s,
             u"Sales By Category & Customer"_s, perm::SalesByItem, none, u"ShowSalesByCategoryAndCustomerReport"_s,
             {u"[]"_s, allCustomers, allLocations, T, T, u"[]"_s, u""_s, u""_s}},
            {u"mnuSalesByItemSummary"_s, u"frmItemSalesSummaryReport"_s, u"Item Sales Summary Report"_s, {},
             [](QWidget* d) {
                 // This dialog refuses OK unless an item, a customer and a location are all
                 // chosen, so its least is three choices. The item is passed as its id, the
                 // customer and the location as their names.
                 pick(d, u"cmbLocation"_s, u"Annex"_s);
                 tick(d, u"lstItem"_s, u"Apple Linen"_s);
                 tick(d, u"lstCustomer"_s, u"Acme Mills"_s);
             },
             u"ShowItemSalesSummaryReport"_s, {u"[%1]"_s.arg(apple), u"[Acme Mills]"_s, u"Annex"_s, T, T}, true},
            {u"mnuPromiseDateReport"_s, u"frmPromiseDateReport"_s, u"Promise Date Report"_s, perm::SalesByItem, none,
             u"ShowPromiseDateReport"_s, {allItems, allCustomers, allLocations, T, T, u""_s}},
            {u"InvOrdStatusReport"_s, u"frmInventoryAndOrderStatusReport"_s, u"Inventory & Order Status Report"_s,
             perm::InventoryAndOrderStatusReport, [](QWidget* d) { pick(d, u"cmbLocation"_s, u"Annex"_s); },
             u"ShowInventoryAndOrderStatusReport"_s,
             {u"Annex"_s, u"4"_s, u"8"_s, u"12"_s, u"false"_s, u"8"_s, u"***All Vendors***"_s, u"false"_s, u"false"_s,
              T, T}},
            {u"AvailableInventory"_s, u"frmAvailableInventoryReport"_s, u"Available Inventory Report"_s, {},
             [](QWidget* d) { tick(d, u"lstLocation"_s, u"Annex"_s); }, u"ShowAvailableInventoryReport"_s,
             {u"[Annex]"_s, u"false"_s, u"true"_s, u"false"_s}},
            {u"mnuAvailableInventoryAsOf"_s, u"frmAvailableInventoryAsOfReport"_s,
             u"Available Inventory As Of Date Report"_s, {},
             [](QWidget* d) { tick(d, u"lstLocation"_s, u"Annex"_s); }, u"ShowAvailableInventoryAsOfReport"_s,
             {u"[Annex]"_s, u"false"_s, u"true"_s, u"false"_s, T}},
            {u"ReorderReport"_s, u"frmReorderReport"_s, u"Inventory Reorder Report"_s, {},
             [](QWidget* d) { pick(d, u"cmbLocation"_s, u"Annex"_s); }, u"ShowReorderReport"_s, {u"Annex"_s}},
            {u"mnuAvailInvByCrossRef"_s, u"frmAvailInvByCustomer"_s, u"Available Inventory By Customer"_s,
             perm::AvailableInventoryReport, [](QWidget* d) { pick(d, u"cmbCustomer"_s, u"Acme Mills"_s); },
             u"ShowCustomerAvailableInventoryReport"_s, {u"Acme Mills"_s, QString::number(acme), u"VQP - MS"_s},
             true},
            {u"ItemHistoryReport"_s, u"frmItemHistoryReport"_s, u"Item History Report"_s, perm::ItemHistoryReport,
             [](QWidget* d) { pick(d, u"cmbLocation"_s, u"Annex"_s); }, u"ShowItemHistoryReport"_s,
             {u"0"_s, allItems, u"Annex"_s, u"false"_s, u"**All Categories**"_s, u""_s, T, T}},
            {u"ItemPriceList"_s, u"frmItemPriceListReport"_s, u"Item Price List Report"_s, {},
             [](QWidget* d) { tick(d, u"lstItem"_s, u"Blue Twill"_s); }, u"ShowItemPriceListReport"_s,
             {u"[%1]"_s.arg(twill)}},
            {u"mnuItemContReport"_s, u"frmItemContinuityReport"_s, u"Item Continuity Report"_s, {}, none,
             u"ShowItemContinuityByItemReport"_s,
             {allItems, u"**All Categories**"_s, allCustomers, u""_s, u"false"_s}, true},
            {u"mnuItemVendorReport"_s, u"frmItemVendorReport"_s, u"Item Vendor Report"_s, perm::ItemDetailReport, none,
             u"ShowItemVendorReport"_s, {u"***All Vendors***"_s, u"false"_s, u"true"_s}},
            {u"ShipmentDetailReport"_s, u"frmShipmentDetailReport"_s, u"Shipment Detail Report"_s,
             perm::ShipmentDetailReport,
             [](QWidget* d) {
                 // The price typed here must arrive as the fourth argument, unchanged as "2.5".
                 pick(d, u"cmbLocation"_s, u"Annex"_s);
                 type(d, u"txtPrice"_s, u"2.5"_s);
             },
             u"ShowShipmentDetailReport"_s, {u"Annex"_s, T, T, u"2.5"_s, u"**All Types**"_s}},
            {u"mnuShippingReport"_s, u"frmShipmentReport"_s, u"Shipment Report"_s, perm::SalesByCustomer, none,
             u"ShowShippingReport"_s, {allCustomers, T, T, u"**All Types**"_s}, true},
            {u"mnuItemOrderShipDetailReport"_s, u"frmItemOrderShipDetailReport"_s, u"Item Order/Ship Detail Report"_s,
             perm::SalesByCustomer, none, u"ShowItemOrderShipDetailReport"_s,
             {allCustomers, allLocations, T, T, u"false"_s}},
        };
    }
};

// Runs every row against the recording fake, so only the dialog's own part is tested: its
// captions, its permission check, the arguments it builds, the wait cursor and whether it unloads.
// No real report is produced.
TEST_F(Dialogs, EachPassesItsDefaultsToItsProcedureAfterItsPermissionThenClosesOrStaysOpen)
{
    const QList<DialogCase> all = cases();
    // Guards the table itself, as a row lost from it would otherwise go unnoticed. Adding a dialog
    // means raising this number.
    ASSERT_EQ(all.size(), 27);
    for (const DialogCase& c : all) {
        // All rows run in one test, so each failure needs the window name to tell which dialog it
        // belongs to.
        SCOPED_TRACE(c.window.toStdString());
        // Made anew for each row, so the calls start empty and the size check below counts this
        // dialog's calls alone.
        RecordedReports reports;
        ui::ReportDialog* d = choose(c.menuItem);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), c.window);
        EXPECT_EQ(d->windowTitle(), c.caption);
        EXPECT_EQ(d->btnPreview->text(), u"Preview"_s);
        EXPECT_EQ(d->btnPrint->text(), u"Print"_s);
        EXPECT_EQ(d->btnExport->text(), u"Export"_s);
        EXPECT_EQ(d->btnCancel->text(), u"Cancel"_s);
        EXPECT_TRUE(d->btnPreview->isDefault()) << "a report is shown unless asked to print";
        // The choices are made before the permission is taken away. The later OK makes none again,
        // so matching arguments prove that the refusal kept them.
        c.least(d);

        // The dialog is opened by a user who holds the permission and stays open while the user
        // changes, so the refusal shows that OK asks about the user signed in at that moment.
        if (!c.permissionAtOk.isEmpty()) {
            // Without it: the refusal, nothing run, every choice kept (the
            // same call follows once it is held).
            signInWithout(c.permissionAtOk);
            messages.answerOk(u"You do not have permission to run this report."_s);
            d->btnOK_Click();
            EXPECT_EQ(messages.last().title, u"Invalid Permission"_s);
            EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
            EXPECT_TRUE(reports.calls.isEmpty());
            EXPECT_FALSE(d->isUnloaded());
            // Needed for the second OK, and for the rows after this one, whose menu items are
            // chosen under the same user.
            signIn(everyPermission());
        }
        d->btnOK_Click();
        // Exactly one call: none would mean OK was refused again, two that the report ran twice.
        // It is an ASSERT because the next lines read calls[0].
        ASSERT_EQ(reports.calls.size(), 1);
        EXPECT_EQ(reports.calls[0].procedure, c.procedure);
        EXPECT_EQ(reports.calls[0].args, c.args);
        EXPECT_TRUE(reports.calls[0].waitCursor) << "the wait cursor shows while the report runs";
        // Override cursors form a stack in Qt, so a null one means that every cursor set during
        // the run was restored.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back";
        // A dialog that closed can still be asked here, as closed windows are let go in
        // closeAll(). Don't use d after that call.
        EXPECT_EQ(d->isUnloaded(), !c.staysOpen);
        // Catches a refusal that was expected but never shown, whose answer would still be waiting
        // for the next row.
        EXPECT_EQ(messages.pending(), 0);
        closeAll();
    }
}

// With no RecordedReports in place, the same rows run the real procedures. This covers what the
// fake can't: that the arguments are accepted and lead to a report on screen.
TEST_F(Dialogs, EachRunsItsReportByHand)
{
    const QList<DialogCase> all = cases();
    for (const DialogCase& c : all) {
        SCOPED_TRACE(c.window.toStdString());
        ui::ReportDialog* d = choose(c.menuItem);
        ASSERT_NE(d, nullptr);
        c.least(d);
        // Messages pile up over the loop, so the count is taken before OK and compared after it. A
        // report that fails shows its failure in a box, which raises the count; the text of that
        // box is then printed, as the streamed part is evaluated only on failure.
        const std::size_t boxes = messages.shown().size();
        d->btnOK_Click();
        EXPECT_EQ(messages.shown().size(), boxes) << messages.last().text.toStdString();
        const auto shown = shownReport();
        ASSERT_NE(shown, nullptr);
        // A procedure may have several layouts and pick one by its arguments, so the test accepts
        // whichever of its own was shown.
        EXPECT_TRUE(reports::procedure(c.procedure).layouts.contains(shown->layout().name))
            << shown->layout().name.toStdString();
        EXPECT_EQ(d->isUnloaded(), !c.staysOpen);
        closeAll();
    }
}

// Print and Export run the same report as Preview, sent to the printer (one
// copy, no dialog) or written to the file asked for, and nothing is shown.
TEST_F(Dialogs, PrintSendsAndExportWritesTheReportInsteadOfShowingIt)
{
    CapturedPrints prints;
    QTemporaryDir dir;
    QString answer;
    // The lambda holds answer by reference, so changing that string before a click decides what
    // the next file dialog returns. The answerer in place before is kept, to be put back at the
    // end.
    const auto previous = ui::FileDialogs::setAnswerer([&](const ui::FileOpenRequest&) { return answer; });
    const QList<DialogCase> all = cases();
    for (const DialogCase& c : all) {
        SCOPED_TRACE(c.window.toStdString());
        ui::ReportDialog* d = choose(c.menuItem);
        ASSERT_NE(d, nullptr);
        c.least(d);
        // Jobs from earlier rows stay in the list, so each row measures its own against this
        // starting count.
        const std::size_t jobs = prints.jobs().size();
        d->btnPrint_Click();
        ASSERT_EQ(prints.jobs().size(), jobs + 1);
        EXPECT_EQ(prints.jobs().back().copies, 1);
        EXPECT_FALSE(prints.jobs().back().afterDialog);
        EXPECT_EQ(shownReport(), nullptr) << "printed, not shown";
        EXPECT_EQ(d->isUnloaded(), !c.staysOpen);
        closeAll();

        // closeAll() ended the printed dialog, even one that stays open, so Export begins with a
        // fresh dialog and the least choices made again.
        d = choose(c.menuItem);
        c.least(d);
        answer.clear(); // the file dialog cancelled: nothing written, the dialog as it was
        d->btnExport_Click();
        // Holds for every row, also those that close after a run: a cancelled export doesn't count
        // as one.
        EXPECT_FALSE(d->isUnloaded());
        // Named after the window, so each row writes a file of its own and can't pass on one left
        // by an earlier row. The same dialog is used again, with its choices as the cancelled
        // export left them.
        answer = dir.filePath(c.window + u".pdf"_s);
        d->btnExport_Click();
        QFile written(answer);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so an empty file or one in another format fails
        // here. The rest of the content isn't examined.
        EXPECT_TRUE(written.read(5) == "%PDF-");
        EXPECT_EQ(shownReport(), nullptr) << "written, not shown";
        // Still the one job from Print above: exporting must not send anything to the printer.
        EXPECT_EQ(prints.jobs().size(), jobs + 1);
        EXPECT_EQ(d->isUnloaded(), !c.staysOpen);
        closeAll();
    }
    EXPECT_EQ(messages.pending(), 0);
    // The answerer refers to a local of this test, so it must not stay in place once the test has
    // returned.
    ui::FileDialogs::setAnswerer(previous);
}

} // namespace
