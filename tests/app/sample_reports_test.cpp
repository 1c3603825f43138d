// The sample business fills every report: each item of the Reports menu, run
// with its dialog's defaults (the day's dates) on a business trading up to
// today, shows rows. Where a dialog's defaults show nothing a clerk would
// look for, the clerk's own choice is made (clerksChoices); where a dialog
// refuses to run without a choice (an order, a vendor), the first one its
// list offers is taken, and a figure it asks to be typed is given as 1.
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ShownReport.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "reports/Documents.h"
#include "reports/ReceivablesReports.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class SampleReports : public ProgramScreen {
protected:
    gendata::Options business() const override { return sampleOfTheDay(); }
};

// The items of the Reports menu and its submenus that show a report.
QList<const shell::MenuEntry*> reportItems()
{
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

// What a user must still give before the dialog runs: the first entry of
// every list left empty, 1 in every figure box left empty.
void giveWhatIsAskedFor(ui::ReportDialog* dialog)
{
    for (QComboBox* list : dialog->findChildren<QComboBox*>())
        if (list->currentText().isEmpty() && list->count() > 0)
            list->setCurrentIndex(0);
    for (ui::ListBox* list : dialog->findChildren<ui::ListBox*>())
        if (list->tickedTexts().isEmpty() && list->count() > 0)
            list->setTicked(0, true);
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (box->objectName() != u"txtSearch"_s && box->text().isEmpty() && box->isEnabled()
            && !qobject_cast<QComboBox*>(box->parentWidget()))
            box->setText(u"1"_s);
}

// The choices a clerk makes where a dialog's defaults (or its first entries)
// show nothing of the business: the main warehouse rather than the first
// location of the list, a state the day's invoices went to rather than the
// first state, every category ticked rather than none. Made before OK.
using ClerksChoice = std::function<void(ui::ReportDialog*, db::Connection&)>;

void chooseMainWarehouse(ui::ReportDialog* dialog, db::Connection&)
{
    auto* location = dialog->findChild<ui::ComboBox*>(u"cmbLocation"_s);
    auto* locations = dialog->findChild<ui::ListBox*>(u"lstLocation"_s);
    ASSERT_TRUE(location || locations);
    if (location)
        ASSERT_TRUE(location->choose(u"MAIN"_s));
    for (int i = 0; locations && i < locations->count(); ++i)
        locations->setTicked(i, locations->text(i) == u"MAIN"_s);
}

const QMap<QString, ClerksChoice>& clerksChoices()
{
    static const QMap<QString, ClerksChoice> choices{
        {u"SalesByState"_s,
         [](ui::ReportDialog* dialog, db::Connection& c) {
             const QString state =
                 db::scalar(c, u"SELECT Orders.BillToState FROM Invoice JOIN Orders ON Invoice.OrderID = Orders.ID "
                               "WHERE Invoice.InvoiceDate = ? ORDER BY Invoice.ID LIMIT 1"_s,
                            {core::Clock::today()})
                     .toString();
             ASSERT_TRUE(dialog->findChild<ui::ComboBox*>(u"cmbState"_s)->choose(state)) << state.toStdString();
         }},
        {u"mnuSalesByCategoryAndcustomer"_s,
         [](ui::ReportDialog* dialog, db::Connection&) {
             auto* categories = dialog->findChild<ui::ListBox*>(u"lstCategory"_s);
             categories->setAllTicked(true);
         }},
        {u"InvOrdStatusReport"_s, chooseMainWarehouse},
        {u"ShipmentDetailReport"_s, chooseMainWarehouse},
        {u"mnuAvailableInventoryAsOf"_s, chooseMainWarehouse},
        {u"ItemHistoryReport"_s, chooseMainWarehouse},
    };
    return choices;
}

TEST_F(SampleReports, EveryReportShowsRowsUnderItsDialogsDefaults)
{
    AnswerEveryBox boxes;
    const QList<const shell::MenuEntry*> items = reportItems();
    ASSERT_GT(items.size(), 40);
    for (const shell::MenuEntry* item : items) {
        const QString name = QString::fromLatin1(item->name);
        SCOPED_TRACE(name.toStdString());
        closeViewer();
        boxes.texts.clear();
        shell::chooseMenuItem(name);
        QApplication::sendPostedEvents();
        if (item->kind == shell::MenuKind::Window) {
            QMdiSubWindow* sub = mdi().workspace()->activeSubWindow();
            auto* dialog = sub ? qobject_cast<ui::ReportDialog*>(sub->widget()) : nullptr;
            if (!dialog) {
                ADD_FAILURE() << "no report dialog";
                continue;
            }
            if (const auto choice = clerksChoices().find(name); choice != clerksChoices().end())
                (*choice)(dialog, conn());
            // Without a printer a clerk looks at a printed document in the viewer.
            auto press = [dialog] { dialog->btnPreview_Click(); };
            press();
            QApplication::sendPostedEvents();
            if (!shownReport() && !boxes.texts.isEmpty()) {
                giveWhatIsAskedFor(dialog);
                boxes.texts.clear();
                press();
                QApplication::sendPostedEvents();
            }
        }
        const auto shown = shownReport();
        if (!shown) {
            ADD_FAILURE() << "no report shown; boxes: " << boxes.texts.join(u" | "_s).toStdString();
            continue;
        }
        EXPECT_GT(shown->data().size(), 0u) << shown->name().toStdString();
    }
}

// The business documents of the sample show rows: an open order's
// acknowledgement and pick ticket, a shipment of the day (shipped roll by
// roll) with its invoice, packing slip and bill of lading, its customer's
// statement, and the purchase order entered today.
TEST_F(SampleReports, EveryDocumentShowsRowsForADocumentOfTheSample)
{
    FigureCheck figures(conn());
    db::Connection& c = conn();
    const QDate today = core::Clock::today();
    const int order = db::scalar(c, u"SELECT ID FROM Orders WHERE Status = 'Open' ORDER BY ID LIMIT 1"_s).toInt();
    const int shipment = db::scalar(c, u"SELECT Shipment.ID FROM Shipment WHERE Shipment.ShipDate = ? AND EXISTS "
                                       "(SELECT 1 FROM ShipmentItemsDetail d WHERE d.ShipmentID = Shipment.ID) "
                                       "ORDER BY Shipment.ID LIMIT 1"_s,
                                    {today})
                             .toInt();
    const int invoice = db::scalar(c, u"SELECT ID FROM Invoice WHERE Shipment = ?"_s, {shipment}).toInt();
    const QString customer = db::scalar(c, u"SELECT Customer FROM Invoice WHERE ID = ?"_s, {invoice}).toString();
    const int po = db::scalar(c, u"SELECT MAX(PO) FROM PurchaseOrder WHERE PODate = ?"_s, {today}).toInt();
    ASSERT_GT(order, 0);
    ASSERT_GT(invoice, 0);
    ASSERT_GT(po, 0);

    const QList<QPair<QString, std::function<void()>>> documents{
        {u"acknowledgement"_s,
         [&] {
             QString title = u"ACKNOWLEDGEMENT"_s;
             reports::PrintSalesOrder(order, 1, true, title);
         }},
        {u"pick ticket"_s, [&] { reports::PrintPickTicket(order, true, 1); }},
        {u"invoice"_s, [&] { reports::PrintInvoice(invoice, true, 1); }},
        {u"packing slip"_s, [&] { reports::PrintPackingSlip(shipment, true, 1); }},
        {u"bill of lading"_s, [&] { reports::PrintBillOfLading({shipment}, true, 1); }},
        {u"statement"_s,
         [&] {
             reports::CustomerStatementOptions o{.customer = customer, .fromDate = today.addDays(-30), .toDate = today};
             reports::PrintCustomerStatements(o);
         }},
        {u"purchase order"_s,
         [&] {
             bool hidePrices = false;
             reports::PrintPurchaseOrder(po, 1, true, hidePrices);
         }},
    };
    for (const auto& [name, show] : documents) {
        SCOPED_TRACE(name.toStdString());
        closeViewer();
        show();
        QApplication::sendPostedEvents();
        const auto shown = shownReport();
        ASSERT_TRUE(shown) << "no document shown";
        EXPECT_GT(shown->data().size(), 0u) << shown->name().toStdString();
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
