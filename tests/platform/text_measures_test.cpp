// Text is measured alike on every thread, for the program's whole life: a
// font first measured on a thread that has ended (the PDF writer's page
// thread ends after each file) is measured on from another, and a thread
// measures on a font the main thread began.
#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QThread>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using report::ResolvedFont;
using report::TextMetrics;
using namespace Qt::StringLiterals;

namespace {

// Qt's own measure of a line as its text path sets it (shaped), on a device whose units are points.
double qtWidth(const ResolvedFont& font, const QString& text)
{
    QImage points(1, 1, QImage::Format_ARGB32);
    points.setDotsPerMeterX(qRound(72.0 / 0.0254));
    points.setDotsPerMeterY(qRound(72.0 / 0.0254));
    return QFontMetricsF(TextMetrics::qfont(font), &points).horizontalAdvance(text);
}

// The width of a line as the painter and the PDF writer set it: the font's
// glyphs side by side, each at its own advance; a line with a character
// beyond the Basic Multilingual Plane as Qt's text path sets it. Asked here,
// of fonts of this thread's own.
double setWidth(const ResolvedFont& font, const QString& text)
{
    QRawFont raw = QRawFont::fromFont(TextMetrics::qfont(font));
    raw.setPixelSize(font.size);
    double w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate())
            return qtWidth(font, text);
        const QList<quint32> glyph = raw.glyphIndexesForString(text.mid(i, 1));
        EXPECT_NE(glyph.value(0), 0u) << "the font has every letter measured here";
        w += raw.advancesForGlyphIndexes(glyph).value(0).x();
    }
    return w;
}

enum class Where { Main, StdThread, QtThread };

// Runs `work` where it says, on a thread that has ended when it returns.
void runOn(Where where, const std::function<void()>& work)
{
    switch (where) {
    case Where::Main:
        work();
        break;
    case Where::StdThread:
        std::thread(work).join();
        break;
    case Where::QtThread: {
        // QThread::wait() on a thread that has already finished returns on
        // a flag read under Qt's own lock, which the thread checker does not
        // see: what the work did comes back through a promise, which it sees.
        std::promise<void> done;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            work();
            done.set_value();
        }));
        thread->start();
        done.get_future().wait();
        thread->wait();
        break;
    }
    }
}

} // namespace

// Each case measures a font of a size no other test uses, so that its first
// measure is the one the case makes, where the case makes it. Each text
// begins a block of 256 characters of its own: "Łódź" 0x01, "Ωμέγα" 0x03,
// "Ткань" 0x04, "Ṭ" 0x1e.
TEST(TextMeasures, AreTheFontsOwnOnEveryThreadAndOutliveTheThreadThatBeganThem)
{
    struct Step {
        Where where;
        QString text;
    };
    const struct {
        const char* what;
        double size;
        std::vector<Step> steps;
    } cases[] = {
        {"begun on a thread that ended, then the main thread",
         10.13,
         {{Where::StdThread, u"Łódź Textiles"_s}, {Where::Main, u"Ωμέγα Velvet"_s}, {Where::Main, u"Łódź Textiles"_s}}},
        {"begun on a Qt thread that ended, then the main thread",
         10.37,
         {{Where::QtThread, u"Łódź Textiles"_s}, {Where::Main, u"Ωμέγα Velvet"_s}}},
        {"begun on the main thread, then threads that end one after another",
         10.63,
         {{Where::Main, u"Łódź Textiles"_s},
          {Where::StdThread, u"Ωμέγα Velvet"_s},
          {Where::QtThread, u"Ткань Ṭweed"_s},
          {Where::Main, u"Ωμέγα Velvet"_s}}},
        {"a character beyond the Basic Multilingual Plane",
         10.87,
         {{Where::StdThread, u"Łódź \U0001F9F5"_s}, {Where::Main, u"Ωμέγα \U0001F9F5"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResolvedFont font{u"DejaVu Sans"_s, c.size, false, false};
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.text.toStdString());
            double measured = 0;
            runOn(step.where, [&] { measured = TextMetrics::width(font, step.text); });
            EXPECT_NEAR(measured, setWidth(font, step.text), 1e-9);
        }
    }
}

// Letters the font lacks (Chinese in DejaVu) are measured as Qt measures
// each alone, from the font it falls back to: first asked on a thread that
// has ended, then on the main thread, beside letters of their blocks not
// asked for yet and letters the font has.
TEST(TextMeasures, LettersTheFontLacksMeasuredAsTheFontQtFallsBackTo)
{
    const ResolvedFont font{u"DejaVu Sans"_s, 10.31, false, false};
    QImage points(1, 1, QImage::Format_ARGB32);
    points.setDotsPerMeterX(qRound(72.0 / 0.0254));
    points.setDotsPerMeterY(qRound(72.0 / 0.0254));
    const QFontMetricsF alone(TextMetrics::qfont(font), &points);
    QRawFont raw = QRawFont::fromFont(TextMetrics::qfont(font));
    raw.setPixelSize(font.size);
    const struct {
        Where where;
        QString text;
    } steps[] = {{Where::StdThread, u"布料 Ткань"_s}, {Where::Main, u"生地 布料"_s}, {Where::QtThread, u"生 Łódź 地"_s}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text.toStdString());
        double measured = 0;
        runOn(step.where, [&] { measured = TextMetrics::width(font, step.text); });
        double expected = 0;
        int lacking = 0;
        for (const QChar c : step.text) {
            const quint32 glyph = raw.glyphIndexesForString(c).value(0);
            lacking += glyph == 0 ? 1 : 0;
            expected += glyph ? raw.advancesForGlyphIndexes({glyph}).value(0).x() : alone.horizontalAdvance(c);
        }
        EXPECT_GE(lacking, 2);
        EXPECT_NEAR(measured, expected, 1e-9);
    }
}

// A line fitted smaller on a thread that has ended leaves its smaller sizes
// to the main thread, which fits further lines at them. Fitted sizes go by
// quarter points, which other tests' fonts may have used: a font no report
// uses.
TEST(TextMeasures, FittedSmallerOnAThreadThatEndedThenOnTheMainThread)
{
    const ResolvedFont font{u"DejaVu Serif"_s, 11.11, true, true};
    const QString first = u"Łódź Textiles"_s, second = u"Ωμέγα Velvet Ткань"_s;
    const double box = setWidth(font, first) * 0.8;
    TextMetrics::Fitted onThread;
    runOn(Where::StdThread, [&] { onThread = TextMetrics::fit(font, first, box); });
    const TextMetrics::Fitted onMain = TextMetrics::fit(font, second, setWidth(font, second) * 0.8);
    for (const auto& [text, fitted] : {std::pair{first, onThread}, std::pair{second, onMain}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_LT(fitted.size, font.size);
        EXPECT_FALSE(fitted.cut);
        ResolvedFont set = font;
        set.size = fitted.size;
        EXPECT_LE(setWidth(set, text), setWidth(font, text) * 0.8 + 0.01);
        set.size = fitted.size + 0.25; // the largest quarter point that fits
        EXPECT_GT(setWidth(set, text), setWidth(font, text) * 0.8 + 0.01);
    }
}

// A line of a right-to-left or joining script, or with marks, is measured
// as it is set (shaped: joined letters are not as wide as the same letters
// alone), and a line too wide for its box is cut between its clusters,
// never between a letter and its mark or inside a pair of surrogates. The
// Devanagari is set as boxes where no installed font has it, in clusters
// as where one does.
TEST(TextMeasures, ShapedLinesMeasuredAsSetAndCutBetweenClusters)
{
    const ResolvedFont font{u"DejaVu Sans"_s, 9, false, false};
    const QString arabic = u"نسيج القاهرة Cairo"_s;
    const QStringList lines{arabic, u"שלום Fabrics"_s, u"Ve\u0301lo Pen\u0303a \U0001F9F5 Wool"_s};
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(TextMetrics::needsShaping(line));
        EXPECT_NEAR(TextMetrics::width(font, line), qtWidth(font, line), 0.01);
    }
    double alone = 0;
    for (const QChar c : arabic)
        alone += qtWidth(font, c);
    EXPECT_GT(std::abs(TextMetrics::width(font, arabic) - alone), 1) << "joined, not letters side by side";
    for (const QString& line : {u"Łódź Ωμέγα Ткань 東京"_s, u"Apple Linen"_s})
        EXPECT_FALSE(TextMetrics::needsShaping(line)) << line.toStdString();

    // Devanagari's clusters grow as their letters join (a vowel sign, a
    // conjunct), so that a cut by characters would keep part of one.
    const QString marked = u"नमस्ते किताब e\u0301e\u0301 Zo\u0308e\u0308 \U0001F9F5\U0001F9F5 שלום"_s;
    int cuts = 0;
    const ResolvedFont smallest{font.family, TextMetrics::MinFitSize, false, false};
    for (double box = qtWidth(smallest, QChar(0x2026)); box < TextMetrics::width(font, marked) * 0.7; box += 0.5) {
        const TextMetrics::Fitted fitted = TextMetrics::fit(font, marked, box);
        ASSERT_TRUE(fitted.cut) << box;
        ++cuts;
        const QString kept = fitted.text.chopped(1);
        ASSERT_TRUE(fitted.text.endsWith(QChar(0x2026)));
        ASSERT_TRUE(marked.startsWith(kept)) << fitted.text.toStdString();
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, marked);
        clusters.setPosition(int(kept.size()));
        EXPECT_TRUE(clusters.isAtBoundary()) << "cut inside a cluster: " << fitted.text.toStdString();
        ResolvedFont set = font;
        set.size = fitted.size;
        EXPECT_LE(qtWidth(set, fitted.text), box + 0.02) << fitted.text.toStdString();
    }
    EXPECT_GT(cuts, 20);
}

// The glyphs of a shaped line stand for the line as stored, in their order:
// a ligature's glyph for its letters (lam-alef), a joiner for itself, each
// character no font has for itself (drawn as a box).
TEST(TextMeasures, ShapedGlyphsStandForTheLineAsStored)
{
    const ResolvedFont font{u"DejaVu Sans"_s, 9, false, false};
    const struct {
        QString line;
        QString oneGlyph; // a text that one glyph stands for whole
    } cases[] = {
        {u"للأقمشة"_s, u"لأ"_s},
        {u"پارچه\u200Cفروشی"_s, u"\u200C"_s},
        {u"Box \uE0FF\uE0FE Mill"_s, u"\uE0FE"_s},
        {u"Pen\u0303a Ve\u0301lo"_s, u"n\u0303"_s}, // composed: the font has ñ
        {u"שלום Fabrics"_s, u"ש"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QString read;
        QStringList texts;
        for (const TextMetrics::ShapedRun& run : TextMetrics::shape(font, c.line).runs) {
            ASSERT_EQ(run.texts.size(), run.glyphs.size());
            ASSERT_EQ(run.clusters.size(), run.glyphs.size());
            for (const QString& t : run.texts)
                read += t;
            texts += run.texts;
        }
        EXPECT_EQ(read, c.line);
        EXPECT_TRUE(texts.contains(c.oneGlyph)) << texts.join(u'|').toStdString();
    }
}

// A wrapped text breaks where the Unicode line-breaking rules allow between
// words: at blanks, and between the letters of Chinese and Japanese, which
// have no blanks (never before their comma or full stop); a word of a
// script written with blanks stays whole, at its hyphen too, on a line of
// its own where it is wider than the box.
TEST(TextMeasures, WrappedBetweenWordsAndBetweenChineseAndJapaneseLetters)
{
    const ResolvedFont font{u"DejaVu Sans"_s, 9, false, false};
    const struct {
        QString text;
        QString boxOf; // the box is as wide as this text
        QStringList lines;
    } cases[] = {
        {u"東京テキスタイル株式会社横浜インテリア店"_s, u"東京テキスタ"_s,
         {u"東京テキスタ"_s, u"イル株式会社"_s, u"横浜インテリ"_s, u"ア店"_s}},
        {u"東京 Silk Co"_s, u"東京 Silk"_s, {u"東京 Silk"_s, u"Co"_s}},
        {u"一、二。三"_s, u"一"_s, {u"一、"_s, u"二。"_s, u"三"_s}},
        {u"\U00020BB7野家"_s, u"野"_s, {u"\U00020BB7"_s, u"野"_s, u"家"_s}},
        {u"Zoë Ñúñez Valenzuela"_s, u"Zoë Ñúñez"_s, {u"Zoë Ñúñez"_s, u"Valenzuela"_s}},
        {u"MONTGOMERY  DRAPERIES"_s, u"MONTGOMERY"_s, {u"MONTGOMERY"_s, u"DRAPERIES"_s}},
        {u"Winston-Salem"_s, u"Winston"_s, {u"Winston-Salem"_s}},
        {u"Tel:+1 (336) 555-1234"_s, u"(336)"_s, {u"Tel:+1"_s, u"(336)"_s, u"555-1234"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextMetrics::lines(font, c.text, TextMetrics::width(font, c.boxOf), true), c.lines)
            << c.text.toStdString() << " in a box of " << c.boxOf.toStdString();
}
