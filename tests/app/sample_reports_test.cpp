// The sample business fills every report: each item of the Reports menu, run
// with its dialog's defaults (the day's dates, the clerk's own location) on
// a business trading up to today, shows rows. A dialog runs as it opens,
// unless it asks which document, item or vendor to report on: then the
// first one its list offers is taken, and a figure it asks to be typed is
// given as 1. Where a dialog's defaults show nothing a clerk would look for,
// the clerk's own choice is made (clerksChoices). Each report shown gives
// the same text through both PDF writers, writes its dates into CSV as
// short dates, and (on PostgreSQL) the same CSV as the same business on
// SQLite.
#include "BothPdfWriters.h"
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ShownReport.h"
#include "platform/format/CsvReader.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/PagedReport.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "reports/Documents.h"
#include "reports/ReceivablesReports.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The clerk works at the main warehouse: its dialogs open on it.
class SampleReports : public ProgramScreen {
protected:
    gendata::Options business() const override { return sampleOfTheDay(); }
    void SetUp() override
    {
        ProgramScreen::SetUp();
        shell::AppState.DefaultLocationName = u"MAIN"_s;
    }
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

// The dialogs that ask which document, item, vendor or customer to report
// on before they run: nothing stands for it until the user chooses.
const QSet<QString>& asksForAChoice()
{
    static const QSet<QString> items{
        u"SalesOrder"_s,   u"SalesOrderBO"_s,   u"PickTicket"_s,          u"PackingSlip"_s,           u"BOL"_s,
        u"Invoice"_s,      u"POReport"_s,       u"POReceiptReport"_s,     u"mnuPurchasingReport"_s,   u"ItemPriceList"_s,
        u"mnuSalesByItemSummary"_s,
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
    };
    return choices;
}

// Runs the menu item as the clerk does and answers the report it shows
// (nothing, the failure added, when none is shown).
std::shared_ptr<const report::Report> runAsTheClerk(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes)
{
    const QString name = QString::fromLatin1(item.name);
    closeViewer();
    boxes.texts.clear();
    shell::chooseMenuItem(name);
    QApplication::sendPostedEvents();
    if (item.kind == shell::MenuKind::Window) {
        QMdiSubWindow* sub = mdi.workspace()->activeSubWindow();
        auto* dialog = sub ? qobject_cast<ui::ReportDialog*>(sub->widget()) : nullptr;
        if (!dialog) {
            ADD_FAILURE() << "no report dialog";
            return nullptr;
        }
        if (const auto choice = clerksChoices().find(name); choice != clerksChoices().end())
            (*choice)(dialog, shell::AppState.db());
        // Without a printer a clerk looks at a printed document in the viewer.
        auto press = [dialog] { dialog->btnPreview_Click(); };
        press();
        QApplication::sendPostedEvents();
        if (!shownReport() && !boxes.texts.isEmpty()) {
            if (!asksForAChoice().contains(name))
                ADD_FAILURE() << "refuses its own defaults: " << boxes.texts.join(u" | "_s).toStdString();
            giveWhatIsAskedFor(dialog);
            boxes.texts.clear();
            press();
            QApplication::sendPostedEvents();
        }
    }
    const auto shown = shownReport();
    if (!shown)
        ADD_FAILURE() << "no report shown; boxes: " << boxes.texts.join(u" | "_s).toStdString();
    return shown;
}

// The dates in the report's CSV that are not short dates: a cell of a date
// column that is not one, and a date in any other form (a stored text
// "2023-03-16 09:00:00", a date with its time) in any column.
QStringList datesNotShort(const report::Report& r, const QByteArray& csv)
{
    static const QRegularExpression shortDate(u"^([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/[0-9]{4}$"_s);
    static const QRegularExpression otherDate(u"^([0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}[ T])"_s);
    const format::CsvFile file = format::CsvReader::read(csv);
    if (!file.ok())
        return {u"line %1: %2"_s.arg(file.faultLine).arg(file.fault)};
    QStringList wrong;
    const std::vector<report::FieldDef>& fields = r.layout().fields;
    for (const format::CsvRecord& record : file.records)
        for (int f = 0; f < int(fields.size()) && f < record.fields.size(); ++f) {
            const bool date = fields[f].type == report::FieldType::Date || fields[f].type == report::FieldType::DateTime;
            const QString& cell = record.fields[f];
            if (fields[f].format.isEmpty() && !cell.isEmpty()
                && (date ? !shortDate.match(cell).hasMatch() : otherDate.match(cell).hasMatch()))
                wrong << u"%1 \"%2\""_s.arg(fields[f].name, cell);
        }
    wrong.removeDuplicates();
    return wrong;
}

// The first line where two texts differ, as "N: <a> | <b>"; empty when they do not.
QString firstLineThatDiffers(const QByteArray& a, const QByteArray& b)
{
    const QStringList x = QString::fromUtf8(a).split(u"\r\n"_s), y = QString::fromUtf8(b).split(u"\r\n"_s);
    for (int i = 0; i < std::max(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i) || i >= x.size() || i >= y.size())
            return u"%1: %2 | %3"_s.arg(i + 1).arg(x.value(i, u"(none)"_s), y.value(i, u"(none)"_s));
    return {};
}

TEST_F(SampleReports, EveryReportShowsRowsUnderItsDialogsDefaults)
{
    AnswerEveryBox boxes;
    const QList<const shell::MenuEntry*> items = reportItems();
    ASSERT_GT(items.size(), 40);
    // On PostgreSQL, the same business on SQLite, which each report runs on again.
    std::unique_ptr<db::Connection> sqlite;
    if (onPostgres()) {
        sqlite = openSqliteProgramDatabase();
        ASSERT_EQ(fillBusiness(*sqlite), shell::AppState.CurrentUserID);
    }
    for (const shell::MenuEntry* item : items) {
        SCOPED_TRACE(item->name);
        const auto shown = runAsTheClerk(*item, mdi(), boxes);
        if (!shown)
            continue;
        EXPECT_GT(shown->data().size(), 0u) << shown->name().toStdString();

        const QStringList differ = pdfWritersDiffer(std::make_shared<const report::PagedReport>(shown));
        EXPECT_TRUE(differ.isEmpty()) << "the PDF writers differ:\n" << differ.join(u'\n').toStdString();

        const QByteArray csv = report::csvText(*shown, report::CsvHeading::None);
        const QStringList dates = datesNotShort(*shown, csv);
        EXPECT_TRUE(dates.isEmpty()) << "dates in CSV: " << dates.join(u", "_s).toStdString();
        if (sqlite) {
            db::Connection* postgres = shell::AppState.DatabaseConnection;
            shell::AppState.DatabaseConnection = sqlite.get();
            const auto onSqlite = runAsTheClerk(*item, mdi(), boxes);
            shell::AppState.DatabaseConnection = postgres;
            if (onSqlite)
                EXPECT_EQ(firstLineThatDiffers(csv, report::csvText(*onSqlite, report::CsvHeading::None)), QString()) << "CSV on PostgreSQL | on SQLite";
        }
    }
}

// The business documents of the sample show rows: an open order's
// acknowledgement and pick ticket, a shipment of the day (shipped roll by
// roll) with its invoice, packing slip and bill of lading, its customer's
// statement, and the purchase order entered today; each gives the same text
// through both PDF writers and writes its dates into CSV as short dates.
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
        const QStringList differ = pdfWritersDiffer(std::make_shared<const report::PagedReport>(shown));
        EXPECT_TRUE(differ.isEmpty()) << "the PDF writers differ:\n" << differ.join(u'\n').toStdString();
        const QStringList dates = datesNotShort(*shown, report::csvText(*shown, report::CsvHeading::None));
        EXPECT_TRUE(dates.isEmpty()) << "dates in CSV: " << dates.join(u", "_s).toStdString();
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(figures.unchanged());
}

} // namespace
