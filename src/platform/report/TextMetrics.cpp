#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRawFont>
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

// A font's measures as plain numbers, asked of the font once and then read
// by every thread: its line spacing and ascent, the advance of each
// character in blocks of 256, and of the few characters beyond the Basic
// Multilingual Plane. A page is measured on the user-interface thread and its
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
            if (QChar::isSurrogate(c)) {
                // Rare: the pair as the font (or its fallback) sets it.
                const qsizetype len = QChar::isHighSurrogate(c) && i + 1 < n ? 2 : 1;
                w += pairAdvance(QString(chars + i, len));
                i += len - 1;
                continue;
            }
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

    double pairAdvance(const QString& pair)
    {
        std::lock_guard lock(fontMutex());
        auto known = m_pairs.constFind(pair);
        if (known == m_pairs.constEnd())
            known = m_pairs.insert(pair, FontHere(font).metrics.horizontalAdvance(pair));
        return *known;
    }

    std::array<std::atomic<const Block*>, 256> m_advances{};
    QHash<QString, double> m_pairs; // under the font lock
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

} // namespace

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
    // The longest beginning that fits with the ellipsis (widths grow with
    // the characters kept).
    qsizetype fitting = 0, tooWide = line.size();
    while (tooWide - fitting > 1) {
        const qsizetype mid = (fitting + tooWide) / 2;
        if (widthAt(line.left(mid) + ellipsis, size) <= width + Slack)
            fitting = mid;
        else
            tooWide = mid;
    }
    return {line.left(fitting).trimmed() + ellipsis, size, true};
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
