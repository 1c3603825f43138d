/*
 * Joins the program's subsystems at run time, so that one can open another's window or print its
 * report through a slot it declares itself. wireProgram hands the platform layer the shell's
 * services, sets what is cleaned up at start and before close, has the subsystems register their
 * menu actions, and then fills the slots. The report slots take structs of callables built by the
 * functions above it, in which shownBy turns a procedure without a result into a function that
 * answers true or false. The cleanup callbacks share one list of work tables, read from the schema
 * whenever they run.
 */
#include "app/Wiring.h"

#include "app/AppSchema.h"

#include "items/HandOffs.h"
#include "items/ItemsMenu.h"
#include "items/frmItemEntry.h"
#include "masterdata/HandOffs.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "orders/HandOffs.h"
#include "orders/OrdersMenu.h"
#include "orders/frmOrderEntry.h"
#include "ordernav/HandOffs.h"
#include "ordernav/OrderNavMenu.h"
#include "partner/PartnerMenu.h"
#include "platform/core/HandOff.h"
#include "platform/db/Schema.h"
#include "purchasing/HandOffs.h"
#include "purchasing/PurchasingMenu.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "receivables/HandOffs.h"
#include "receivables/ReceivablesMenu.h"
#include "receivables/frmCustomerPastDue.h"
#include "receivables/frmReceivePayment2.h"
#include "reportdialogs/HandOffs.h"
#include "reportdialogs/ReportDialogsMenu.h"
#include "reports/Documents.h"
#include "reports/InventoryReports.h"
#include "reports/NavigatorLists.h"
#include "reports/PurchasingReports.h"
#include "reports/ReceivablesReports.h"
#include "reports/ReportFrame.h"
#include "reports/ReportsMenu.h"
#include "reports/WorkSession.h"
#include "reports/SalesAnalyses.h"
#include "rolls/PrinterMod.h"
#include "rolls/RollsMenu.h"
#include "shell/AdminMenu.h"
#include "shell/AppState.h"
#include "shell/HandOffServices.h"
#include "shell/MainMod.h"
#include "shell/MaintenanceMenu.h"
#include "shell/ShellMenu.h"
#include "shell/WindowAccess.h"
#include "shipping/HandOffs.h"
#include "shipping/ShippingMenu.h"
#include "shipping/frmShipmentEntry.h"

namespace app {

namespace {

// A report procedure as the report dialogs call it: answering whether its
// report was shown (a failure it showed itself answers false).
template <typename... A>
std::function<bool(A...)> shownBy(void (*procedure)(A...))
{
    // The argument types are deduced from the procedure's own signature, references included: a
    // const QString& stays a reference, and a non-const reference still needs a variable from the
    // caller. Only procedures returning void match. The lambda holds nothing but the function
    // pointer, so the result can be kept after this call returns.
    return [procedure](A... args) {
        // The watch has to exist before the procedure runs, because it is asked afterwards whether
        // the run failed. A procedure that throws gives no answer: the exception goes on to the
        // caller.
        const reports::RunWatch watch;
        procedure(args...);
        return !watch.failed();
    };
}

reportdialogs::AnalysisReports analysisReportProcedures()
{
    using namespace reports;
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new report takes the same place in both. Two procedures with equal parameters could be
    // swapped here without a compile error, so the name on the left has to match the one on the
    // right.
    return {
        .ShowSalesByCustomerReport = shownBy(ShowSalesByCustomerReport),
        .ShowSalesByCustomerDetailReport = shownBy(ShowSalesByCustomerDetailReport),
        .ShowSalesByCustomerLocationReport = shownBy(ShowSalesByCustomerLocationReport),
        .ShowSalesByCustomerStateReport = shownBy(ShowSalesByCustomerStateReport),
        .ShowSalesByRepReport = shownBy(ShowSalesByRepReport),
        .ShowSalesByItemReport = shownBy(ShowSalesByItemReport),
        .ShowSalesByCustomerItemReport = shownBy(ShowSalesByCustomerItemReport),
        .ShowCustomerTwoPeriodSalesReport = shownBy(ShowCustomerTwoPeriodSalesReport),
        .ShowSalesByItemOnlyReport = shownBy(ShowSalesByItemOnlyReport),
        .ShowSalesByStateReport = shownBy(ShowSalesByStateReport),
        .ShowSalesRepSummaryDetailReport = shownBy(ShowSalesRepSummaryDetailReport),
        .ShowSalesOrderSummaryReport = shownBy(ShowSalesOrderSummaryReport),
        .ShowSalesOrderSummaryDetailReport = shownBy(ShowSalesOrderSummaryDetailReport),
        .ShowOrdersEnteredByUserReport = shownBy(ShowOrdersEnteredByUserReport),
        .ShowPrevYearSalesComparisonReport = shownBy(ShowPrevYearSalesComparisonReport),
        .ShowSalesByCategoryReport = shownBy(ShowSalesByCategoryReport),
        .ShowSalesByCategoryAndCustomerReport = shownBy(ShowSalesByCategoryAndCustomerReport),
        .ShowItemSalesSummaryReport = shownBy(ShowItemSalesSummaryReport),
        .ShowPromiseDateReport = shownBy(ShowPromiseDateReport),
        .ShowAvailableInventoryReport = shownBy(ShowAvailableInventoryReport),
        .ShowAvailableInventoryAsOfReport = shownBy(ShowAvailableInventoryAsOfReport),
        .ShowReorderReport = shownBy(ShowReorderReport),
        .ShowInventoryAndOrderStatusReport = shownBy(ShowInventoryAndOrderStatusReport),
        .ShowCustomerAvailableInventoryReport = shownBy(ShowCustomerAvailableInventoryReport),
        .ShowItemHistoryReport = shownBy(ShowItemHistoryReport),
        .ShowItemPriceListReport = shownBy(ShowItemPriceListReport),
        .ShowItemContinuityByItemReport = shownBy(ShowItemContinuityByItemReport),
        .ShowItemContinuityByCustomerReport = shownBy(ShowItemContinuityByCustomerReport),
        .ShowItemVendorReport = shownBy(ShowItemVendorReport),
        .ShowShipmentDetailReport = shownBy(ShowShipmentDetailReport),
        .ShowShippingReport = shownBy(ShowShippingReport),
        .ShowItemOrderShipDetailReport = shownBy(ShowItemOrderShipDetailReport),
    };
}

purchasing::PurchasingReports purchasingReportProcedures()
{
    using namespace reports;
    // The plus sign before a lambda makes it a plain function pointer. shownBy deduces its
    // argument types from such a pointer, and template deduction does not try a lambda's own
    // conversion to one.
    return {
        .PrintPurchaseOrderReceipt = shownBy(PrintPurchaseOrderReceipt),
        .PrintPurchaseOrder = shownBy(+[](int po, int copies, bool preview, bool hidePrices) {
            PrintPurchaseOrder(po, copies, preview, hidePrices);
        }),
        .ShowOpenPOReport = shownBy(ShowOpenPOReport),
        .ShowVendorPurchasesReport = shownBy(ShowVendorPurchasesReport),
        .ShowPurchasingReport = shownBy(
            +[](const QString& vendor, const QDate& fromDate, const QDate& toDate, bool showDetails, bool byReceiptDate) {
                // The braces fill the report's criteria by position. The two dates share a type,
                // as do the two flags, so a swapped pair would still compile and give a different
                // report.
                ShowPurchasingReport({vendor, fromDate, toDate, showDetails, byReceiptDate});
            }),
    };
}

receivables::ReceivablesReports receivablesReportProcedures()
{
    using namespace reports;
    return {
        .PrintInvoice = shownBy(PrintInvoice),
        .PrintCustomerStatements = shownBy(PrintCustomerStatements),
        .ShowOpenInvoicesReport = shownBy(ShowOpenInvoicesReport),
        .ShowOpenInvoicesByRepReport = shownBy(ShowOpenInvoicesByRepReport),
        .ShowCustomerPaymentsReport = shownBy(ShowCustomerPaymentsReport),
        .ShowSalesReturnReport = shownBy(ShowSalesReturnReport),
    };
}

ordernav::OrderReports orderReportProcedures()
{
    using namespace reports;
    return {
        .PrintSalesOrder = shownBy(+[](int orderId, int copies, bool preview, const QString& title) {
            // The procedure gets a copy of the title, so whatever it does to its argument stays
            // out of the caller's text, which arrives here as const.
            QString asked = title;
            PrintSalesOrder(orderId, copies, preview, asked);
        }),
        .PrintPickTicket = shownBy(PrintPickTicket),
        .PrintPickTicketLines = shownBy(PrintPickTicketLines),
        .PrintSalesOrderBackOrder = shownBy(PrintSalesOrderBackOrder),
        .PrintOrderNavigatorList = shownBy(+[](const OrderNavigatorCriteria& criteria) {
            // A fresh copy for each print: a change the list makes to its criteria reaches neither
            // the caller's object nor the next print. The short list below does the same.
            OrderNavigatorCriteria asked = criteria;
            PrintOrderNavigatorList(asked);
        }),
        .PrintOrderNavigatorShortList = shownBy(+[](const OrderNavigatorCriteria& criteria) {
            OrderNavigatorCriteria asked = criteria;
            PrintOrderNavigatorShortList(asked);
        }),
    };
}

shipping::ShippingReports shippingReportProcedures()
{
    using namespace reports;
    // Each list is given criteria of its own, whose start date it raises.
    auto list = [](void (*procedure)(ShipmentNavigatorCriteria&)) {
        // Only the procedure's pointer is captured; the criteria are built anew on each call. A
        // start date raised by one run is therefore gone before the next, which begins again from
        // the date the caller gives.
        return [procedure](const shipping::ShipmentListCriteria& c) {
            ShipmentNavigatorCriteria criteria{c.customer, c.orderNumber, c.useShipDate, c.fromDate, c.toDate};
            // The wrapped procedure takes a non-const reference, so it needs the named variable
            // above; a temporary built inside the call would not bind to it.
            return shownBy(procedure)(criteria);
        };
    };
    return {
        .PrintPackingSlip = shownBy(PrintPackingSlip),
        .PrintBillOfLading = shownBy(PrintBillOfLading),
        .PrintInvoice = shownBy(PrintInvoice),
        .PrintShipmentNavigatorList = list(PrintShipmentNavigatorList),
        .PrintShipmentNavigatorShortList = list(PrintShipmentNavigatorShortList),
    };
}

// The tables the reports fill with a run's rows, each tagged with its session.
QStringList workTables()
{
    // The schema's workTable mark alone decides what is cleaned up. A new work table declared with
    // it is covered without a change here; one declared without it would keep its rows.
    QStringList tables;
    for (const db::TableDef& t : schema().tables())
        if (t.workTable)
            tables << t.name;
    return tables;
}

} // namespace

void wireProgram()
{
    handoff::setServices(shell::handOffServices());
    ui::Workspace::setGate(shell::windowGate());
    ui::ReportDialog::setServices(shell::reportDialogServices());
    shell::bindTypeAheadToProgramState();
    // Each user finds the windows where they left them.
    ui::Workspace::keepPlacesFor([] { return shell::AppState.CurrentUserName; });
    // A run's rows in the reports' work tables go with it: each run fills and
    // empties only its own, so no later run would, and every fill and
    // read-back of the shared tables would pass over them. A run that did not
    // end by closing (killed, crashed) leaves them to the next start.
    shell::setAtStart([](db::Connection& c) { reports::removeGoneSessions(c, workTables()); });
    // Both callbacks take the list from workTables(), so the tables emptied at close are the ones
    // looked through at start. The list is made when the callback runs, not while wiring.
    shell::setBeforeClose([](db::Connection& c) { reports::endWorkSession(c, workTables()); });

    // Each subsystem provides the menu items that reach its windows, reports
    // and commands; an item nobody provides says its screen or report is not
    // available in this version.
    shell::registerMenuActions();
    shell::registerAdminMenuActions();
    shell::registerMaintenanceMenu();
    masterdata::registerMenuActions();
    items::registerMenuActions();
    orders::registerMenuActions();
    shipping::registerMenuActions();
    purchasing::registerMenuActions();
    receivables::registerMenuActions();
    rolls::registerMenuActions();
    ordernav::registerMenuActions();
    reports::registerMenuActions();
    reportdialogs::registerMenuActions();
    partner::registerMenuActions();

    // The hand-offs between subsystems (docs/HANDOFFS.md): what a caller
    // declares, provided by the subsystem that owns the window or report.
    // Those whose owner is not in this version stay empty.
    orders::customerEntryWindow.provide({.openForNewCustomer = masterdata::openCustomerEntryFromOrderEntry});
    // The lambda fixes the call to one without arguments and passes no result on.
    orders::itemEntryWindow.provide({.openForNewItem = [] { items::openItemEntryFromOrderEntry(); }});
    // The way back from the window provided just above: that slot lets order entry open item
    // entry, this one lets item entry tell order entry what was saved. Customers, and vendors and
    // items for purchase orders, have the same pair of slots, and each half is provided
    // separately.
    items::newItemToOrderEntry.provide({.itemSaved = orders::newItemSaved});
    masterdata::customerToOrderEntry.provide({.customerSaved = orders::newCustomerSaved});
    purchasing::vendorEntryWindow.provide({.openForNewVendor = masterdata::openVendorEntryFromPurchaseOrder});
    purchasing::itemEntryWindow.provide(
        {.openForNewItem = [](const QString& vendor) { items::openItemEntryFromPurchaseOrder(vendor); }});
    // The order number arrives as text. toInt() makes "1042" into 1042, but gives 0 for empty text
    // or for "1,042". PrintPickTicket takes preview before copies, while PrintSalesOrder takes
    // copies first. Since bool and int convert silently, swapping them would compile: preview on
    // with 3 copies would become preview on with 1 copy.
    items::itemInquiryReports.provide({.PrintPickTicket = [](const QString& orderId, bool preview, int copies) {
                                           reports::PrintPickTicket(orderId.toInt(), preview, copies);
                                       },
                                       .PrintItemOpenOrders = reports::PrintItemOpenOrders});
    items::purchaseOrderEntryWindow.provide({.openPurchaseOrder = purchasing::openPurchaseOrderWindow,
                                             .copySalesOrder = purchasing::copySalesOrderToPurchaseOrder});
    items::orderEntryWindow.provide({.openOrder = orders::openOrderWindow,
                                     .open = orders::openOrderEntry,
                                     .loadRequisition = orders::loadRequisitionInOrderWindow});
    items::shipmentEntryWindow.provide({.openShipment = shipping::openSavedShipment,
                                        .open = shipping::openShipmentEntry,
                                        .newShipment = shipping::openShipmentForOrder});
    // A different slot from the one of the same name in items: each caller declares its own, so
    // both must be provided. This one starts from a saved order through its own shipping function.
    orders::shipmentEntryWindow.provide({.shipSavedOrder = shipping::openShipmentForSavedOrder});
    shipping::shippingReports.provide(shippingReportProcedures());
    purchasing::purchasingReports.provide(purchasingReportProcedures());
    purchasing::containerSalesOrder.provide({.openContainerOrder = orders::openContainerOrder});
    // Given as it is, without shownBy, so no run watch is made here and a failed run is not turned
    // into an answer of false. The shipping and receivables slots hold the same procedure wrapped.
    orders::orderReports.provide({.PrintInvoice = reports::PrintInvoice});
    masterdata::vendorToPurchaseOrder.provide({.vendorSaved = purchasing::vendorSavedForPurchaseOrder});
    masterdata::paymentMethodsToReceipts.provide({.paymentMethodsChanged = receivables::paymentMethodsChanged});
    // Completes the pair begun by the item entry slot of purchasing above. Order entry has its own
    // slot for saved items, so providing one does not serve the other.
    items::newItemToPurchaseOrder.provide({.itemSaved = purchasing::itemSavedForPurchaseOrder});
    reportdialogs::analysisReports.provide(analysisReportProcedures());
    ordernav::orderReports.provide(orderReportProcedures());
    receivables::receivablesReports.provide(receivablesReportProcedures());
    orders::pastDueQuestion.provide({.loadCustomer = receivables::askCustomerPastDue});
    // Also given unwrapped: rolls prints the label, and no answer from a report run watch is
    // added.
    purchasing::rollLabelPrinter.provide({.PrintRollLabel = rolls::PrintRollLabel});
}

} // namespace app
