// Reports of a business whose names hold letters beyond Latin-1, written to
// PDF and previewed one after another as a clerk does: the PDF writer
// measures its lines on a thread of its own that ends with each file, and
// the preview measures on after it, on the user-interface thread. Names in
// right-to-left and joining scripts, with combining marks, in Chinese, with
// letters no font has, in scripts no installed font has, in clusters of
// several glyphs and in coloured emoji are drawn as they read and read back
// from the file as they are stored.
#include "platform/report/ViewerControl.h"
#include "reports/Documents.h"
#include "reports/InventoryReports.h"
#include "reports/MasterDataListings.h"
#include "reports/SalesAnalyses.h"
#include "shell/Viewer.h"

#include "BothPdfWriters.h"
#include "PdfReaders.h"
#include "RunProgram.h"
#include "SalesFixture.h"
#include "ScriptFonts.h"
#include "ShownReport.h"

#include "platform/report/TextMetrics.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class NamesBeyondLatin1 : public SalesFixture {
protected:
    // The shown report written to PDF through the viewer's export: the text of its pages.
    QString exported(const QString& name)
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        if (!viewer)
            return u"(no report shown)"_s;
        const QString path = QDir(folder.path()).filePath(name + u".pdf"_s);
        if (!viewer->CRViewer->exportReport(path))
            return u"(not written)"_s;
        return pdfPageTexts(path).join(u'\f');
    }

    // The shown page painted as the viewer paints it on the screen: whether
    // anything was drawn on the paper (inside the margin and the paper's
    // shadow around it).
    static bool painted()
    {
        auto* viewer = ui::Workspace::find<shell::Viewer>();
        auto* canvas = viewer ? viewer->findChild<QWidget*>(u"pageCanvas"_s) : nullptr;
        if (!canvas)
            return false;
        const QImage page = canvas->grab().toImage();
        const int around = 16;
        for (int y = around; y < page.height() - around; ++y)
            for (int x = around; x < page.width() - around; ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(NamesBeyondLatin1, ReportsWrittenToPdfThenPreviewed)
{
    using namespace reports;
    addCustomer(conn(), u"Łódź Textiles"_s, {{"CustomerType", "Retail"}, {"SalesRep", dana}, {"City", "Łódź"}});
    const int omega = addItem(conn(), u"Ωμέγα Velvet"_s, {{"Description", "Ωμέγα velvet, ткань"}, {"LandedCost", mv("2")}});
    const int lastYear = order(u"Łódź Textiles"_s, {{omega, 6, m("5")}}, QDate(2025, 1, 8), {{"SalesRep", dana}});
    shipped(lastYear, 1, 6);
    invoice(addShipment(conn(), lastYear, {{1, 6}}, {{"ShipDate", QDate(2025, 1, 9)}}), QDate(2025, 1, 9), "30", "12");
    const int thisYear = order(u"Łódź Textiles"_s, {{omega, 9, m("5")}, {velvet, 4, m("4.25")}}, QDate(2026, 1, 6), {{"SalesRep", dana}});
    shipped(thisYear, 1, 9);
    invoice(addShipment(conn(), thisYear, {{1, 9}}, {{"ShipDate", QDate(2026, 1, 7)}}), QDate(2026, 1, 7), "45", "18");

    ShowCustomerListingReport(-1);
    EXPECT_TRUE(exported(u"customers"_s).contains(u"Łódź Textiles"_s));

    closeViewer();
    PrevYearSalesComparisonOptions compared = with<PrevYearSalesComparisonOptions>(Jan1, Feb28, [](auto& o) {
        o.previousFromDate = QDate(2025, 1, 1);
        o.previousToDate = QDate(2025, 2, 28);
        o.details = true;
    });
    ShowPrevYearSalesComparisonReport(compared);
    EXPECT_TRUE(shownTexts(u"fldItemName"_s).contains(u"Ωμέγα Velvet"_s)) << shownTexts(u"fldItemName"_s).join(u", "_s).toStdString();
    EXPECT_TRUE(painted());

    closeViewer();
    ShipmentDetailOptions shipments{u"VQP - MS"_s, Jan1, Feb28, 1.25, sentinel::AllTypes};
    ShowShipmentDetailReport(shipments);
    EXPECT_TRUE(shownTexts(u"fldCustomer"_s).contains(u"Łódź Textiles"_s));
    EXPECT_TRUE(exported(u"shipments"_s).contains(u"Ωμέγα Velvet"_s));
    EXPECT_TRUE(painted());

    closeViewer();
    PrintPickTicket(thisYear, true, 1);
    EXPECT_TRUE(shownTexts(u"fldItemName"_s).contains(u"Ωμέγα Velvet"_s)) << shownTexts(u"fldItemName"_s).join(u", "_s).toStdString();
    EXPECT_TRUE(painted());
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

// The glyphs of the file that stand for `text`.
QList<PdfGlyph> glyphsOf(const QList<PdfGlyph>& glyphs, const QString& text)
{
    QList<PdfGlyph> out;
    for (const PdfGlyph& g : glyphs)
        if (g.text == text)
            out << g;
    return out;
}

// How dark each column of pixels is: where a line's letters stand, whatever its baseline.
std::vector<int> inkByColumn(const QImage& image)
{
    std::vector<int> ink(std::size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink[std::size_t(x)] += 255 - qGray(image.pixel(x, y));
    return ink;
}

long long difference(const std::vector<int>& a, const std::vector<int>& b)
{
    long long d = 0;
    for (std::size_t x = 0; x < std::min(a.size(), b.size()); ++x)
        d += std::abs(a[x] - b[x]);
    return d;
}

} // namespace

TEST_F(NamesBeyondLatin1, RightToLeftJoinedMarkedAndMissingLettersDrawnAndReadInTheirOrder)
{
    const QString hebrew = u"שלום Fabrics"_s, arabic = u"نسيج القاهرة Cairo"_s, chinese = u"東京 Silk Co"_s;
    // Lam-alef, drawn as one glyph, whose letters poppler reads in place
    // order; a Persian word with its zero-width non-joiner, a cluster of
    // two glyphs. A tilde and an acute as marks of their own; a thread (an
    // emoji) and two characters of the private area, which no installed
    // font has, each read as itself.
    const QString lamAlef = u"للأقمشة"_s, persian = u"پارچه\u200Cفروشی"_s;
    const QString marked = u"Pen\u0303a Ve\u0301lo Wool"_s, emoji = u"Thread \U0001F9F5 House"_s, none = u"Box \uE0FF\uE0FE Mill"_s;
    const QStringList names{hebrew, arabic, lamAlef, persian, marked, chinese, emoji, none};
    for (const QString& name : names)
        addCustomer(conn(), name, {{"CustomerType", "Retail"}, {"SalesRep", dana}});
    reports::ShowCustomerListingReport(-1);
    // Read back as stored, by MuPDF whole; by poppler, which marks a
    // right-to-left run with direction marks and puts the blank after it
    // inside them, letter for letter.
    const QString poppler = exported(u"names"_s), file = QDir(folder.path()).filePath(u"names.pdf"_s), mupdf = mutoolText(file);
    for (const QString& name : names) {
        EXPECT_TRUE(mupdf.contains(name)) << "MuPDF reads " << name.toStdString() << " as stored:\n" << mupdf.toStdString();
        EXPECT_TRUE(lettersOf(poppler).contains(lettersOf(name))) << "poppler reads " << name.toStdString() << " as stored:\n"
                                                                  << poppler.toStdString();
    }

    const QList<PdfGlyph> glyphs = pdfGlyphs(file);
    // Right to left: each word's first letter stands right of its last, and
    // the left-to-right word after it stands right of them all.
    for (const QString& word : {u"שלום"_s, u"نسيج"_s}) { // no letter twice in a word, nor on the page
        SCOPED_TRACE(word.toStdString());
        double before = 1e9;
        for (const QChar letter : word) {
            const QList<PdfGlyph> found = glyphsOf(glyphs, letter);
            ASSERT_EQ(found.size(), 1) << "glyphs that stand for " << QString(letter).toStdString();
            EXPECT_LT(found.front().x, before) << QString(letter).toStdString() << " stands left of the letter before it";
            before = found.front().x;
        }
    }
    ASSERT_FALSE(glyphsOf(glyphs, u"F"_s).isEmpty());
    EXPECT_GT(glyphsOf(glyphs, u"F"_s).front().x, glyphsOf(glyphs, u"ש"_s).front().x);
    // Joined: each letter of "نسيج" is drawn in its joined form, not the form it has alone.
    QFont dejaVu(u"DejaVu Sans"_s);
    dejaVu.setHintingPreference(QFont::PreferNoHinting);
    QRawFont alone = QRawFont::fromFont(dejaVu);
    alone.setPixelSize(100);
    for (const QChar letter : u"نسيج"_s) {
        const PdfGlyph g = glyphsOf(glyphs, letter).value(0);
        ASSERT_TRUE(g.program.isValid()) << g.font.toStdString();
        const QList<quint32> own = alone.glyphIndexesForString(letter);
        ASSERT_EQ(own.size(), 1);
        EXPECT_NE(g.program.pathForGlyph(g.glyph), alone.pathForGlyph(own.front())) << QString(letter).toStdString() << " drawn as it stands alone";
    }
    // Chinese from a font that has it; the letters no font has as the box, each its own code standing for it.
    for (const QChar letter : u"東京"_s) {
        const PdfGlyph g = glyphsOf(glyphs, letter).value(0);
        EXPECT_NE(g.glyph, 0u) << QString(letter).toStdString() << " in " << g.font.toStdString();
    }
    const PdfGlyph thread = glyphsOf(glyphs, u"\U0001F9F5"_s).value(0), box = glyphsOf(glyphs, u"\uE0FF"_s).value(0),
                   second = glyphsOf(glyphs, u"\uE0FE"_s).value(0);
    EXPECT_EQ(thread.glyph, 0u);
    EXPECT_EQ(box.glyph, 0u);
    EXPECT_EQ(second.glyph, 0u);
    EXPECT_NE(thread.code, box.code);
    EXPECT_NE(second.code, box.code);

    // On the screen and paper: the Hebrew name painted alone stands where
    // Qt's own text path sets it in reading order, not where it sets its
    // letters in their stored order, left to right.
    const report::Document* shown = shownDocument();
    ASSERT_NE(shown, nullptr);
    const report::TextItem* item = nullptr;
    const report::Page* onPage = nullptr;
    for (const report::Page& page : shown->pages)
        for (const report::PageItem& i : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&i); t && t->first() == hebrew) {
                item = t;
                onPage = &page;
            }
    ASSERT_NE(item, nullptr);
    const report::Page alonePage{onPage->size, {*item}, onPage->styles};
    constexpr double Dpi = 288;
    const QImage painted = report::pageImage(alonePage, Dpi);
    auto setByQt = [&](const QString& line) {
        QImage image(painted.size(), QImage::Format_RGB32);
        image.setDotsPerMeterX(painted.dotsPerMeterX());
        image.setDotsPerMeterY(painted.dotsPerMeterY());
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(Dpi / 72, Dpi / 72);
        p.setLayoutDirection(Qt::LeftToRight); // as the report's page reads
        p.setFont(report::TextMetrics::qfont(item->font(), Dpi));
        p.setPen(Qt::black);
        p.drawText(QPointF(item->rect.left(), item->rect.top() + report::TextMetrics::ascent(item->font())), line);
        return inkByColumn(image);
    };
    const std::vector<int> ink = inkByColumn(painted);
    const long long fromReading = difference(ink, setByQt(hebrew)), fromStored = difference(ink, setByQt(u"\u202D"_s + hebrew + u"\u202C"_s));
    EXPECT_LT(fromReading * 4, fromStored) << "painted " << fromReading << " from the reading order, " << fromStored << " from the stored";
}

namespace {

// How much ink each column of a page image holds inside `points` (a
// rectangle of the page in points), at `dpi`.
std::vector<long long> inkIn(const QImage& page, const QRectF& points, double dpi)
{
    const QRect dots = QRectF(points.topLeft() * dpi / 72, points.size() * dpi / 72).toAlignedRect() & page.rect();
    std::vector<long long> ink(std::size_t(std::max(0, dots.width())), 0);
    for (int y = dots.top(); y <= dots.bottom(); ++y)
        for (int x = dots.left(); x <= dots.right(); ++x)
            ink[std::size_t(x - dots.left())] += 255 - qGray(page.pixel(x, y));
    return ink;
}

// The least share of the ink `painted` has in a stretch of `window` columns
// that `drawn` has too, over the stretches where `painted` has a tenth of
// the most ink a stretch has. The file's boxes are drawn with thinner lines
// than the painter's; far below a third, something painted is not drawn (a
// letter, a box, an emoji).
double leastShareDrawn(const std::vector<long long>& painted, const std::vector<long long>& drawn, int window)
{
    std::vector<long long> sums;
    for (std::size_t x = 0; x + std::size_t(window) <= painted.size(); ++x) {
        long long p = 0, d = 0;
        for (std::size_t k = x; k < x + std::size_t(window); ++k) {
            p += painted[k];
            d += k < drawn.size() ? drawn[k] : 0;
        }
        sums.push_back(p);
        sums.push_back(d);
    }
    long long most = 0;
    for (std::size_t i = 0; i < sums.size(); i += 2)
        most = std::max(most, sums[i]);
    double least = 1e9;
    for (std::size_t i = 0; i < sums.size(); i += 2)
        if (sums[i] * 10 >= most && sums[i] > 0)
            least = std::min(least, double(sums[i + 1]) / double(sums[i]));
    return least;
}

// Page `index` (from 0) of a PDF file as MuPDF draws it, at `dpi`.
QImage drawnPage(const QString& pdf, int index, double dpi)
{
    const QString png = pdf + u".png"_s;
    const ProgramRun run = runProgram(u"mutool"_s, {u"draw"_s, u"-q"_s, u"-r"_s, QString::number(dpi), u"-o"_s, png, pdf, QString::number(index + 1)},
                                      120000, Channels::Merged);
    EXPECT_TRUE(run.ran() && run.exitCode == 0) << run.failure.toStdString() << run.output.toStdString();
    return QImage(png);
}

} // namespace

// Under the tests' own fonts (ScriptFonts.h: DejaVu, Garuda for Thai, Noto
// Color Emoji, nothing else): names in scripts that no font has
// (Devanagari, Tamil, Bengali, Gujarati, Syriac) or only one Qt refuses
// (Malayalam without its shaping tables), a Thai name whose sara am
// is drawn as two glyphs for one letter, and names with coloured emoji (a
// skin tone, a joined family). The PDF is our writer's, whole (no crash, no
// other writer); each name reads back as stored in MuPDF and poppler, and
// in pypdf where it reads left to right; and the file draws each name as
// the preview paints it: the boxes, the sara am whole, the emoji.
TEST_F(NamesBeyondLatin1, ScriptsWithoutAFontClustersAndColourEmojiPrintAndReadAsStored)
{
    if (!underScriptFonts())
        return; // it ran under them, apart
    // A letter of Malayalam in a font without the tables that shape its
    // script: fontconfig offers it, Qt refuses it and sets a stand-in font
    // of no family, which the writer must ask nothing.
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(fontWithoutShaping(U'\u0D15', u"Selvage Unshaped"_s)), 0);
    const QStringList noFont{u"कपड़ा भंडार"_s, u"துணிக் கடை"_s, u"কাপড়ের দোকান"_s, u"કાપડ ભંડાર"_s, u"ܒܝܬ ܙܒܢܐ"_s, u"Cloth \u0D15 Mill"_s};
    const QString thai = u"ผ้าไทย จำกัด"_s;
    const QStringList colour{u"Velvet \U0001F9F5 Spool \U0001F44D\U0001F3FD"_s, u"\U0001F468\u200D\U0001F469\u200D\U0001F467 Family Linens"_s};
    const QStringList names = noFont + QStringList{thai} + colour;
    for (const QString& name : names)
        addCustomer(conn(), name, {{"CustomerType", "Retail"}, {"SalesRep", dana}});
    reports::ShowCustomerListingReport(-1);
    const QString poppler = exported(u"scripts"_s), file = QDir(folder.path()).filePath(u"scripts.pdf"_s);
    const QString mupdf = mutoolText(file), pypdf = pypdfText(file);
    EXPECT_EQ(qpdfFaults(file), QString());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("/Producer (Selvage)")) << "written by our writer, not Qt's";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(mupdf.contains(name)) << "MuPDF reads:\n" << mupdf.toStdString();
        EXPECT_TRUE(lettersOf(poppler).contains(lettersOf(name))) << "poppler reads:\n" << poppler.toStdString();
        if (!name.isRightToLeft()) {
            EXPECT_TRUE(lettersOf(pypdf).contains(lettersOf(name))) << "pypdf reads:\n" << pypdf.toStdString();
        }
    }

    // Each name drawn in the file where the preview paints it, stretch by
    // stretch of half the font's size.
    const report::Document* shown = shownDocument();
    ASSERT_NE(shown, nullptr);
    constexpr double Dpi = 144;
    int compared = 0;
    for (int p = 0; p < int(shown->pages.size()); ++p) {
        const QImage painted = report::pageImage(shown->pages[std::size_t(p)], Dpi), drawn = drawnPage(file, p, Dpi);
        ASSERT_EQ(drawn.size(), painted.size());
        for (const report::PageItem& item : shown->pages[std::size_t(p)].items) {
            const auto* t = std::get_if<report::TextItem>(&item);
            if (!t || !names.contains(t->first()))
                continue;
            SCOPED_TRACE(t->first().toStdString());
            ++compared;
            const double share = leastShareDrawn(inkIn(painted, t->rect, Dpi), inkIn(drawn, t->rect, Dpi), int(t->font().size * Dpi / 72 / 2));
            EXPECT_GT(share, 0.2) << "of what the preview paints, a stretch of the file draws only " << share;
        }
    }
    EXPECT_EQ(compared, names.size());
}
