/*
 * Drives the report menu items and printed documents of a running program. runMenuItem chooses an
 * item, fills in its dialog where needed and presses a button, and runAsTheClerk builds on it to
 * hand back the report in the viewer. Each run begins by closing the viewer and emptying the kept
 * box texts, so what is found afterwards belongs to that run. The documents take another path:
 * sampleDocuments looks up their IDs, and documentsOfTheSample binds these to the print functions.
 */
#include "ReportRuns.h"

#include "ShownReport.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ReportDialog.h"
#include "reports/Documents.h"
#include "reports/ReceivablesReports.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QSet>
#include <optional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

QList<const shell::MenuEntry*> reportItems()
{
    // The set grows during the walk: a submenu whose parent is already in it is added, and its own
    // items then match. This works in one pass as long as a submenu's entry comes before its items
    // in menuTree.
    QSet<QString> menus{u"Reports"_s};
    QList<const shell::MenuEntry*> out;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        if (!menus.contains(QString::fromLatin1(e.parent)))
            continue;
        if (e.kind == shell::MenuKind::Menu)
            menus.insert(QString::fromLatin1(e.name));
        else
            out << &e;
    }
    return out;
}

namespace {

// What a user must still give before the dialog runs: the first entry of
// every list left empty, 1 in every figure box left empty.
void giveWhatIsAskedFor(ui::ReportDialog* dialog)
{
    // An empty list with no entries is left alone, as index 0 would select nothing.
    for (QComboBox* list : dialog->findChildren<QComboBox*>())
        if (list->currentText().isEmpty() && list->count() > 0)
            list->setCurrentIndex(0);
    for (ui::ListBox* list : dialog->findChildren<ui::ListBox*>())
        if (list->tickedTexts().isEmpty() && list->count() > 0)
            list->setTicked(0, true);
    // An editable combo box has a QLineEdit of its own as a child, which findChildren also
    // returns. It is passed over by its parent, or a 1 would be typed into a list. The search box
    // is passed over too, since text there is no figure asked for.
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (box->objectName() != u"txtSearch"_s && box->text().isEmpty() && box->isEnabled()
            && !qobject_cast<QComboBox*>(box->parentWidget()))
            box->setText(u"1"_s);
}

// The dialogs that ask which document, item, vendor or customer to report
// on before they run: nothing stands for it until the user chooses.
const QSet<QString>& asksForAChoice()
{
    // A first press refused by one of these is expected. For a name not listed here, runMenuItem
    // reports the refusal as a failure, so a new dialog that must ask belongs in this set.
    static const QSet<QString> items{
        u"SalesOrder"_s,   u"SalesOrderBO"_s,   u"PickTicket"_s,          u"PackingSlip"_s,           u"BOL"_s,
        u"Invoice"_s,      u"POReport"_s,       u"POReceiptReport"_s,     u"mnuPurchasingReport"_s,   u"ItemPriceList"_s,
        u"mnuSalesByItemSummary"_s, u"mnuAvailInvByCrossRef"_s,
    };
    return items;
}

// The choices a clerk makes where a dialog's defaults show nothing of the
// business: a state the day's invoices went to rather than the first
// state, every category ticked rather than none. Made before OK.
using ClerksChoice = std::function<void(ui::ReportDialog*, db::Connection&)>;

const QMap<QString, ClerksChoice>& clerksChoices()
{
    static const QMap<QString, ClerksChoice> choices{
        {u"SalesByState"_s,
         [](ui::ReportDialog* dialog, db::Connection& c) {
             // The first invoice dated today gives the state, read from its order, so the report
             // has at least that invoice's state to show.
             const QString state =
                 db::scalar(c, u"SELECT Orders.BillToState FROM Invoice JOIN Orders ON Invoice.OrderID = Orders.ID "
                               "WHERE Invoice.InvoiceDate = ? ORDER BY Invoice.ID LIMIT 1"_s,
                            {core::Clock::today()})
                     .toString();
             // A failed ASSERT leaves just this lambda: the failure is recorded, and runMenuItem
             // still goes on to press the button.
             ASSERT_TRUE(dialog->findChild<ui::ComboBox*>(u"cmbState"_s)->choose(state)) << state.toStdString();
         }},
        // The vendor who sold most lately, not the first of the list ("Other", who never sells).
        {u"mnuPurchasingReport"_s,
         [](ui::ReportDialog* dialog, db::Connection& c) {
             // The highest PO number stands for the latest purchase order.
             const QString vendor = db::scalar(c, u"SELECT Vendor FROM PurchaseOrder ORDER BY PO DESC LIMIT 1"_s).toString();
             ASSERT_TRUE(dialog->findChild<ui::ComboBox*>(u"cmbVendor"_s)->choose(vendor)) << vendor.toStdString();
         }},
        {u"mnuSalesByCategoryAndcustomer"_s,
         [](ui::ReportDialog* dialog, db::Connection&) {
             auto* categories = dialog->findChild<ui::ListBox*>(u"lstCategory"_s);
             categories->setAllTicked(true);
         }},
    };
    return choices;
}

} // namespace

void runMenuItem(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes, Press press,
                 const std::function<bool()>& ran, const DialogChoice& choose)
{
    const QString name = QString::fromLatin1(item.name);
    closeViewer();
    boxes.texts.clear();
    if (item.kind != shell::MenuKind::Window) {
        // An item without a dialog runs its report while it is being chosen, so the route to the
        // file has to stand before that. It lives until the return, after exportKept has written
        // the pages.
        std::optional<report::ReportRoute> toFile;
        if (press == Press::Export)
            toFile.emplace(report::ReportRoute::To::File);
        shell::chooseMenuItem(name);
        QApplication::sendPostedEvents();
        if (toFile)
            toFile->exportKept();
        return;
    }
    shell::chooseMenuItem(name);
    QApplication::sendPostedEvents();
    QMdiSubWindow* sub = mdi.workspace()->activeSubWindow();
    auto* dialog = sub ? qobject_cast<ui::ReportDialog*>(sub->widget()) : nullptr;
    if (!dialog) {
        ADD_FAILURE() << "no report dialog";
        return;
    }
    // The clerk's choice comes first and the test's second, so where both set the same control the
    // test's is the one that stands.
    if (const auto choice = clerksChoices().find(name); choice != clerksChoices().end())
        (*choice)(dialog, shell::AppState.db());
    if (choose)
        choose(dialog);
    auto pressIt = [dialog, press] {
        if (press == Press::Export)
            dialog->btnExport_Click();
        else
            dialog->btnPreview_Click();
        QApplication::sendPostedEvents();
    };
    pressIt();
    // A refusal is a press that ran nothing and showed a box. If nothing ran and no box appeared,
    // there is no second press, and the caller finds out from its own check.
    if (!ran() && !boxes.texts.isEmpty()) {
        if (!asksForAChoice().contains(name))
            ADD_FAILURE() << "refuses its own defaults: " << boxes.texts.join(u" | "_s).toStdString();
        giveWhatIsAskedFor(dialog);
        // Emptied so that the texts left at the end are those of the second press, not the refusal
        // already dealt with.
        boxes.texts.clear();
        pressIt();
    }
}

std::shared_ptr<const report::Report> runAsTheClerk(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes,
                                                    const DialogChoice& choose)
{
    // runMenuItem closes the viewer before it starts, so a report found here cannot be left over
    // from the item before.
    runMenuItem(item, mdi, boxes, Press::Preview, [] { return shownReport() != nullptr; }, choose);
    const auto shown = shownReport();
    if (!shown)
        ADD_FAILURE() << "no report shown; boxes: " << boxes.texts.join(u" | "_s).toStdString();
    return shown;
}

SampleDocuments sampleDocuments(db::Connection& c)
{
    const QDate today = core::Clock::today();
    SampleDocuments d;
    d.order = db::scalar(c, u"SELECT ID FROM Orders WHERE Status = 'Open' ORDER BY ID LIMIT 1"_s).toInt();
    // The first shipment of today that has detail rows; one without them is passed over.
    d.shipment = db::scalar(c, u"SELECT Shipment.ID FROM Shipment WHERE Shipment.ShipDate = ? AND EXISTS "
                               "(SELECT 1 FROM ShipmentItemsDetail d WHERE d.ShipmentID = Shipment.ID) "
                               "ORDER BY Shipment.ID LIMIT 1"_s,
                            {today})
                     .toInt();
    // Looked up through the shipment, so that the invoice, packing slip and bill of lading all
    // concern the same goods.
    d.invoice = db::scalar(c, u"SELECT ID FROM Invoice WHERE Shipment = ?"_s, {d.shipment}).toInt();
    d.po = db::scalar(c, u"SELECT MAX(PO) FROM PurchaseOrder WHERE PODate = ?"_s, {today}).toInt();
    return d;
}

QList<QPair<QString, std::function<void()>>> documentsOfTheSample(db::Connection& c)
{
    const QDate today = core::Clock::today();
    const auto [order, shipment, invoice, po] = sampleDocuments(c);
    const QString customer = db::scalar(c, u"SELECT Customer FROM Invoice WHERE ID = ?"_s, {invoice}).toString();
    // EXPECT and not ASSERT, because this function returns a value and an ASSERT needs a void one.
    // A missing document is reported and the list still returned.
    EXPECT_GT(order, 0);
    EXPECT_GT(invoice, 0);
    EXPECT_GT(po, 0);
    // Nothing is printed here. Each entry keeps its ID by value and prints when the caller calls
    // it, so the list can outlive these locals.
    return {
        {u"acknowledgement"_s,
         [order] {
             QString title = u"ACKNOWLEDGEMENT"_s;
             reports::PrintSalesOrder(order, 1, true, title);
         }},
        {u"pick ticket"_s, [order] { reports::PrintPickTicket(order, true, 1); }},
        {u"invoice"_s, [invoice] { reports::PrintInvoice(invoice, true, 1); }},
        {u"packing slip"_s, [shipment] { reports::PrintPackingSlip(shipment, true, 1); }},
        {u"bill of lading"_s, [shipment] { reports::PrintBillOfLading({shipment}, true, 1); }},
        {u"statement"_s,
         [customer, today] {
             // The statement covers the 30 days before today and today itself.
             reports::CustomerStatementOptions o{.customer = customer, .fromDate = today.addDays(-30), .toDate = today};
             reports::PrintCustomerStatements(o);
         }},
        {u"purchase order"_s,
         [po] {
             bool hidePrices = false;
             reports::PrintPurchaseOrder(po, 1, true, hidePrices);
         }},
    };
}

} // namespace testing_support
