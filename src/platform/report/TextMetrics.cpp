#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>

namespace report {

namespace {

// A device of 72 units per inch: its units are points. Only its resolution
// is read, on any thread.
const QImage& pointDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

// Fonts are asked of Qt on one thread at a time.
std::mutex& fontMutex()
{
    static std::mutex m;
    return m;
}

bool sameFont(const ResolvedFont& a, const ResolvedFont& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// The Qt objects a font is measured with, made on the thread that measures
// and let go before it goes on. Qt's font engines are their thread's own (a
// thread's FreeType faces are freed when it ends), so a font kept and asked
// later from another thread reads freed memory, or races with the painting
// of its own thread.
struct FontHere {
    explicit FontHere(const ResolvedFont& f)
        : metrics(TextMetrics::qfont(f), &pointDevice()), raw(QRawFont::fromFont(TextMetrics::qfont(f)))
    {
        raw.setPixelSize(f.size);
    }
    QFontMetricsF metrics;
    QRawFont raw;
};

// Characters below this one are all set glyph by glyph.
constexpr char16_t FirstShaped = 0x0300;

// Whether a character needs the text layout (TextMetrics::needsShaping).
bool isShaped(char16_t c)
{
    if (c < FirstShaped)
        return false;
    if (c < 0x0370)
        return true; // combining diacritical marks
    if (c < 0x0590)
        return c >= 0x0483 && c <= 0x0489; // Cyrillic's combining marks
    if (c < 0x1200)
        return true; // Hebrew, Arabic and the scripts of India, Thailand, Tibet, Myanmar; Georgian and Hangul's jamo
    if (QChar::isSurrogate(c) || QChar::isMark(c) || (c >= 0x1700 && c < 0x1900) || (c >= 0xA800 && c < 0xAB00)
        || c == 0x200C || c == 0x200D)
        return true;
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// A line as the text layout sets it (TextMetrics::shape), on a device whose
// units are points; with `glyphs` false only its width. Under the font lock.
TextMetrics::Shaped layOut(const ResolvedFont& font, const QString& text, bool glyphs);

// A font's measures as plain numbers, asked of the font once and then read
// by every thread: its line spacing and ascent, the advance of each
// character in blocks of 256, and the widths of the few lines the text
// layout sets. A page is measured on the user-interface thread and its
// numbers where they are written (the PDF writer's thread), by the same
// measures: a block is measured under a lock and published whole, so that
// reading it needs none.
class Measured {
public:
    explicit Measured(const ResolvedFont& f) : font(f)
    {
        const FontHere here(f);
        lineHeight = here.metrics.lineSpacing();
        ascent = here.metrics.ascent();
        // Nearly every text begins with the first block: measured while the font is at hand.
        m_advances[0].store(measureBlock(here, 0).release(), std::memory_order_release);
    }

    double width(const QString& text)
    {
        double w = 0;
        const QChar* chars = text.constData();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i].unicode();
            if (c >= FirstShaped && isShaped(c))
                return shapedWidth(text); // rare: as the text layout sets the whole line
            w += advance(c);
        }
        return w;
    }

    const ResolvedFont font;
    double lineHeight = 0;
    double ascent = 0;

private:
    using Block = std::array<double, 256>;
    double advance(char16_t c)
    {
        const Block* block = m_advances[c >> 8].load(std::memory_order_acquire);
        if (!block)
            block = measureBlock(c >> 8);
        return (*block)[c & 0xff];
    }

    const Block* measureBlock(int high)
    {
        std::lock_guard lock(fontMutex());
        if (const Block* done = m_advances[std::size_t(high)].load(std::memory_order_acquire))
            return done;
        const Block* block = measureBlock(FontHere(font), high).release(); // kept as long as the font: never freed
        m_advances[std::size_t(high)].store(block, std::memory_order_release);
        return block;
    }

    static std::unique_ptr<Block> measureBlock(const FontHere& here, int high)
    {
        auto block = std::make_unique<Block>();
        for (int low = 0; low < 256; ++low) {
            const char16_t c = char16_t(high << 8 | low);
            const QChar ch(c);
            quint32 glyph = 0;
            int count = 1;
            double& a = (*block)[std::size_t(low)];
            if (c < 0x20 || QChar::isSurrogate(c))
                a = 0; // a control character prints nothing; a pair is measured whole
            else if (here.raw.glyphIndexesForChars(&ch, 1, &glyph, &count) && count == 1 && glyph != 0)
                a = here.raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
            else
                a = here.metrics.horizontalAdvance(ch); // from the font Qt falls back to
        }
        return block;
    }

    double shapedWidth(const QString& text)
    {
        std::lock_guard lock(fontMutex());
        auto known = m_shaped.constFind(text);
        if (known == m_shaped.constEnd()) {
            if (m_shaped.size() >= MaxShaped)
                m_shaped.clear();
            known = m_shaped.insert(text, layOut(font, text, false).width);
        }
        return *known;
    }

    // Shaped lines are few, but each name is one of its own.
    static constexpr qsizetype MaxShaped = 4096;
    std::array<std::atomic<const Block*>, 256> m_advances{};
    QHash<QString, double> m_shaped; // under the font lock
};

// A report uses a handful of fonts: each is looked up and measured once, for
// every thread. The list holds numbers only and is never freed.
Measured& measured(const ResolvedFont& font)
{
    thread_local Measured* last = nullptr;
    if (last && sameFont(last->font, font))
        return *last;
    static auto* known = new std::deque<Measured>;
    static std::mutex knownMutex;
    std::lock_guard lock(knownMutex);
    for (Measured& m : *known)
        if (sameFont(m.font, font))
            return *(last = &m);
    std::lock_guard fonts(fontMutex());
    known->emplace_back(font);
    return *(last = &known->back());
}

// The glyphs of one run that stand for the characters of `text` by the
// font's own map, each its character; the rest of the text goes to the first
// glyph that has none, and the glyphs left get none.
void giveTexts(const QRawFont& font, const QString& text, const std::vector<std::pair<TextMetrics::ShapedRun*, qsizetype>>& glyphs)
{
    if (glyphs.size() == 1) {
        glyphs.front().first->texts[glyphs.front().second] = text;
        return;
    }
    QString rest;
    std::vector<bool> given(glyphs.size(), false);
    const QList<uint> chars = text.toUcs4();
    for (const uint c : chars) {
        const char32_t one = c;
        const QList<quint32> own = font.glyphIndexesForString(QString::fromUcs4(&one, 1));
        bool found = false;
        for (std::size_t k = 0; k < glyphs.size() && !found && own.size() == 1; ++k) {
            auto& [run, i] = glyphs[k];
            if (!given[k] && run->font == font && run->glyphs[i] == own.front() && own.front() != 0) {
                run->texts[i] = QString::fromUcs4(&one, 1);
                given[k] = found = true;
            }
        }
        if (!found)
            rest += QString::fromUcs4(&one, 1);
    }
    for (std::size_t k = 0; k < glyphs.size() && !rest.isEmpty(); ++k)
        if (!given[k]) {
            glyphs[k].first->texts[glyphs[k].second] = rest;
            rest.clear();
        }
    if (!rest.isEmpty()) // every glyph its own letter, and letters over: the first glyph holds them too
        glyphs.front().first->texts[glyphs.front().second] += rest;
}

TextMetrics::Shaped layOut(const ResolvedFont& font, const QString& text, bool glyphs)
{
    // The report's page reads left to right: a right-to-left name reads in its own order inside the line.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    QTextLayout layout(text, TextMetrics::qfont(font), &pointDevice());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    TextMetrics::Shaped out;
    out.width = line.naturalTextWidth();
    if (!glyphs)
        return out;
    const double baseline = line.y() + line.ascent();
    for (const QGlyphRun& run : line.glyphRuns()) {
        TextMetrics::ShapedRun r{run.rawFont(), run.glyphIndexes(), run.positions(), {}};
        for (QPointF& p : r.positions)
            p.ry() -= baseline;
        r.texts.resize(r.glyphs.size());
        out.runs.push_back(std::move(r));
    }
    // Which glyphs each cluster has: the layout says it by the characters'
    // ranges, and the glyphs it answers are found among the line's by their
    // font, number and place. A glyph of two clusters (a ligature) stands
    // for both.
    struct Cluster {
        QString text;
        std::vector<std::pair<TextMetrics::ShapedRun*, qsizetype>> glyphs;
    };
    std::vector<Cluster> clusters;
    std::vector<std::vector<int>> owner;
    for (const auto& r : out.runs)
        owner.emplace_back(std::size_t(r.glyphs.size()), -1);
    QTextBoundaryFinder bounds(QTextBoundaryFinder::Grapheme, text);
    QString pending; // characters of no glyph (controls), kept for the next cluster
    for (qsizetype from = 0, to = bounds.toNextBoundary(); to > 0; from = to, to = bounds.toNextBoundary()) {
        const QString part = pending + text.mid(from, to - from);
        pending.clear();
        std::vector<std::pair<std::size_t, qsizetype>> found;
        for (const QGlyphRun& run : line.glyphRuns(int(from), int(to - from)))
            for (qsizetype g = 0; g < run.glyphIndexes().size(); ++g)
                for (std::size_t r = 0; r < out.runs.size(); ++r) {
                    const TextMetrics::ShapedRun& whole = out.runs[r];
                    if (whole.font != run.rawFont())
                        continue;
                    for (qsizetype k = 0; k < whole.glyphs.size(); ++k)
                        if (whole.glyphs[k] == run.glyphIndexes()[g] && qFuzzyCompare(whole.positions[k].x() + 1, run.positions()[g].x() + 1)
                            && qFuzzyCompare(whole.positions[k].y() + baseline + 1, run.positions()[g].y() + 1))
                            found.emplace_back(r, k);
                }
        if (found.empty()) {
            if (clusters.empty())
                pending = part;
            else
                clusters.back().text += part;
            continue;
        }
        int joined = -1;
        for (const auto& [r, k] : found)
            if (owner[r][std::size_t(k)] >= 0)
                joined = owner[r][std::size_t(k)];
        if (joined < 0) {
            joined = int(clusters.size());
            clusters.push_back({});
        }
        Cluster& c = clusters[std::size_t(joined)];
        c.text += part;
        for (const auto& [r, k] : found)
            if (owner[r][std::size_t(k)] < 0) {
                owner[r][std::size_t(k)] = joined;
                c.glyphs.emplace_back(&out.runs[r], k);
            }
    }
    if (!pending.isEmpty() && !clusters.empty())
        clusters.back().text += pending;
    for (const Cluster& c : clusters)
        giveTexts(c.glyphs.front().first->font, c.text, c.glyphs);
    return out;
}

} // namespace

bool TextMetrics::needsShaping(const QString& line)
{
    for (const QChar c : line)
        if (isShaped(c.unicode()))
            return true;
    return false;
}

TextMetrics::Shaped TextMetrics::shape(const ResolvedFont& font, const QString& line)
{
    std::lock_guard lock(fontMutex());
    return layOut(font, line, true);
}

QFont TextMetrics::qfont(const ResolvedFont& font, double dpi)
{
    QFont f(font.family);
    f.setPointSizeF(font.size * 72.0 / dpi);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double TextMetrics::lineHeight(const ResolvedFont& font)
{
    return measured(font).lineHeight;
}

double TextMetrics::ascent(const ResolvedFont& font)
{
    return measured(font).ascent;
}

double TextMetrics::width(const ResolvedFont& font, const QString& text)
{
    return measured(font).width(text);
}

namespace {

// A hair of room for widths summed glyph by glyph.
constexpr double Slack = 0.01;

} // namespace

bool TextMetrics::fits(const ResolvedFont& font, const QString& line, double width)
{
    return width <= 0 || measured(font).width(line) <= width + Slack;
}

TextMetrics::Fitted TextMetrics::fit(const ResolvedFont& font, const QString& line, double width)
{
    const double textWidth = measured(font).width(line);
    if (textWidth <= width + Slack || width <= 0 || line.isEmpty())
        return {line, font.size, false};
    ResolvedFont sized = font;
    auto widthAt = [&](const QString& text, double size) {
        sized.size = size;
        return measured(sized).width(text);
    };
    // Widths grow with the size nearly in proportion: the size that should
    // fit is measured, and a quarter point less tried while it is too wide.
    // Sizes go by quarter points, so a page uses a few sizes of a font, not
    // one per line; a font already this small is not made larger.
    for (double smaller = std::floor(font.size * width / textWidth * 4) / 4; smaller >= MinFitSize; smaller -= 0.25)
        if (widthAt(line, smaller) <= width + Slack)
            return {line, smaller, false};
    const double size = std::min(font.size, MinFitSize);
    const QString ellipsis(QChar(0x2026));
    // Where the line may be cut: between clusters, never inside one (a
    // letter and its marks, a pair of surrogates); in a line of simple
    // scripts between any two characters.
    std::vector<qsizetype> cuts;
    const bool shaped = needsShaping(line);
    if (shaped) {
        QTextBoundaryFinder bounds(QTextBoundaryFinder::Grapheme, line);
        for (qsizetype at = bounds.toNextBoundary(); at > 0; at = bounds.toNextBoundary())
            cuts.push_back(at);
        cuts.pop_back(); // the whole line
    }
    const qsizetype count = shaped ? qsizetype(cuts.size()) : line.size() - 1;
    auto cutAt = [&](qsizetype k) { return k == 0 || !shaped ? k : cuts[std::size_t(k - 1)]; };
    // The longest beginning that fits with the ellipsis (widths grow with
    // the clusters kept): the k-th cut, of `count`.
    qsizetype fitting = 0, tooWide = count + 1;
    while (tooWide - fitting > 1) {
        const qsizetype mid = (fitting + tooWide) / 2;
        if (widthAt(line.left(cutAt(mid)) + ellipsis, size) <= width + Slack)
            fitting = mid;
        else
            tooWide = mid;
    }
    return {line.left(cutAt(fitting)).trimmed() + ellipsis, size, true};
}

QStringList TextMetrics::lines(const ResolvedFont& font, const QString& text, double width, bool wrap)
{
    QString first;
    QStringList more;
    breakLines(font, text, width, wrap, first, more);
    more.prepend(first);
    return more;
}

void TextMetrics::breakLines(const ResolvedFont& font, QString text, double width, bool wrap, QString& first,
                             QStringList& more)
{
    more.clear();
    // Most texts are one short line.
    bool oneLine = true;
    for (const QChar c : std::as_const(text))
        if (c == u'\n' || c == u'\r') {
            oneLine = false;
            break;
        }
    if (oneLine && (!wrap || width <= 0 || measured(font).width(text) <= width + Slack)) {
        first = std::move(text);
        return;
    }
    QString normal = std::move(text);
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normal.split(u'\n');
    QStringList out;
    if (!wrap || width <= 0) {
        out = paragraphs;
    } else {
        Measured& m = measured(font);
        for (const QString& para : paragraphs) {
            if (m.width(para) <= width + Slack) {
                out << para;
                continue;
            }
            QString line;
            const QStringList words = para.split(u' ');
            for (const QString& word : words) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (m.width(candidate) <= width + Slack) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty())
                    out << line;
                // A word wider than the line stays whole on a line of its
                // own, set smaller where it is drawn (fit): never broken.
                line = word;
            }
            out << line;
        }
    }
    first = out.takeFirst();
    more = std::move(out);
}

} // namespace report
