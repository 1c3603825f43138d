// The sample business fills every report: each item of the Reports menu, run
// with its dialog's defaults (the day's dates, the clerk's own location) on
// a business trading up to today as ReportRuns.h runs it, shows rows, and a
// listing prints its dates, phone numbers and names at their size where its
// page has room, no text past the page's edge. Each report shown gives the
// same text through both PDF writers, writes its dates into CSV as short
// dates, and (on PostgreSQL) the same CSV as the same business on SQLite.
// Every report and document is written to PDF and painted in the viewer one
// after the other, both ways round, in one process.
#include "AwkwardNames.h"
#include "BothPdfWriters.h"
#include "PdfReaders.h"
#include "FigureCheck.h"
#include "ProgramScreen.h"
#include "ReportRuns.h"
#include "ShownReport.h"
#include "UsualValues.h"
#include "platform/format/CsvReader.h"
#include "platform/report/CsvWriter.h"
#include "platform/report/PagedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/ViewerControl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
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
