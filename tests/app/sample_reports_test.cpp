// The sample business fills every report: each item of the Reports menu, run
// with its dialog's defaults (the day's dates, the clerk's own location) on
// a business trading up to today, shows rows, and a listing prints its
// dates, phone numbers and names at their size where its page has room, no
// text past the page's edge. A dialog runs as it opens,
// unless it asks which document, item or vendor to report on: then the
// first one its list offers is taken, and a figure it asks to be typed is
// given as 1. Where a dialog's defaults show nothing a clerk would look for,
// the clerk's own choice is made (clerksChoices). Each report shown gives
// the same text through both PDF writers, writes its dates into CSV as
// short dates, and (on PostgreSQL) the same CSV as the same business on
// SQLite. Every report and document is written to PDF and painted in the
// viewer one after the other, both ways round, in one process.
#include "AwkwardNames.h"
#include "BothPdfWriters.h"
#include "PdfReaders.h"
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ShownReport.h"
#include "UsualValues.h"
#include "platform/format/CsvReader.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/ViewerControl.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialogs.h"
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
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <functional>
#include <optional>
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

// Answers the export dialog, while it lives, with a new PDF file in a folder
// of its own each time it is asked.
class ExportFiles {
public:
    ExportFiles()
        : m_previous(ui::FileDialogs::setAnswerer([this](const ui::FileOpenRequest&) { return m_dir.filePath(u"%1.pdf"_s.arg(++m_asked)); }))
    {
    }
    ~ExportFiles() { ui::FileDialogs::setAnswerer(m_previous); }
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    int asked() const { return m_asked; }
    QString last() const { return m_dir.filePath(u"%1.pdf"_s.arg(m_asked)); }

private:
    QTemporaryDir m_dir;
    int m_asked = 0;
    ui::FileDialogs::Answerer m_previous;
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
        // The vendor who sold most lately, not the first of the list ("Other", who never sells).
        {u"mnuPurchasingReport"_s,
         [](ui::ReportDialog* dialog, db::Connection& c) {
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

enum class Press { Preview, Export };

// Runs the menu item as the clerk does, pressing Preview or Export in its
// dialog; a report without a dialog runs as it is chosen, its pages kept for
// the file when exported, as a dialog's Export keeps them. `ran` tells
// whether the report was shown or written, and so whether the dialog's
// defaults were refused.
void runMenuItem(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes, Press press,
                 const std::function<bool()>& ran)
{
    const QString name = QString::fromLatin1(item.name);
    closeViewer();
    boxes.texts.clear();
    if (item.kind != shell::MenuKind::Window) {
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
    if (const auto choice = clerksChoices().find(name); choice != clerksChoices().end())
        (*choice)(dialog, shell::AppState.db());
    auto pressIt = [dialog, press] {
        if (press == Press::Export)
            dialog->btnExport_Click();
        else
            dialog->btnPreview_Click();
        QApplication::sendPostedEvents();
    };
    pressIt();
    if (!ran() && !boxes.texts.isEmpty()) {
        if (!asksForAChoice().contains(name))
            ADD_FAILURE() << "refuses its own defaults: " << boxes.texts.join(u" | "_s).toStdString();
        giveWhatIsAskedFor(dialog);
        boxes.texts.clear();
        pressIt();
    }
}

// Runs the menu item as the clerk does and answers the report it shows
// (nothing, the failure added, when none is shown). Without a printer a
// clerk looks at a printed document in the viewer.
std::shared_ptr<const report::Report> runAsTheClerk(const shell::MenuEntry& item, shell::MDI& mdi, AnswerEveryBox& boxes)
{
    runMenuItem(item, mdi, boxes, Press::Preview, [] { return shownReport() != nullptr; });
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
    const QStringList listings = listingLayouts();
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
        if (const report::Document* doc = shownDocument(); doc && listings.contains(shown->layout().name)) {
            const QStringList smaller = usualValuesSetSmaller(*doc, shown->layout());
            EXPECT_TRUE(smaller.isEmpty()) << smaller.join(u'\n').toStdString();
            const QStringList off = offThePage(*doc);
            EXPECT_TRUE(off.isEmpty()) << off.join(u'\n').toStdString();
        }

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
            if (onSqlite) {
                EXPECT_EQ(firstLineThatDiffers(csv, report::csvText(*onSqlite, report::CsvHeading::None)), QString()) << "CSV on PostgreSQL | on SQLite";
            }
        }
    }
}

// A document of each kind in the sample, each shown as its window shows it:
// an open order's acknowledgement and pick ticket, a shipment of the day
// (shipped roll by roll) with its invoice, packing slip and bill of lading,
// its customer's statement, and the purchase order entered today.
QList<QPair<QString, std::function<void()>>> documentsOfTheSample(db::Connection& c)
{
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
    EXPECT_GT(order, 0);
    EXPECT_GT(invoice, 0);
    EXPECT_GT(po, 0);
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

// The business documents of the sample show rows; each gives the same text
// through both PDF writers and writes its dates into CSV as short dates.
TEST_F(SampleReports, EveryDocumentShowsRowsForADocumentOfTheSample)
{
    FigureCheck figures(conn());
    const auto documents = documentsOfTheSample(conn());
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

// What is wrong with the file an export wrote of a report the viewer shows
// in `pages` pages: none, not a whole PDF file, or another number of pages;
// empty when nothing is. `texts` receives the text of each page.
QString pdfFault(const QString& path, int pages, QStringList& texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"no file written"_s;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        return u"not a whole PDF file (%1 bytes)"_s.arg(bytes.size());
    texts = pdfPageTexts(path);
    if (texts.size() != pages)
        return u"%1 pages written, %2 shown"_s.arg(texts.size()).arg(pages);
    return {};
}

// Whether `at` falls between two clusters of `text` (a letter with its
// marks, an emoji with its two halves), where a cut may fall.
bool clusterBoundary(const QString& text, qsizetype at)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(at);
    return clusters.isAtBoundary();
}

// The awkward names a laid-out report shows on a line of its own items that
// the PDF's text of that page does not give back as stored: whole, or, where
// the line is cut to its box, the part before the cut and "…", the cut
// between two clusters. `shown` counts each name the report shows.
QStringList namesNotGivenBack(const report::Document& doc, const QStringList& pdfPages, QMap<QString, int>& shown)
{
    QStringList faults;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        const QString pdf = pdfPages.value(qsizetype(p));
        for (const report::PageItem& item : doc.pages[p].items) {
            const auto* t = std::get_if<report::TextItem>(&item);
            for (int l = 0; t && l < t->lineCount(); ++l) {
                const QString line = t->line(l);
                for (const QString& name : awkwardNames().all()) {
                    const qsizetype at = line.indexOf(name);
                    if (at < 0)
                        continue;
                    ++shown[name];
                    const report::TextMetrics::Fitted drawn = report::TextMetrics::fit(t->font(), line, t->rect.width());
                    QString expected = name;
                    if (drawn.cut) {
                        // The line's start without its blanks around, then "…".
                        qsizetype lead = 0;
                        while (lead < line.size() && line.at(lead).isSpace())
                            ++lead;
                        const qsizetype kept = lead + drawn.text.size() - 1;
                        if (!clusterBoundary(line, kept))
                            faults << u"page %1: %2 \"%3\" cut inside a cluster at %4"_s.arg(p + 1).arg(t->object(), line).arg(kept);
                        if (kept <= at)
                            continue;
                        // Cut inside the name: its start, then "…"; cut
                        // after it, the name is whole and more follows it.
                        if (kept - at < name.size())
                            expected = name.left(kept - at) + u"…"_s;
                    }
                    if (!lettersOf(pdf).contains(lettersOf(expected)))
                        faults << u"page %1: %2 \"%3\" reads back without \"%4\""_s.arg(p + 1).arg(t->object(), line, expected);
                }
            }
        }
    }
    faults.removeDuplicates();
    return faults;
}

// Shows each page of the viewer's report and paints it as the viewer does;
// answers the pages that could not be laid out or whose paper shows no ink.
QStringList pagesPaintedWrong(report::ViewerControl& viewer)
{
    auto* canvas = viewer.findChild<QWidget*>(u"pageCanvas"_s);
    if (!canvas)
        return {u"no page canvas"_s};
    QStringList wrong;
    for (int page = 1; page <= viewer.pageCount(); ++page) {
        viewer.showPage(page);
        const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        try {
            if (!viewer.shownPage())
                wrong << u"page %1 not laid out"_s.arg(page);
        } catch (const report::Error& e) {
            wrong << u"page %1: %2"_s.arg(page).arg(e.message());
        }
        // The paper lies on a dark surround 12 pixels wide, with a shadow.
        const QRect paper = image.rect().adjusted(16, 16, -16, -16);
        bool ink = false;
        for (int y = paper.top(); y <= paper.bottom() && !ink; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = paper.left(); x <= paper.right() && !ink; ++x)
                ink = qGray(line[x]) < 128;
        }
        if (!ink)
            wrong << u"page %1 painted blank"_s.arg(page);
    }
    return wrong;
}

// In one process, as a clerk who exports a report and then looks at it, and
// one who looks first and then exports: every report of the Reports menu and
// every document of the sample is written to PDF through Export and then
// shown and painted page by page as the viewer paints it; then the other way
// round, shown and painted first, then exported from the viewer. Each file
// is a whole PDF of the pages the viewer shows, every page painted shows
// ink, and the sample's names written as the world writes them (right to
// left, joined, combined, beyond the report's font) are each shown by some
// report and read back from its file as stored, in reading order.
TEST_F(SampleReports, EveryReportWrittenToPdfThenShownAndTheOtherWayRound)
{
    AnswerEveryBox boxes;
    ExportFiles files;
    QMap<QString, int> shown; // how often the reports show each awkward name
    auto shownAndPainted = [] {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        if (!viewer || viewer->CRViewer->pageCount() == 0) {
            ADD_FAILURE() << "no report shown";
            return 0;
        }
        const QStringList wrong = pagesPaintedWrong(*viewer->CRViewer);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u"; "_s).toStdString();
        return viewer->CRViewer->pageCount();
    };
    // The file holds the pages shown, and every awkward name they show reads
    // back from it as stored.
    auto fileWritten = [&](int askedBefore, int pages) {
        ASSERT_GT(files.asked(), askedBefore) << "no file asked for";
        QStringList texts;
        EXPECT_EQ(pdfFault(files.last(), pages, texts), QString());
        if (const report::Document* doc = shownDocument()) {
            const QStringList faults = namesNotGivenBack(*doc, texts, shown);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    };

    struct Run {
        QString name;
        std::function<void()> exportIt; // as the clerk exports it without showing it
        std::function<void()> show;
    };
    QList<Run> runs;
    for (const shell::MenuEntry* item : reportItems())
        runs << Run{QString::fromLatin1(item->name),
                    [&, item] {
                        const int before = files.asked();
                        runMenuItem(*item, mdi(), boxes, Press::Export, [&] { return files.asked() > before; });
                    },
                    [&, item] { runAsTheClerk(*item, mdi(), boxes); }};
    for (const auto& document : documentsOfTheSample(conn())) {
        const std::function<void()> show = document.second;
        runs << Run{document.first,
                    [show] {
                        closeViewer();
                        report::ReportRoute toFile(report::ReportRoute::To::File);
                        show();
                        toFile.exportKept();
                    },
                    [show] {
                        closeViewer();
                        show();
                        QApplication::sendPostedEvents();
                    }};
    }
    ASSERT_GT(runs.size(), 50);

    for (const Run& run : runs) {
        SCOPED_TRACE((run.name + u": written to PDF, then shown"_s).toStdString());
        const int before = files.asked();
        run.exportIt();
        EXPECT_EQ(ui::Workspace::find<shell::Viewer>(), nullptr) << "shown while written";
        run.show();
        fileWritten(before, shownAndPainted());
    }
    for (const Run& run : runs) {
        SCOPED_TRACE((run.name + u": shown, then written to PDF"_s).toStdString());
        run.show();
        const int pages = shownAndPainted();
        const int before = files.asked();
        if (auto* viewer = ui::Workspace::find<shell::Viewer>())
            viewer->CRViewer->btnExport_Click();
        fileWritten(before, pages);
    }
    for (const QString& name : awkwardNames().all())
        EXPECT_GT(shown.value(name), 0) << name.toStdString() << " is in no report";
}

} // namespace
