// A clerk's day on the sample business, walked through the program's own
// windows as a new clerk works them at a workstation without a printer:
// sign in, a sales order, its pick ticket, its rolls scanned and shipped,
// the invoice, the payment, the statement; a purchase order, its roll
// labels, their receipt, a roll split, a count by quantity and a count by
// roll; eight reports and a PDF export. Every message box that is shown
// must be one the walk expects (the scripted message service fails the
// test on any other); every save says what it made on the status bar; and
// every stored figure is the rebuild's at the end.
#include "CapturedPrints.h"
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ShownReport.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/Grid.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderPrint.h"
#include "orders/frmOrderEntry.h"
#include "purchasing/frmPrintRollLabelFromPO.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "receivables/ReceivablesReportDialogs.h"
#include "receivables/frmCustomerPastDue.h"
#include "receivables/frmInvoiceNavigator.h"
#include "receivables/frmReceivePayment2.h"
#include "rolls/frmInventoryAdjustment.h"
#include "rolls/frmInventoryAdjustmentNew.h"
#include "rolls/frmRollSplit.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/Viewer.h"
#include "platform/report/ViewerControl.h"
#include "shell/frmLogin.h"
#include "shipping/frmShipScan.h"
#include "shipping/frmShipmentEntry.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class ClerksDay : public ProgramScreen {
protected:
    gendata::Options business() const override { return sampleOfTheDay(); }

    QString status() { return mdi().statusBar()->currentMessage(); }
    void settle()
    {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    // The menu item chosen, and its window.
    template <class F> F* choose(const char* item)
    {
        shell::chooseMenuItem(QString::fromLatin1(item));
        settle();
        return ui::Workspace::find<F>();
    }
    // The past-due question, where the customer owes past due: the clerk goes on.
    void goOnPastDue()
    {
        settle();
        if (auto* question = ui::Workspace::find<receivables::frmCustomerPastDue>()) {
            question->btnDelete_Click();
            settle();
        }
    }
    // Presses a save and says whether it closed its window. A closed window
    // is deleted once the events run, so it is watched, not read afterwards.
    bool closesOnSave(ui::Form* form, const std::function<void()>& save)
    {
        const QPointer<ui::Form> open(form);
        save();
        settle();
        return !open || open->isUnloaded();
    }
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {})
    {
        return db::scalar(conn(), sql, values);
    }
    // The report the viewer shows holds rows, and the status bar says so.
    void expectShownWithRows(const char* what)
    {
        SCOPED_TRACE(what);
        settle();
        const auto shown = shownReport();
        ASSERT_TRUE(shown) << "no report shown";
        EXPECT_GT(shown->data().size(), 0u) << shown->name().toStdString();
        EXPECT_TRUE(status().startsWith(u"Report shown: "_s)) << status().toStdString();
        // In front of the window it came from.
        QMdiSubWindow* front = mdi().workspace()->activeSubWindow();
        EXPECT_TRUE(front && qobject_cast<shell::Viewer*>(front->widget())) << (front ? front->objectName().toStdString() : "none");
    }
};

TEST_F(ClerksDay, TheWholeRoadShowsNoBoxButTheExpectedOnes)
{
    db::Connection& c = conn();
    FigureCheck figures(c);
    // A workstation without a printer; the label printer writes to a file.
    CapturedPrints prints;
    prints.refuseJobs(u"no printer is installed."_s);
    QTemporaryDir folder;
    const QString labels = folder.filePath(u"labels.zpl"_s);
    shell::AppState.LabelPrinterName = u"file:"_s + labels;

    // What the day works with: the busiest customer, and an item with two
    // rolls on hand at the main warehouse that nobody has scanned.
    const QString customer =
        scalar(u"SELECT Customer FROM Invoice GROUP BY Customer ORDER BY COUNT(*) DESC, Customer LIMIT 1"_s).toString();
    db::Query rolls(c, u"SELECT r.ID, r.ItemID, r.ItemName, r.Yards FROM RollSN r WHERE r.Location = 'MAIN' "
                       "AND r.Received = 1 AND r.Shipped = 0 AND r.Deleted = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM BCScanShipment s WHERE s.SN = r.ID AND s.Deleted = 0) "
                       "AND (SELECT COUNT(*) FROM RollSN o WHERE o.ItemID = r.ItemID AND o.Location = 'MAIN' "
                       "     AND o.Received = 1 AND o.Shipped = 0 AND o.Deleted = 0) >= 3 "
                       "ORDER BY r.ItemID, r.ID LIMIT 2"_s);
    rolls.exec();
    QList<int> serials;
    QString itemName;
    Money yards;
    while (rolls.next()) {
        serials << rolls.toInt(u"ID"_s);
        itemName = rolls.text(u"ItemName"_s);
        yards += rolls.money(u"Yards"_s);
    }
    ASSERT_EQ(serials.size(), 2);
    ASSERT_FALSE(customer.isEmpty());

    // Sign in as a new clerk holding every permission.
    db::exec(c, u"INSERT INTO \"user\" (Name, Username, Password, Type, Inactive) VALUES ('Ann Clerk', 'ann', 'cloth', 'User', 0)"_s);
    db::exec(c, u"INSERT INTO UserPermission (UserID, PermissionID) SELECT u.ID, p.ID FROM \"user\" u, Permission p "
                "WHERE u.Username = 'ann'"_s);
    mdi().LogOff_Click();
    settle();
    auto* login = ui::Workspace::find<shell::frmLogin>();
    ASSERT_NE(login, nullptr);
    login->txtUsername->setText(u"ann"_s);
    login->txtPassword->setText(u"cloth"_s);
    login->btnLogin_Click();
    settle();
    ASSERT_EQ(ui::Workspace::find<shell::frmLogin>(), nullptr) << "the login was refused";
    ASSERT_EQ(shell::AppState.CurrentUserName, u"ann"_s);

    // The order: two rolls' yards of the item.
    auto* order = choose<orders::frmOrderEntry>("OrderEntry");
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(order->cmbCustomer->choose(customer));
    order->cmbCustomer_LostFocus();
    goOnPastDue();
    ASSERT_TRUE(order->cmbSalesType->choose(u"Regular"_s));
    ASSERT_TRUE(order->cmbLocationOE->choose(u"MAIN"_s));
    ASSERT_TRUE(order->cmbFreight->choose(u"Prepay"_s));
    ASSERT_TRUE(order->cmbItem->choose(itemName));
    order->cmbItem_LostFocus();
    order->txtQty->setText(yards.toString());
    order->txtQty_LostFocus();
    order->btnInsert_Click();
    saveForReview(&mdi(), u"day-order"_s);
    ASSERT_TRUE(closesOnSave(order, [&] { order->btnSave_Click(); })) << "the order was not saved";
    const int orderId = scalar(u"SELECT MAX(ID) FROM Orders"_s).toInt();
    EXPECT_EQ(status(), u"Order %1 saved"_s.arg(orderId));

    // Its pick ticket, from the order navigator.
    auto* navigator = choose<ordernav::frmOrderNavigator>("OrderNavigator");
    ASSERT_NE(navigator, nullptr);
    navigator->txtID->setText(QString::number(orderId));
    navigator->btnFind_Click();
    ASSERT_EQ(navigator->vsfgOrders->rows(), 2);
    navigator->vsfgOrders->setCurrentCell(1, 0);
    navigator->btnPrintPT_Click();
    settle();
    auto* pick = ui::Workspace::find<ordernav::frmPickTicketRpt>();
    ASSERT_NE(pick, nullptr);
    pick->btnOK_Click();
    expectShownWithRows("pick ticket");

    // Its acknowledgement: printing without a printer fails, naming the
    // document; the preview shows it.
    navigator->vsfgOrders->setCurrentCell(1, 0);
    navigator->btnPrint_Click();
    settle();
    auto* print = ui::Workspace::find<ordernav::frmOrderPrint>();
    ASSERT_NE(print, nullptr);
    print->chkAcknowledgement->setChecked(true);
    messages.expect(ui::Answer::Ok, u"Acknowledgement for order %1 could not be printed: no printer is installed."_s.arg(orderId));
    print->btnPrint_Click();
    settle();
    if (!(print = ui::Workspace::find<ordernav::frmOrderPrint>())) {
        navigator->btnPrint_Click();
        settle();
        print = ui::Workspace::find<ordernav::frmOrderPrint>();
        ASSERT_NE(print, nullptr);
    }
    print->chkAcknowledgement->setChecked(true);
    print->btnPreview_Click();
    expectShownWithRows("acknowledgement");
    saveShownFirstPage();

    // Its rolls scanned at the scan station, then shipped.
    auto* scanStation = choose<shipping::frmShipScan>("mnuShipRollScan");
    ASSERT_NE(scanStation, nullptr);
    for (const QString& scan : QStringList{u"PT%1"_s.arg(orderId)}
                                   + QStringList{u"SN%1"_s.arg(serials[0], 8, 10, QChar(u'0')),
                                                 u"SN%1"_s.arg(serials[1], 8, 10, QChar(u'0'))}) {
        scanStation->txtScan->setText(scan);
        scanStation->txtScan_KeyPress(Qt::Key_Return);
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM BCScanShipment WHERE OrderID = ? AND Deleted = 0"_s, {orderId}).toInt(), 2);
    navigator = choose<ordernav::frmOrderNavigator>("OrderNavigator");
    navigator->vsfgOrders->setCurrentCell(1, 0);
    navigator->btnNewShipment_Click();
    goOnPastDue();
    auto* shipment = ui::Workspace::find<shipping::frmShipmentEntry>();
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(mdi().workspace()->activeSubWindow(), shipment->subWindow()) << "the shipment is in front";
    shipment->btnLoadScans_Click();
    saveForReview(&mdi(), u"day-shipment"_s);
    ASSERT_TRUE(closesOnSave(shipment, [&] { shipment->btnSave_Click(); })) << "the shipment was not saved";
    const int shipmentId = scalar(u"SELECT MAX(ID) FROM Shipment"_s).toInt();
    const int invoiceId = scalar(u"SELECT ID FROM Invoice WHERE Shipment = ?"_s, {shipmentId}).toInt();
    EXPECT_EQ(status(), u"Shipment %1 and invoice %2 saved"_s.arg(shipmentId).arg(invoiceId));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM RollSN WHERE ShipmentID = ? AND Shipped = 1"_s, {shipmentId}).toInt(), 2);

    // The invoice, from the invoice navigator.
    auto* invoices = choose<receivables::frmInvoiceNavigator>("InvoiceNavigator");
    ASSERT_NE(invoices, nullptr);
    ASSERT_TRUE(invoices->cmbCustomer->choose(customer));
    ASSERT_TRUE(invoices->cmbInvoice->choose(QString::number(invoiceId)));
    invoices->btnFind_Click();
    const int invoiceRow = invoices->vsfgInvoices->findRow(QString::number(invoiceId), 0);
    ASSERT_GT(invoiceRow, 0);
    invoices->vsfgInvoices->setCurrentCell(invoiceRow, 0);
    invoices->btnPreviewInvoice_Click();
    expectShownWithRows("invoice");
    saveShownFirstPage();

    // The payment of the invoice.
    auto* receipt = choose<receivables::frmReceivePayment2>("ReceivePayment");
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(receipt->cmbCustomer->choose(customer));
    const int paidRow = receipt->vsfgInvoices->findRow(QString::number(invoiceId), receivables::receiptcol::Invoice);
    ASSERT_GT(paidRow, 0);
    const Money due = receipt->vsfgInvoices->value(paidRow, receivables::receiptcol::AmountDue).money().value_or(Money());
    receipt->txtPaymentAmount->setText(due.toString());
    receipt->txtPaymentAmount_LostFocus();
    ASSERT_TRUE(receipt->cmbPaymentMethod->choose(u"Check"_s));
    receipt->txtCheckNumber->setText(u"20417"_s);
    receipt->vsfgInvoices->setChecked(paidRow, receivables::receiptcol::Apply, true);
    receipt->vsfgInvoices_AfterEdit(paidRow, receivables::receiptcol::Apply);
    receipt->btnSave_Click();
    settle();
    const int receiptId = scalar(u"SELECT MAX(ID) FROM ReceivePayment"_s).toInt();
    // "Print Invoices" is ticked: the save says that the invoice did not print, and where to preview it.
    EXPECT_EQ(status(), u"Receipt %1 saved: %2 applied to 1 invoice. Invoice %3 was not printed: no printer is "
                        "installed. Preview it with Reports > Accounts Receivable > Invoice."_s
                            .arg(receiptId)
                            .arg(format::number(due, u"#,##0.00"))
                            .arg(invoiceId));
    receipt->btnExit_Click();

    // The customer's statement.
    auto* statement = choose<receivables::frmCustomerStatementReport>("Statements");
    ASSERT_NE(statement, nullptr);
    ASSERT_TRUE(statement->cmbCustomer->choose(customer));
    statement->btnOK_Click();
    expectShownWithRows("statement");
    saveShownFirstPage();


    // A purchase order of two rolls of the item for the main warehouse.
    const QString vendor = scalar(u"SELECT Vendor FROM Item WHERE Name = ?"_s, {itemName}).toString();
    auto* purchase = choose<purchasing::frmPurchaseOrderEntry>("PurchaseOrderEntry");
    ASSERT_NE(purchase, nullptr);
    ASSERT_TRUE(purchase->cmbVendor->choose(vendor));
    ASSERT_TRUE(purchase->cmbLocation->choose(u"MAIN"_s));
    ASSERT_TRUE(purchase->cmbItem->choose(itemName));
    purchase->cmbItem_LostFocus();
    purchase->txtQty->setText(u"100"_s);
    purchase->txtQty_LostFocus();
    purchase->btnInsert_Click();
    ASSERT_TRUE(closesOnSave(purchase, [&] { purchase->btnSave_Click(); })) << "the purchase order was not saved";
    const int po = scalar(u"SELECT MAX(PO) FROM PurchaseOrder"_s).toInt();
    EXPECT_EQ(status(), u"Purchase order %1 saved"_s.arg(po));

    // Its roll labels, two rolls of 50 yards.
    purchasing::openPurchaseOrderWindow(po);
    settle();
    purchase = ui::Workspace::find<purchasing::frmPurchaseOrderEntry>();
    ASSERT_NE(purchase, nullptr);
    purchase->btnPrintRollLabels_Click();
    settle();
    auto* labelWindow = ui::Workspace::find<purchasing::frmPrintRollLabelFromPO>();
    ASSERT_NE(labelWindow, nullptr);
    labelWindow->txtQtyThisBox->setText(u"50"_s);
    labelWindow->txtNumberOfRolls->setText(u"2"_s);
    labelWindow->txtReceiverNumber->setText(u"R-DAY"_s);
    labelWindow->btnPrint_Click();
    labelWindow->btnClose_Click();
    settle();
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM RollSN WHERE POID = ?"_s, {po}).toInt(), 2);
    QFile labelFile(labels);
    ASSERT_TRUE(labelFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(labelFile.readAll().count("^XZ"), 2);

    // The rolls received, and the order saved.
    ASSERT_TRUE(purchase->cmbReceiverNumber->choose(u"R-DAY"_s));
    purchase->btnReceiveRolls_Click();
    ASSERT_TRUE(closesOnSave(purchase, [&] { purchase->btnSave_Click(); })) << "the receipt was not saved";
    EXPECT_EQ(status(), u"Purchase order %1 saved. Purchase order %1, receipt 1 of %2 was not printed: no printer is "
                        "installed. Preview it with Reports > Purchasing > PO Receipt Report."_s
                            .arg(po)
                            .arg(format::shortDate(core::Clock::today())));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM RollSN WHERE POID = ? AND Received = 1"_s, {po}).toInt(), 2);

    // One of the new rolls split: 20 yards cut off.
    const int newRoll = scalar(u"SELECT MIN(ID) FROM RollSN WHERE POID = ?"_s, {po}).toInt();
    auto* split = choose<rolls::frmRollSplit>("mnuRollSplit");
    ASSERT_NE(split, nullptr);
    split->txtSN->setText(u"SN%1"_s.arg(newRoll, 8, 10, QChar(u'0')));
    split->LoadScannedRoll();
    split->txtQtyNew1->setText(u"20"_s);
    split->btnSave_Click();
    settle();
    EXPECT_EQ(status(), u"Roll SN%1 split into 2 rolls"_s.arg(newRoll, 8, 10, QChar(u'0')));

    // A count by quantity: the item found two yards short at the main warehouse.
    auto* quantityCount = choose<rolls::frmInventoryAdjustment>("AdjustInventory");
    ASSERT_NE(quantityCount, nullptr);
    ASSERT_TRUE(quantityCount->cmbLocation->choose(u"MAIN"_s));
    const int countedRow = quantityCount->vsfgItems->findRow(itemName, rolls::countcol::Item);
    ASSERT_GT(countedRow, 0);
    bool cancel = false;
    quantityCount->vsfgItems_BeforeEdit(countedRow, rolls::countcol::Adjustment, cancel);
    ASSERT_FALSE(cancel);
    quantityCount->vsfgItems->setText(countedRow, rolls::countcol::Adjustment, u"-2"_s);
    quantityCount->vsfgItems_AfterEdit(countedRow, rolls::countcol::Adjustment);
    quantityCount->txtAdjDesc->setPlainText(u"Shelf count"_s);
    quantityCount->btnSave_Click();
    settle();
    EXPECT_EQ(status(), u"Stock of 1 item adjusted"_s);

    // The count by roll under way: its scans loaded and saved.
    const QString counted = scalar(u"SELECT r.Location FROM InventoryCountRoll s JOIN RollSN r ON r.ID = s.SN "
                                   "WHERE s.Deleted = 0 GROUP BY r.Location ORDER BY COUNT(*) DESC LIMIT 1"_s)
                                .toString();
    auto* rollCount = choose<rolls::frmInventoryAdjustmentNew>("mnuAdjustInventoryRoll");
    ASSERT_NE(rollCount, nullptr);
    ASSERT_TRUE(rollCount->cmbLocation->choose(counted)) << counted.toStdString();
    rollCount->btnLoad_Click();
    // The count's scans hold a few rolls of other locations, which are named.
    messages.answerOk(u"The following Serial Numbers are not in the list: "_s);
    rollCount->btnLoadBCInventoryCount_Click();
    EXPECT_EQ(messages.last().title, u"Serial Numbers Not Found"_s);
    rollCount->txtAdjDesc->setPlainText(u"Roll count"_s);
    // The rolls not scanned leave, asked first; those scanned for a shipment stay, and are named.
    int unscanned = 0;
    for (int row = rollCount->vsfgItems->fixedRows(); row < rollCount->vsfgItems->rows(); ++row)
        unscanned += rollCount->vsfgItems->isChecked(row, rolls::rollcountcol::Scanned) ? 0 : 1;
    const int leaving = scalar(u"SELECT COUNT(*) FROM RollSN r WHERE r.Location = ? AND r.Received = 1 AND r.Shipped = 0 "
                               "AND r.Deleted = 0 AND EXISTS (SELECT 1 FROM BCScanShipment b WHERE b.SN = r.ID AND b.Deleted = 0) "
                               "AND NOT EXISTS (SELECT 1 FROM InventoryCountRoll s WHERE s.SN = r.ID AND s.Deleted = 0)"_s,
                               {counted})
                            .toInt();
    ASSERT_GT(unscanned, leaving);
    messages.answerYes(u"%1 rolls were not scanned and will be removed from stock. Continue?"_s.arg(unscanned - leaving));
    if (leaving > 0)
        messages.answerOk(u"scanned for shipment and w"_s);
    rollCount->btnSave_Click();
    settle();
    EXPECT_EQ(status(), u"Count saved: %1 rolls removed"_s.arg(unscanned - leaving));

    // Eight reports with their dialogs' defaults, the last exported as PDF.
    for (const char* item : {"SalesByCustomer", "SalesByItemOnly", "SalesByRep", "OpenInvoices", "CustomerPayments",
                             "AvailableInventory", "mnuShippingReport", "SalesOrderSummary"}) {
        SCOPED_TRACE(item);
        closeViewer();
        auto* dialog = choose<ui::ReportDialog>(item);
        ASSERT_NE(dialog, nullptr);
        // Where a dialog wants a location ticked, the clerk's own warehouse.
        if (auto* locations = dialog->findChild<ui::ListBox*>(u"lstLocation"_s))
            locations->setTicked(locations->indexOfText(u"MAIN"_s), true);
        dialog->btnOK_Click();
        expectShownWithRows(item);
    }
    QString offered, types;
    const ui::FileDialogs::Answerer before = ui::FileDialogs::setAnswerer([&](const ui::FileOpenRequest& request) {
        offered = request.startFile;
        types = ui::FileDialogs::shownFilters(request.filters).join(u" | "_s);
        return folder.filePath(QFileInfo(request.startFile).fileName());
    });
    ui::Workspace::find<shell::Viewer>()->CRViewer->btnExport_Click();
    ui::FileDialogs::setAnswerer(before);
    // Offered under the report's caption and the day, among the user's documents.
    EXPECT_TRUE(offered.endsWith(u" %1.pdf"_s.arg(core::Clock::today().toString(Qt::ISODate)))) << offered.toStdString();
    EXPECT_FALSE(QFileInfo(offered).fileName().startsWith(u"crpt"_s)) << offered.toStdString();
    EXPECT_TRUE(types.startsWith(u"PDF (*.pdf) | "_s)) << types.toStdString();
    const QString written = folder.filePath(QFileInfo(offered).fileName());
    EXPECT_TRUE(QFileInfo(written).size() > 0) << written.toStdString();
    EXPECT_EQ(status(), u"Exported to %1"_s.arg(written));

    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
