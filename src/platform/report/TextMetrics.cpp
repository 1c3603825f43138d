#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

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
// reading it needs none, and a character the font lacks likewise once, when
// it is first asked.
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

    // A line set with its glyphs (TextMetrics::shape), its width kept as
    // the measure of its text: a line is laid out once to be measured and
    // drawn.
    TextMetrics::Shaped shaped(const QString& text)
    {
        std::lock_guard lock(fontMutex());
        TextMetrics::Shaped line = layOut(font, text, true);
        remember(text, line.width);
        return line;
    }

    const ResolvedFont font;
    double lineHeight = 0;
    double ascent = 0;

private:
    // A block's advances; a character the font lacks is measured only when
    // first asked (Lacking until then): its advance comes from the font Qt
    // falls back to, which loads the glyph from that font's program, and a
    // block of Chinese holds 256 letters of which a name uses one or two.
    using Block = std::array<std::atomic<double>, 256>;
    static constexpr double Lacking = -1; // no advance is negative
    double advance(char16_t c)
    {
        const Block* block = m_advances[c >> 8].load(std::memory_order_acquire);
        if (!block)
            block = measureBlock(c >> 8);
        const double a = (*block)[c & 0xff].load(std::memory_order_relaxed);
        return a != Lacking ? a : measureLacking(c);
    }

    const Block* measureBlock(int high)
    {
        std::lock_guard lock(fontMutex());
        if (const Block* done = m_advances[std::size_t(high)].load(std::memory_order_acquire))
            return done;
        Block* block = measureBlock(FontHere(font), high).release(); // kept as long as the font: never freed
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
            double a = Lacking;
            if (c < 0x20 || QChar::isSurrogate(c))
                a = 0; // a control character prints nothing; a pair is measured whole
            else if (here.raw.glyphIndexesForChars(&ch, 1, &glyph, &count) && count == 1 && glyph != 0)
                a = here.raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
            (*block)[std::size_t(low)].store(a, std::memory_order_relaxed);
        }
        return block;
    }

    // A character the font lacks, from the font Qt falls back to; once.
    double measureLacking(char16_t c)
    {
        std::lock_guard lock(fontMutex());
        std::atomic<double>& a = (*m_advances[c >> 8].load(std::memory_order_acquire))[c & 0xff];
        if (a.load(std::memory_order_relaxed) == Lacking)
            a.store(FontHere(font).metrics.horizontalAdvance(QChar(c)), std::memory_order_relaxed);
        return a.load(std::memory_order_relaxed);
    }

    double shapedWidth(const QString& text)
    {
        std::lock_guard lock(fontMutex());
        auto known = m_shaped.constFind(text);
        if (known == m_shaped.constEnd())
            known = remember(text, layOut(font, text, false).width);
        return *known;
    }

    // Under the font lock.
    QHash<QString, double>::const_iterator remember(const QString& text, double width)
    {
        if (m_shaped.size() >= MaxShaped)
            m_shaped.clear();
        return m_shaped.insert(text, width);
    }

    // Shaped lines are few, but each name is one of its own.
    static constexpr qsizetype MaxShaped = 4096;
    std::array<std::atomic<Block*>, 256> m_advances{};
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

// A cluster's text given to its glyphs (in the order they are drawn) a
// character each, a pair of surrogates whole: the last glyph takes what is
// left where the glyphs are fewer than the characters (a ligature). Where
// they are more (Thai's sara am drawn as a ring and a stroke), the glyphs
// that advance take the characters first, and the others none, so that a
// reader who looks for the gaps between texts finds none inside the
// cluster. Which glyph draws which letter does not matter to a reader; that
// the texts in the order of the glyphs give the cluster as stored does, for
// a reader that takes them in that order (MuPDF) as for one that orders
// them by place.
struct ClusterGlyph {
    TextMetrics::ShapedRun* run;
    qsizetype index;
    bool advances() const { return run->font.advancesForGlyphIndexes(QList<quint32>{run->glyphs[index]}).value(0).x() > 0; }
};
void giveTexts(const QString& text, const std::vector<ClusterGlyph>& glyphs)
{
    std::vector<qsizetype> unitStarts; // each character's first index, a pair of surrogates as one
    for (qsizetype at = 0; at < text.size(); ++at) {
        unitStarts.push_back(at);
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at;
    }
    std::vector<bool> carries(glyphs.size(), true);
    if (glyphs.size() > unitStarts.size()) {
        std::vector<bool> advancing(glyphs.size());
        for (std::size_t k = 0; k < glyphs.size(); ++k)
            advancing[k] = glyphs[k].advances();
        std::size_t wanted = unitStarts.size();
        for (const bool first : {true, false})
            for (std::size_t k = 0; k < glyphs.size(); ++k)
                if (advancing[k] == first) {
                    carries[k] = wanted > 0;
                    wanted -= wanted > 0 ? 1 : 0;
                }
    }
    std::size_t next = 0;
    qsizetype carriersLeft = std::count(carries.begin(), carries.end(), true);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        QString& given = glyphs[k].run->texts[glyphs[k].index];
        given.clear();
        if (!carries[k] || next >= unitStarts.size())
            continue;
        const qsizetype from = unitStarts[next];
        const bool last = --carriersLeft == 0;
        next = last ? unitStarts.size() : next + 1;
        given = text.mid(from, next < unitStarts.size() ? unitStarts[next] - from : -1);
    }
}

// Whether an installed font has a glyph for `c`, as fontconfig (where Qt
// looks for the fonts it falls back to) knows: asked once a character.
bool someFontHas(char32_t c)
{
    static std::mutex mutex;
    static std::unordered_map<char32_t, bool> known;
    const std::lock_guard lock(mutex);
    if (const auto k = known.find(c); k != known.end())
        return k->second;
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, FcChar32(c));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool has = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(chars);
    return known.emplace(c, has).first->second;
}

TextMetrics::Shaped layOut(const ResolvedFont& font, const QString& text, bool glyphs)
{
    // The report's page reads left to right: a right-to-left name reads in its own order inside the line.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    QTextLayout layout(text, TextMetrics::qfont(font), &pointDevice());
    layout.setTextOption(option);
    // Letters that no installed font has are set in the report's font
    // alone, which draws them as its box: Qt would first load every font
    // there is to look for one, some 60 ms for each script on each thread.
    // So are the blanks and signs of no script of their own beside them,
    // which Qt sets in their script.
    QList<QTextLayout::FormatRange> alone;
    bool scriptBefore = false; // a letter of a script of its own before, that signs after it go with
    for (qsizetype at = 0; at < text.size();) {
        qsizetype from = at;
        const char32_t c = text.at(at).isHighSurrogate() && at + 1 < text.size() ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
        at += c > 0xFFFF ? 2 : 1;
        const QChar::Script script = QChar::script(c);
        const bool common = script == QChar::Script_Common || script == QChar::Script_Inherited;
        const bool follows = !alone.isEmpty() && alone.back().start + alone.back().length == from;
        if (common && follows) {
            alone.back().length = int(at - alone.back().start);
            continue;
        }
        if (c < FirstShaped || common || someFontHas(c)) {
            scriptBefore = scriptBefore || !common;
            continue;
        }
        if (!scriptBefore) // the signs the line begins with go with its first letter
            from = 0;
        scriptBefore = true;
        if (follows || (!alone.isEmpty() && alone.back().start + alone.back().length == from)) {
            alone.back().length = int(at - alone.back().start);
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = int(from);
        range.length = int(at - from);
        QFont own = TextMetrics::qfont(font);
        own.setStyleStrategy(QFont::NoFontMerging);
        range.format.setFont(own);
        alone.push_back(range);
    }
    if (!alone.isEmpty())
        layout.setFormats(alone);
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
        TextMetrics::ShapedRun r;
        r.font = run.rawFont();
        r.glyphs = run.glyphIndexes();
        r.positions = run.positions();
        for (QPointF& p : r.positions)
            p.ry() -= baseline;
        r.texts.resize(r.glyphs.size());
        r.clusters.fill(-1, r.glyphs.size());
        r.rightToLeft = run.isRightToLeft();
        out.runs.push_back(std::move(r));
    }
    // Which glyphs each cluster has: the layout says it by the characters'
    // ranges, and the glyphs it answers are found among the line's by their
    // font, number and place. A glyph of two clusters (a ligature) stands
    // for both.
    struct Cluster {
        QString text;
        std::vector<ClusterGlyph> glyphs;
    };
    std::vector<Cluster> clusters;
    std::vector<std::vector<int>> owner;
    std::vector<QMultiHash<quint32, qsizetype>> byGlyph; // by run: where each glyph stands in it
    for (const auto& r : out.runs) {
        owner.emplace_back(std::size_t(r.glyphs.size()), -1);
        byGlyph.emplace_back();
        for (qsizetype k = 0; k < r.glyphs.size(); ++k)
            byGlyph.back().insert(r.glyphs[k], k);
    }
    QTextBoundaryFinder bounds(QTextBoundaryFinder::Grapheme, text);
    QString pending; // characters of no glyph (controls), kept for the next cluster
    for (qsizetype from = 0, to = bounds.toNextBoundary(); to > 0; from = to, to = bounds.toNextBoundary()) {
        const QString part = pending + text.mid(from, to - from);
        pending.clear();
        std::vector<std::pair<std::size_t, qsizetype>> found;
        for (const QGlyphRun& run : line.glyphRuns(int(from), int(to - from))) {
            const QRawFont font = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (std::size_t r = 0; r < out.runs.size(); ++r) {
                const TextMetrics::ShapedRun& whole = out.runs[r];
                if (whole.font != font)
                    continue;
                for (qsizetype g = 0; g < indexes.size(); ++g)
                    for (auto k = byGlyph[r].constFind(indexes[g]); k != byGlyph[r].constEnd() && k.key() == indexes[g]; ++k)
                        if (qFuzzyCompare(whole.positions[*k].x() + 1, positions[g].x() + 1)
                            && qFuzzyCompare(whole.positions[*k].y() + baseline + 1, positions[g].y() + 1))
                            found.emplace_back(r, *k);
            }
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
                c.glyphs.push_back({&out.runs[r], k});
                out.runs[r].clusters[k] = joined;
            }
    }
    if (!pending.isEmpty() && !clusters.empty())
        clusters.back().text += pending;
    for (Cluster& c : clusters) {
        // In the order the glyphs are drawn: by run, then within the run.
        std::sort(c.glyphs.begin(), c.glyphs.end(), [](const ClusterGlyph& a, const ClusterGlyph& b) {
            return a.run != b.run ? a.run < b.run : a.index < b.index;
        });
        giveTexts(c.text, c.glyphs);
    }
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
    return measured(font).shaped(line);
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

// A character of a script written without blanks between its words
// (Chinese, Japanese, Thai…), or its punctuation: a line may break beside it.
bool writtenWithoutBlanks(char32_t c)
{
    if ((c >= 0x3000 && c < 0x3040) || (c >= 0xFF00 && c < 0xFFF0))
        return true; // CJK punctuation, full- and half-width forms
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_Tibetan:
        return true;
    default:
        return false;
    }
}

// A paragraph in the parts a line may end after, each with the blanks that
// follow it: where the Unicode line-breaking rules allow a break after a
// blank, or beside a letter of a script written without blanks. A word of
// the other scripts stays whole ("Winston-Salem", "Tel:+1").
QStringList breakableParts(const QString& para)
{
    auto at = [&](qsizetype i) {
        const QChar c = para.at(i);
        if (c.isLowSurrogate() && i > 0 && para.at(i - 1).isHighSurrogate())
            return QChar::surrogateToUcs4(para.at(i - 1), c);
        if (c.isHighSurrogate() && i + 1 < para.size() && para.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, para.at(i + 1));
        return char32_t(c.unicode());
    };
    QStringList parts;
    QTextBoundaryFinder bounds(QTextBoundaryFinder::Line, para);
    qsizetype from = 0;
    for (qsizetype to = bounds.toNextBoundary(); to > 0 && to < para.size(); to = bounds.toNextBoundary())
        if (para.at(to - 1).isSpace() || writtenWithoutBlanks(at(to - 1)) || writtenWithoutBlanks(at(to))) {
            parts << para.mid(from, to - from);
            from = to;
        }
    parts << para.mid(from);
    return parts;
}

QString withoutTrailingBlanks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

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
            for (const QString& part : breakableParts(para)) {
                if (withoutTrailingBlanks(line).isEmpty() || m.width(withoutTrailingBlanks(line + part)) <= width + Slack) {
                    line += part;
                    continue;
                }
                out << withoutTrailingBlanks(line);
                // A word wider than the line stays whole on a line of its
                // own, set smaller where it is drawn (fit): never broken.
                line = part;
            }
            out << withoutTrailingBlanks(line);
        }
    }
    first = out.takeFirst();
    more = std::move(out);
}

} // namespace report
