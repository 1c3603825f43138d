// Reports of a business whose names hold letters beyond Latin-1, written to
// PDF and previewed one after another as a clerk does: the PDF writer
// measures its lines on a thread of its own that ends with each file, and
// the preview measures on after it, on the user-interface thread. Names in
// right-to-left and joining scripts, with combining marks, in Chinese, and
// with letters no font has are drawn as they read and read back from the
// file as they are stored.
#include "platform/report/ViewerControl.h"
#include "reports/Documents.h"
#include "reports/InventoryReports.h"
#include "reports/MasterDataListings.h"
#include "reports/SalesAnalyses.h"
#include "shell/Viewer.h"

#include "BothPdfWriters.h"
#include "PdfReaders.h"
#include "SalesFixture.h"
#include "ShownReport.h"

#include "platform/report/TextMetrics.h"

#include <QDir>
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
    // A tilde and an acute as marks of their own; a thread (an emoji) and a
    // character of the private area, which no installed font has.
    const QString marked = u"Pen\u0303a Ve\u0301lo Wool"_s, emoji = u"Thread \U0001F9F5 House"_s, none = u"Box \uE0FF Mill"_s;
    const QStringList names{hebrew, arabic, marked, chinese, emoji, none};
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
    const PdfGlyph thread = glyphsOf(glyphs, u"\U0001F9F5"_s).value(0), box = glyphsOf(glyphs, u"\uE0FF"_s).value(0);
    EXPECT_EQ(thread.glyph, 0u);
    EXPECT_EQ(box.glyph, 0u);
    EXPECT_NE(thread.code, box.code);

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
