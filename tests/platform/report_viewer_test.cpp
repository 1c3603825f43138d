// The viewer control: paging, zoom, print and export of the report it shows.
#include "platform/core/Clock.h"
#include "platform/report/ListingBuilder.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/FileDialogs.h"

#include "BothPdfWriters.h"
#include "CapturedPrints.h"
#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestGuards.h"
#include "TestWorkspace.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<report::Report> longListing(int rows)
{
    auto r = std::make_shared<report::Report>(report::ListingBuilder(QStringLiteral("crptTestViewer"), QStringLiteral("Rolls"))
                                                  .header(report::HeaderKind::None)
                                                  .fields({"Roll:integer", "Yards:number"})
                                                  .column(QStringLiteral("Roll"))
                                                  .sumColumn(QStringLiteral("Yards"))
                                                  .build());
    report::DataTable t;
    t.columns = {"Roll", "Yards"};
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({i, 10.5});
    r->setData(t);
    return r;
}

// Rolls by vendor with each vendor's total, the report's total and a
// criterion that may grow: what a page's layout reads besides its rows.
std::shared_ptr<report::Report> groupedListing(int rows)
{
    auto r = std::make_shared<report::Report>(report::ListingBuilder(QStringLiteral("crptTestGrouped"), QStringLiteral("Rolls (by Vendor)"))
                                                  .header(report::HeaderKind::None)
                                                  .fields({"Vendor", "Roll:integer", "Note", "Price:money"})
                                                  .criterion(QStringLiteral("txtFrom"), QStringLiteral("From:"))
                                                  .group(QStringLiteral("Vendor"), QStringLiteral("Vendor:"))
                                                  .column(QStringLiteral("Roll"))
                                                  .column(QStringLiteral("Note"), QStringLiteral("Note"), 220)
                                                  .sumColumn(QStringLiteral("Price"))
                                                  .grandTotal(QStringLiteral("Report Total"))
                                                  .build());
    report::DataTable t;
    t.columns = {"Vendor", "Roll", "Note", "Price"};
    const QStringList vendors{"Müller & Söhne", "O'Brien (Mills)", "Back\\slash_50%", "Ærø Façade €"};
    for (int i = 1; i <= rows; ++i)
        t.rows.push_back({vendors[(i - 1) * vendors.size() / rows], i, QStringLiteral("roll (%1) of \\ ñ — “best”").arg(i), 1234.5 * i});
    r->setData(t);
    r->setText(QStringLiteral("txtFrom"), QStringLiteral("1/1/2026 – 3/31/2026"));
    return r;
}

} // namespace

TEST(ReportViewer, PagesZoomPrintAndExport)
{
    testing_support::ScriptedMessages messages;
    report::ViewerControl viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReportSource(longListing(120));
    viewer.viewReport();
    auto* label = viewer.findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_NE(label, nullptr);
    ASSERT_GE(viewer.pageCount(), 2);
    const int n = viewer.pageCount();
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("1 of %1").arg(n));
    EXPECT_FALSE(viewer.findChild<QToolButton*>(QStringLiteral("btnPreviousPage"))->isEnabled());

    viewer.findChild<QToolButton*>(QStringLiteral("btnNextPage"))->click();
    EXPECT_EQ(viewer.currentPage(), 2);
    viewer.lastPage();
    EXPECT_EQ(label->text(), QStringLiteral("%1 of %1").arg(n));
    EXPECT_FALSE(viewer.findChild<QToolButton*>(QStringLiteral("btnNextPage"))->isEnabled());
    viewer.nextPage(); // past the end stays on the last page
    EXPECT_EQ(viewer.currentPage(), n);
    viewer.firstPage();
    EXPECT_EQ(viewer.currentPage(), 1);

    // Fit to width follows the control's size; a percentage does not.
    const double fitted = viewer.zoomFactor();
    viewer.resize(1000, 600);
    EXPECT_GT(viewer.zoomFactor(), fitted);
    viewer.setZoomPercent(150);
    viewer.resize(700, 600);
    EXPECT_DOUBLE_EQ(viewer.zoomFactor(), 1.5);
    EXPECT_EQ(viewer.findChild<QComboBox*>(QStringLiteral("cmbZoom"))->currentText(), QStringLiteral("150%"));

    // Printing goes through the print dialog; cancelling prints nothing.
    testing_support::CapturedPrints prints;
    prints.answerDialog(false).answerDialog(true);
    EXPECT_FALSE(viewer.printReport());
    EXPECT_TRUE(viewer.printReport());
    ASSERT_EQ(prints.jobs().size(), 1u);
    EXPECT_TRUE(prints.jobs()[0].afterDialog);
    EXPECT_EQ(prints.jobs()[0].pages, n);
    EXPECT_TRUE(testing_support::CapturedPrints::pdfText(prints.jobs()[0].pdfPath).contains(QStringLiteral("Page 1 of %1").arg(n)));

    QTemporaryDir dir;
    ASSERT_TRUE(viewer.exportReport(dir.filePath(QStringLiteral("rolls.csv"))));
    QFile csv(dir.filePath(QStringLiteral("rolls.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("Roll,Yards\r\n1,10.5\r\n2,10.5\r\n")); // headed, for a spreadsheet
    ASSERT_TRUE(viewer.exportReport(dir.filePath(QStringLiteral("rolls.pdf"))));
    EXPECT_TRUE(testing_support::CapturedPrints::pdfText(dir.filePath(QStringLiteral("rolls.pdf"))).contains(QStringLiteral("1260")));

    // A file that cannot be written is said, not thrown.
    messages.answerOk(QStringLiteral("could not be written"));
    EXPECT_FALSE(viewer.exportReport(QStringLiteral("/nonexistent-folder/x.csv")));
}

// The drawn page's width in pixels, and the room the page area gives.
int pageWidth(const report::ViewerControl& viewer)
{
    return viewer.findChild<QWidget*>(QStringLiteral("pageCanvas"))->width();
}
QSize pageRoom(const report::ViewerControl& viewer)
{
    return viewer.findChild<QScrollArea*>(QStringLiteral("pageArea"))->viewport()->size();
}

TEST(ReportViewer, FitWidthAndWholePageRefitOnEveryResizeOfTheWindow)
{
    testing_support::TestWorkspace workspace(QSize(1400, 1000));
    // A child window that opens small, as a window without a design size does.
    auto* form = new QWidget;
    auto* viewer = new report::ViewerControl(form);
    (new QVBoxLayout(form))->addWidget(viewer);
    QMdiSubWindow* sub = ui::Workspace::addChild(form);
    sub->resize(160, 120);
    viewer->setReportSource(longListing(120));
    viewer->viewReport();

    auto settle = [] { QApplication::sendPostedEvents(); QApplication::processEvents(); };
    for (const auto fit : {report::ViewerControl::Fit::Width, report::ViewerControl::Fit::WholePage}) {
        SCOPED_TRACE(fit == report::ViewerControl::Fit::Width ? "Fit Width" : "Whole Page");
        viewer->setFit(fit);
        for (const bool maximised : {true, false}) {
            if (maximised)
                sub->showMaximized();
            else {
                sub->showNormal();
                sub->resize(700, 500);
            }
            settle();
            const QSize room = pageRoom(*viewer);
            // The page and its border fill the width (or the height, whole).
            if (fit == report::ViewerControl::Fit::Width)
                EXPECT_NEAR(pageWidth(*viewer), room.width(), 40);
            else
                EXPECT_NEAR(viewer->findChild<QWidget*>(QStringLiteral("pageCanvas"))->height(), room.height(), 40);
            EXPECT_LE(pageWidth(*viewer), room.width());
        }
    }
}

TEST(ReportViewer, ToolbarExportAsksForTheFileAndPrintAsksForThePrinter)
{
    report::ViewerControl viewer;
    viewer.setReportSource(longListing(3));
    viewer.viewReport();
    QTemporaryDir dir;
    QList<ui::FileOpenRequest> asked;
    QString answer; // cancelled first
    const auto previous = ui::FileDialogs::setAnswerer([&](const ui::FileOpenRequest& r) {
        asked << r;
        return answer;
    });
    auto* exportButton = viewer.findChild<QToolButton*>(QStringLiteral("btnExport"));
    // The file offered: the report's caption and today, in the documents
    // folder, in the home folder when there is none.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    const testing_support::ScopedEnv home("HOME", dir.path().toUtf8());
    for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("Documents"))}) {
        QDir().mkpath(folder);
        asked.clear();
        exportButton->click();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].save);
        EXPECT_EQ(asked[0].startFile, QDir(folder).filePath(QStringLiteral("Rolls 2026-03-15.pdf")));
        EXPECT_EQ(ui::FileDialogs::shownFilters(asked[0].filters),
                  QStringList({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Comma-separated values (*.csv)")}));
    }
    core::Clock::set({});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // What was written is named on the status bar.
    testing_support::TestWorkspace workspace;
    answer = dir.filePath(QStringLiteral("rolls.csv"));
    exportButton->click();
    EXPECT_TRUE(QFile::exists(answer));
    EXPECT_EQ(workspace.status(), QStringLiteral("Exported to %1").arg(answer));
    ui::FileDialogs::setAnswerer(previous);

    testing_support::CapturedPrints prints;
    prints.answerDialog(true);
    viewer.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(prints.dialogsShown(), 1);
    EXPECT_EQ(prints.jobs().size(), 1u);
}

TEST(ReportViewer, LongReportStreamsTheSamePagesToPdfAndViewer)
{
    const auto r = longListing(400);
    const report::Document whole = r->render();
    const int n = int(whole.pages.size());
    ASSERT_GE(n, 6);

    // Laid out a page at a time, each page holds what the whole layout gives it.
    const auto paged = std::make_shared<const report::PagedReport>(r);
    ASSERT_EQ(paged->pageCount(), n);
    EXPECT_EQ(paged->page(n - 1).texts(), whole.pages.back().texts());
    EXPECT_EQ(paged->page(2).texts(), whole.pages[2].texts());
    // Laid out in the storage another page left, a page holds only its own items.
    EXPECT_EQ(paged->page(2, paged->page(n - 1).items).texts(), whole.pages[2].texts());

    // Streamed to PDF: as many pages, each with its own texts.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rolls.pdf"));
    report::writePdf(paged, pdf);
    QStringList pdfPages = testing_support::CapturedPrints::pdfText(pdf).split(u'\f');
    if (!pdfPages.isEmpty() && pdfPages.last().trimmed().isEmpty())
        pdfPages.removeLast();
    ASSERT_EQ(pdfPages.size(), n);
    for (int p = 0; p < n; ++p)
        for (const QString& text : whole.pages[p].texts())
            EXPECT_TRUE(pdfPages[p].contains(text)) << "page " << p + 1 << ": " << text.toStdString();

    // The viewer lays out the page it shows, and shows page n of them.
    report::ViewerControl viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReportSource(r);
    viewer.viewReport();
    ASSERT_EQ(viewer.pageCount(), n);
    viewer.showPage(5);
    ASSERT_NE(viewer.shownPage(), nullptr);
    EXPECT_EQ(viewer.shownPage()->texts(), whole.pages[4].texts());
    EXPECT_TRUE(viewer.shownPage()->texts().contains(QStringLiteral("Page 5 of %1").arg(n)));
    EXPECT_FALSE(viewer.grab().isNull()); // painted from the laid-out page
    viewer.lastPage();
    EXPECT_EQ(viewer.shownPage()->texts(), whole.pages.back().texts());
}

namespace {

// The report written by our own PDF writer, page by page, after checking
// that every page reads as the painter's writer gives it.
QStringList ownPdfPagesAsPainted(const std::shared_ptr<const report::PagedReport>& paged)
{
    QStringList ownPages;
    const QStringList differences = testing_support::pdfWritersDiffer(paged, &ownPages);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    return ownPages;
}

} // namespace

TEST(ReportViewer, OwnPdfWriterGivesThePagesThePainterGives)
{
    // Groups, totals, headings, right-aligned money, a bold title, a page
    // number, text the PDF syntax escapes and letters beyond ASCII.
    const auto r = groupedListing(180);
    const auto paged = std::make_shared<const report::PagedReport>(r);
    ASSERT_GE(paged->pageCount(), 4);

    const QStringList ownPages = ownPdfPagesAsPainted(paged);
    ASSERT_FALSE(ownPages.isEmpty());
    EXPECT_TRUE(ownPages.front().contains(QStringLiteral("Vendor: Müller & Söhne"))) << ownPages.front().toStdString();
    EXPECT_TRUE(ownPages.back().contains(QStringLiteral("Report Total"))) << ownPages.back().toStdString();

    // A file that cannot be written is refused.
    EXPECT_THROW(report::writePdf(paged, QStringLiteral("/nonexistent-folder/x.pdf")), report::Error);
}

// A report long enough that its first pages are written on the writer's
// thread while the caller still lays out the next ones in the storage the
// written pages hand back: written three times, each file holds every page
// in its place with its own texts, and the three are the same bytes.
TEST(ReportViewer, ALongReportIsWrittenWholeWhileItIsStillBeingLaidOut)
{
    const auto paged = std::make_shared<const report::PagedReport>(groupedListing(2500));
    ASSERT_GE(paged->pageCount(), 50);
    QTemporaryDir dir;
    QByteArray firstBytes;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QString path = dir.filePath(QStringLiteral("long-%1.pdf").arg(round));
        report::writePdf(paged, path);
        const QStringList written = testing_support::pdfPageTexts(path);
        ASSERT_EQ(written.size(), paged->pageCount());
        for (int p = 0; p < paged->pageCount(); ++p)
            for (const QString& text : paged->page(p).texts())
                ASSERT_TRUE(written[p].contains(text.simplified())) << "page " << p + 1 << ": " << text.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (round == 1)
            firstBytes = bytes;
        EXPECT_EQ(bytes, firstBytes);
    }
}

TEST(ReportViewer, ColumnValuesRepeatedAndChangedAreWrittenAsEachRowHasThem)
{
    // Runs of the same amount, date and number, broken by others of the
    // same look (a negative amount, a zero): every row reads as painted.
    auto r = std::make_shared<report::Report>(report::ListingBuilder(QStringLiteral("crptTestRepeats"), QStringLiteral("Repeats"))
                                                  .header(report::HeaderKind::None)
                                                  .fields({"Row:integer", "Day:date", "Qty:number", "Price:money"})
                                                  .column(QStringLiteral("Row"))
                                                  .column(QStringLiteral("Day"))
                                                  .column(QStringLiteral("Qty"))
                                                  .column(QStringLiteral("Price"))
                                                  .build());
    report::DataTable t;
    t.columns = {"Row", "Day", "Qty", "Price"};
    const QList<double> prices{5, 5, -5, -5, 5, 0, 0, 12.5, 12.5, -0.004};
    for (int i = 0; i < 150; ++i)
        t.rows.push_back({i, QDate(2026, 3, 1 + i / 7), double(i / 3 % 4), prices[i % prices.size()]});
    r->setData(t);
    const auto paged = std::make_shared<const report::PagedReport>(r);
    ASSERT_GE(paged->pageCount(), 2);

    const QStringList ownPages = ownPdfPagesAsPainted(paged);
    ASSERT_FALSE(ownPages.isEmpty());
    EXPECT_TRUE(ownPages.front().contains(QStringLiteral("(5.00)"))) << ownPages.front().toStdString();
}

TEST(ReportViewer, TextTooWideIsFittedToEachBoxItComesIn)
{
    // The same names, too wide for both columns: cut in the narrow one, set
    // smaller in the wide one, on every row they come again in.
    auto r = std::make_shared<report::Report>(report::ListingBuilder(QStringLiteral("crptTestWide"), QStringLiteral("Names"))
                                                  .header(report::HeaderKind::None)
                                                  .fields({"Name", "Again"})
                                                  .column(QStringLiteral("Name"), QStringLiteral("Name"), 82)
                                                  .column(QStringLiteral("Again"), QStringLiteral("Again"), 190)
                                                  .build());
    report::DataTable t;
    t.columns = {"Name", "Again"};
    const QStringList names{"Wholesale Upholstery Fabrics of the Carolinas", "Drapery and Trim Supply of Greater Burlington"};
    for (int i = 0; i < 90; ++i)
        t.rows.push_back({names[i % 2], names[i % 2]});
    r->setData(t);
    const auto paged = std::make_shared<const report::PagedReport>(r);
    ASSERT_GE(paged->pageCount(), 2);

    const QStringList ownPages = ownPdfPagesAsPainted(paged);
    ASSERT_FALSE(ownPages.isEmpty());
    EXPECT_TRUE(ownPages.back().contains(QChar(0x2026))) << ownPages.back().toStdString();
    EXPECT_TRUE(ownPages.back().contains(names[1])) << ownPages.back().toStdString();
}
