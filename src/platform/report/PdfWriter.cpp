#include "platform/report/PdfWriter.h"

#include "platform/report/FieldFormat.h"
#include "platform/report/PdfFont.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <QTextLayout>
#include <libdeflate.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <unordered_map>

namespace report {

namespace {

// A number of hundredths of a point with two decimals at most.
char* writeHundredths(char* p, long long hundredths)
{
    if (hundredths < 0) {
        *p++ = '-';
        hundredths = -hundredths;
    }
    p = std::to_chars(p, p + 24, hundredths / 100).ptr;
    const int fraction = int(hundredths % 100);
    if (fraction) {
        *p++ = '.';
        *p++ = char('0' + fraction / 10);
        if (fraction % 10)
            *p++ = char('0' + fraction % 10);
    }
    return p;
}

// Positions and sizes with two decimals at most (a hundredth of a point).
char* writeNumber(char* p, double v)
{
    return writeHundredths(p, std::llround(v * 100));
}

// A scale with six decimals at most (a glyph drawn apart is scaled from a
// thousandth of its em).
char* writeScale(char* p, double v)
{
    char* end = std::to_chars(p, p + 32, v, std::chars_format::fixed, 6).ptr;
    while (end[-1] == '0')
        --end;
    return end[-1] == '.' ? end - 1 : end;
}

void appendNumber(std::string& out, double v)
{
    char digits[32];
    out.append(digits, std::size_t(writeNumber(digits, v) - digits));
}

void appendInt(std::string& out, long long v)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, std::size_t(end - digits));
}

// A glyph number as the two bytes of a literal string.
char* writeGlyph(char* p, quint32 glyph)
{
    for (const char b : {char(glyph >> 8), char(glyph & 0xff)}) {
        switch (b) {
        case '(':
        case ')':
        case '\\':
            *p++ = '\\';
            *p++ = b;
            break;
        case '\r':
            *p++ = '\\';
            *p++ = 'r';
            break;
        default:
            *p++ = b;
        }
    }
    return p;
}

// A page's content as it is made: bytes written straight into room made
// for them, the room grown seldom.
class Bytes {
public:
    // Room for `n` more bytes; say where they ended with used().
    char* room(std::size_t n)
    {
        if (m_used + n > m_text.size())
            m_text.resize(std::max(m_text.size() * 2, m_used + n + 4096));
        return m_text.data() + m_used;
    }
    void used(const char* end) { m_used = std::size_t(end - m_text.data()); }
    void add(std::string_view t)
    {
        std::copy(t.begin(), t.end(), room(t.size()));
        m_used += t.size();
    }
    void add(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void number(double v) { used(writeNumber(room(32), v)); }
    void integer(long long v)
    {
        char* p = room(24);
        used(std::to_chars(p, p + 24, v).ptr);
    }
    // The bytes made, leaving this empty (its room kept for the next page).
    std::string take()
    {
        std::string made(m_text.data(), m_used);
        m_used = 0;
        return made;
    }

private:
    std::string m_text;
    std::size_t m_used = 0;
};

std::string str(const QByteArray& b)
{
    return std::string(b.constData(), std::size_t(b.size()));
}

// A text as a string of the document's information: UTF-16 with its byte-order mark, in hex.
QByteArray textString(const QString& s)
{
    QByteArray out("<FEFF");
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    out += '>';
    return out;
}

// Items handed from one thread to another in batches: the taker wakes when
// a batch is there (or giving has ended), the giver waits only when
// `batches` batches wait, so that two busy threads seldom wake each other.
template <typename T>
class Handover {
public:
    explicit Handover(std::size_t batch, std::size_t batches = 4) : m_batch(batch), m_most(batch * batches) {}

    void give(T item)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [&] { return m_items.size() < m_most; });
        m_items.push_back(std::move(item));
        if (m_items.size() >= m_batch)
            m_ready.notify_one();
    }
    void end()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_ready.notify_one();
    }
    // What was given, once a batch is there; empty once giving has ended and all is taken.
    std::deque<T> take()
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_ended || m_items.size() >= m_batch; });
        std::deque<T> taken;
        taken.swap(m_items);
        lock.unlock();
        m_room.notify_one();
        return taken;
    }

private:
    const std::size_t m_batch;
    const std::size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_room;
    std::deque<T> m_items;
    bool m_ended = false;
};

// The file's bytes, written by a thread of their own: a piece of the file
// (an object, its stream compressed there) is handed over as it is made, so
// that compressing a page overlaps laying out the next. At most a few pieces
// wait at a time, so a long report holds no more than a short one.
class Output {
public:
    explicit Output(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("The report could not be written to %1: %2").arg(path, m_file.errorString()));
        m_thread = std::thread([this] { work(); });
    }
    ~Output()
    {
        stop();
    }

    // Bytes as they stand (the file's first lines).
    void raw(std::string bytes) { push({0, {}, std::move(bytes), false, false}); }
    // Object `number`: a dictionary or other body.
    void object(int number, std::string body) { push({number, {}, std::move(body), false, false}); }
    // Object `number`: a stream with its dictionary's entries (its length and filter are added).
    void stream(int number, std::string dictionary, std::string data, bool compress)
    {
        push({number, std::move(dictionary), std::move(data), true, compress});
    }

    // Waits for every piece, then writes the index and the trailer and closes the file.
    void finish(int root, int info)
    {
        stop();
        if (!m_error.isEmpty())
            throw Error(m_error);
        std::string tail = "xref\n0 ";
        appendInt(tail, qsizetype(m_offsets.size()));
        tail += "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
            tail += entry;
        }
        tail += "trailer\n<< /Size ";
        appendInt(tail, qsizetype(m_offsets.size()));
        tail += " /Root ";
        appendInt(tail, root);
        tail += " 0 R /Info ";
        appendInt(tail, info);
        tail += " 0 R >>\nstartxref\n";
        appendInt(tail, m_position);
        tail += "\n%%EOF\n";
        write(tail);
        flushBuffer();
        if (!m_error.isEmpty() || !m_file.flush())
            throw Error(m_error.isEmpty() ? failed() : m_error);
        m_file.close();
    }

private:
    struct Piece {
        int object;
        std::string dictionary;
        std::string data;
        bool isStream;
        bool compress;
    };

    QString failed() const { return QStringLiteral("The report could not be written to %1: %2").arg(m_file.fileName(), m_file.errorString()); }

    static constexpr int CompressionLevel = 1;
    void push(Piece p) { m_pieces.give(std::move(p)); }
    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_pieces.end();
        m_thread.join();
    }
    void work()
    {
        for (std::deque<Piece> batch = m_pieces.take(); !batch.empty(); batch = m_pieces.take())
            for (Piece& p : batch)
                if (m_error.isEmpty())
                    put(p);
        flushBuffer();
    }
    void put(Piece& p)
    {
        if (p.object == 0) {
            write(p.data);
            return;
        }
        if (std::size_t(p.object) >= m_offsets.size())
            m_offsets.resize(std::size_t(p.object) + 1, 0);
        m_offsets[std::size_t(p.object)] = m_position;
        std::string text;
        appendInt(text, p.object);
        text += " 0 obj\n";
        if (!p.isStream) {
            text += p.data;
            text += "\nendobj\n";
            write(text);
            return;
        }
        std::string_view body = p.data;
        if (p.compress) {
            // A zlib stream, what FlateDecode reads.
            m_packed.resize(libdeflate_zlib_compress_bound(m_compressor.get(), p.data.size()));
            const std::size_t n = libdeflate_zlib_compress(m_compressor.get(), p.data.data(), p.data.size(), m_packed.data(), m_packed.size());
            if (n > 0)
                body = std::string_view(m_packed.data(), n);
            else
                p.compress = false; // cannot happen with room for the bound; kept as it stands
        }
        text += "<< ";
        text += p.dictionary;
        if (p.compress)
            text += " /Filter /FlateDecode";
        text += " /Length ";
        appendInt(text, qsizetype(body.size()));
        text += " >>\nstream\n";
        write(text);
        write(body);
        write("\nendstream\nendobj\n");
    }
    void write(std::string_view bytes)
    {
        m_buffer.append(bytes);
        m_position += qint64(bytes.size());
        if (m_buffer.size() > (1u << 20))
            flushBuffer();
    }
    void flushBuffer()
    {
        if (m_buffer.empty() || !m_error.isEmpty())
            return;
        if (m_file.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            m_error = failed();
        m_buffer.clear();
    }

    QFile m_file;
    // libdeflate compresses a page several times faster than zlib does, to the same format.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> m_compressor{libdeflate_alloc_compressor(CompressionLevel),
                                                                                       libdeflate_free_compressor};
    std::string m_packed;
    Handover<Piece> m_pieces{16};
    std::thread m_thread;
    // The writing thread's own until it has stopped.
    std::string m_buffer;
    qint64 m_position = 0;
    std::vector<qint64> m_offsets{0};
    QString m_error;
};

} // namespace

class PdfWriter::Impl {
public:
    explicit Impl(const QString& path) : out(path)
    {
        pageThread = std::thread([this] { pageWork(); });
    }
    ~Impl() { stopPages(false); }

    // Pages become content on a thread of their own, in order, while the
    // next are laid out; a few wait at most. The fonts belong to that
    // thread (a font is used and let go in the thread that made it), so it
    // also writes them at the end. What it throws is thrown again to the
    // caller at its next page or at the end.
    void push(Page page)
    {
        rethrow();
        waitingPages.give(std::move(page));
    }
    // Waits for the pages; with `complete`, the file is finished too.
    void stopPages(bool complete)
    {
        if (!pageThread.joinable())
            return;
        completeFile = complete;
        waitingPages.end();
        pageThread.join();
    }
    void rethrow()
    {
        std::lock_guard lock(pageMutex);
        if (pageFailure)
            std::rethrow_exception(std::exchange(pageFailure, nullptr));
    }
    void pageWork()
    {
        bool failed = false;
        auto attempt = [&](const auto& work) {
            if (failed)
                return;
            try {
                work();
            } catch (...) {
                failed = true;
                std::lock_guard lock(pageMutex);
                pageFailure = std::current_exception();
            }
        };
        for (std::deque<Page> batch = waitingPages.take(); !batch.empty(); batch = waitingPages.take()) {
            for (Page& p : batch) {
                attempt([&] { page(p); });
                p.items.clear();
                std::lock_guard lock(spareMutex);
                if (spare.size() < MaxSpare)
                    spare.push_back(std::move(p.items));
            }
        }
        // Read after the last take: written before giving ended.
        const bool complete = completeFile;
        if (complete)
            attempt([&] { finish(); });
        fallbacks.clear();
        fitted.clear();
        shapedLines.clear();
        fontSlots.clear();
        styles.clear();
        slots.clear();
    }

    // Pages wait in batches of 8; up to 8 batches, so that laying out is
    // not held up while the page thread loads the fonts, or is slowed for
    // a moment by a busy machine (a page's items are a few dozen KiB).
    static constexpr std::size_t PageBatch = 8, PageBatchesWaiting = 8;
    Handover<Page> waitingPages{PageBatch, PageBatchesWaiting};
    std::thread pageThread;
    // Written pages' item storage, emptied, for the pages still to come:
    // as many as wait to be written, and a batch more.
    static constexpr std::size_t MaxSpare = PageBatch * (PageBatchesWaiting + 1);
    std::mutex spareMutex;
    std::vector<std::vector<PageItem>> spare;
    std::mutex pageMutex; // guards pageFailure
    bool completeFile = false;
    std::exception_ptr pageFailure;

    struct FontSlot {
        std::unique_ptr<PdfFont> font;
        QString key;
        int type0 = 0;
    };
    // A report font: its embedded font and where its baseline lies.
    struct Style {
        ResolvedFont font;
        QFont qfont;
        int slot = 0;
        double ascent = 0;
        double lineHeight = 0;
    };
    struct Segment {
        int slot;
        int from, to; // in glyphs
    };
    struct FitKey {
        const Style* style;
        double size, width;
        QString text;
        bool operator==(const FitKey&) const = default;
    };
    struct FitKeyHash {
        std::size_t operator()(const FitKey& k) const noexcept
        {
            return qHashMulti(0, k.style, k.size, k.width, k.text);
        }
    };
    static constexpr std::size_t MaxFitted = 4096;
    struct ShapedKey {
        const Style* style;
        double size;
        QString text;
        bool operator==(const ShapedKey&) const = default;
    };
    struct ShapedKeyHash {
        std::size_t operator()(const ShapedKey& k) const noexcept { return qHashMulti(0, k.style, k.size, k.text); }
    };
    static constexpr std::size_t MaxShapedLines = 4096;
    // Shaped lines as set, their fonts this thread's own (let go with the file).
    std::unordered_map<ShapedKey, TextMetrics::Shaped, ShapedKeyHash> shapedLines;

    Output out;
    QString title;
    int objects = 3; // 1 catalog, 2 page tree, 3 information
    std::vector<int> pages;
    std::deque<FontSlot> slots;
    QHash<QRawFont, int> fontSlots; // runSlot(): the fonts of shaped runs, this thread's own
    std::deque<Style> styles; // a deque: a style stays where it is while others are added
    int lastStyle = -1;
    std::unordered_map<quint64, std::pair<int, quint32>> fallbacks;
    std::vector<int> xObjects;      // every object the pages draw by its name (pictures, glyphs drawn apart from the text)
    QHash<QByteArray, int> images; // by the picture's pixels: its object
    // A glyph drawn as a picture (a font of coloured pictures): its object,
    // and its place from the glyph's origin in thousandths of the em.
    struct GlyphPicture {
        int object = 0;
        QRectF box;
    };
    QHash<QPair<int, quint32>, GlyphPicture> glyphPictures; // by slot and glyph
    QHash<QPair<int, quint32>, int> glyphOutlines;          // glyphs drawn as outlines: their objects, 0 for none
    Bytes content;
    double pageHeight = 0;
    bool inText = false;
    bool unseen = false; // text drawn invisibly (text render mode 3)
    double currentStretch = 100; // the glyphs' horizontal scaling (Tz)
    long long lineX = 0, lineY = 0; // where the text's current line began, in hundredths of a point
    int currentSlot = -1;
    double currentSize = -1;
    double currentLineWidth = -1;
    std::vector<quint32> glyphs;
    std::vector<Segment> segments;
    // A line too wide for its box, fitted, with its glyphs when they are all Latin-1 ones.
    struct Fit {
        TextMetrics::Fitted fitted;
        bool latin = false;
        std::string glyphs;
        long long thousandths = 0;
    };
    std::unordered_map<FitKey, Fit, FitKeyHash> fitted; // lines too wide for their box, as written
    QString formatted; // a number or date of the page, formatted as it is written
    // A layout object's style, and the number or date it showed last: a
    // column repeats its values on line after line (an item's price), and
    // a value shown again is not formatted again.
    struct ItemStyle {
        int style = 0;
        bool shown = false;
        Value::Type type = Value::Type::Null;
        quint64 bits = 0;
        QString text;
    };
    std::unordered_map<const TextStyle*, ItemStyle> byItemStyle;
    const TextStyle* lastItemStyle = nullptr;
    ItemStyle* lastItem = nullptr;
    std::vector<std::shared_ptr<const void>> keptStyles;

    int reserve() { return ++objects; }

    // Whether a font of a glyph run is a font program: Qt's stand-in for a
    // script no installed font has draws boxes, has no tables, and must be
    // asked nothing else (its family name ends the program).
    static bool isFontProgram(const QRawFont& raw) { return raw.isValid() && !raw.fontTable("maxp").isEmpty(); }

    // The slot of a font program (isFontProgram). One the file cannot
    // carry (coloured pictures) has its slot too: its glyphs are drawn as
    // pictures.
    int slotFor(const QRawFont& raw)
    {
        const QString key = raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) + u'|'
            + QString::number(int(raw.style()));
        for (int i = 0; i < int(slots.size()); ++i)
            if (slots[std::size_t(i)].key == key)
                return i;
        slots.push_back({std::make_unique<PdfFont>(raw), key, reserve()});
        return int(slots.size()) - 1;
    }

    // The slot of a shaped run's font, -1 for Qt's stand-in of boxes: asked
    // of the font once, as the same few fonts come in run after run.
    int runSlot(const QRawFont& raw)
    {
        auto known = fontSlots.constFind(raw);
        if (known == fontSlots.constEnd())
            known = fontSlots.insert(raw, isFontProgram(raw) ? slotFor(raw) : -1);
        return *known;
    }

    int styleFor(const ResolvedFont& f)
    {
        auto same = [&](const ResolvedFont& a) { return a.size == f.size && a.bold == f.bold && a.italic == f.italic && a.family == f.family; };
        if (lastStyle >= 0 && same(styles[std::size_t(lastStyle)].font))
            return lastStyle;
        for (int i = 0; i < int(styles.size()); ++i)
            if (same(styles[std::size_t(i)].font))
                return lastStyle = i;
        Style s;
        s.font = f;
        s.qfont = TextMetrics::qfont(f);
        QRawFont raw = QRawFont::fromFont(s.qfont);
        s.slot = slotFor(raw);
        // The painter puts a line's baseline where the font, sized in points, has its ascent.
        raw.setPixelSize(f.size);
        s.ascent = raw.ascent();
        // The page was laid out by these measures.
        s.lineHeight = TextMetrics::lineHeight(f);
        styles.push_back(std::move(s));
        return lastStyle = int(styles.size()) - 1;
    }

    // A character the style's font lacks, from the font the text layout falls back to.
    std::pair<int, quint32> fallback(const Style& style, char32_t c)
    {
        const quint64 key = (quint64(style.slot) << 32) | c;
        auto it = fallbacks.find(key);
        if (it != fallbacks.end())
            return it->second;
        std::pair<int, quint32> found{style.slot, 0};
        QTextLayout layout(QString::fromUcs4(&c, 1), style.qfont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            if (run.glyphIndexes().isEmpty() || run.glyphIndexes().front() == 0 || !isFontProgram(run.rawFont()))
                continue;
            found = {slotFor(run.rawFont()), run.glyphIndexes().front()};
            break;
        }
        fallbacks.emplace(key, found);
        return found;
    }

    void beginText()
    {
        if (!inText) {
            content.add("BT\n");
            lineX = lineY = 0;
        }
        inText = true;
    }
    void endText()
    {
        if (inText)
            content.add("ET\n");
        inText = false;
    }
    // The horizontal scaling of the glyphs that follow, in percent.
    void stretch(double percent)
    {
        percent = std::round(percent * 100) / 100;
        if (percent == currentStretch)
            return;
        char* p = content.room(32);
        p = writeNumber(p, percent);
        p = std::copy_n(" Tz\n", 4, p);
        content.used(p);
        currentStretch = percent;
    }
    // Whether the text that follows is drawn invisibly (text render mode 3).
    void drawUnseen(bool invisible)
    {
        if (invisible == unseen)
            return;
        content.add(invisible ? "3 Tr\n" : "0 Tr\n");
        unseen = invisible;
    }

    // The style of a text item, found once per layout object: the pages'
    // styles are kept alive while this writer lives, so no address is reused.
    ItemStyle& styleOf(const Page& page, const TextItem& t)
    {
        if (t.style == lastItemStyle)
            return *lastItem;
        if (page.styles && std::find(keptStyles.begin(), keptStyles.end(), page.styles) == keptStyles.end())
            keptStyles.push_back(page.styles);
        auto it = byItemStyle.find(t.style);
        if (it == byItemStyle.end())
            it = byItemStyle.emplace(t.style, ItemStyle{styleFor(t.font())}).first;
        lastItemStyle = t.style;
        lastItem = &it->second;
        return it->second;
    }

    // The key of a value a column may repeat; false for a kind that is not compared.
    static bool valueBits(const Value& v, quint64& bits)
    {
        switch (v.type()) {
        case Value::Type::Number: bits = std::bit_cast<quint64>(v.toDouble()); return true;
        case Value::Type::Money: bits = quint64(v.toMoney().units()); return true;
        case Value::Type::Date: bits = quint64(v.toDate().toJulianDay()); return true;
        default: return false;
        }
    }

    // The first line of a text item, a pending value formatted unless its object showed it last.
    const QString& firstLine(ItemStyle& item, const TextItem& t)
    {
        const Value* v = t.pending();
        quint64 bits = 0;
        if (!v || !valueBits(*v, bits))
            return t.first(formatted);
        if (!item.shown || item.type != v->type() || item.bits != bits) {
            pageText(*v, t.style->format, item.text);
            item.shown = true;
            item.type = v->type();
            item.bits = bits;
        }
        return item.text;
    }

    void useFont(int slot, double size)
    {
        if (slot == currentSlot && size == currentSize)
            return;
        content.add("/F");
        content.integer(slot + 1);
        content.add(' ');
        content.number(size);
        content.add(" Tf\n");
        currentSlot = slot;
        currentSize = size;
    }

    // One line of text in a box of the page model, aligned in its width;
    // `asFitted`: a line fit() made, which is written as it is.
    void line(const Style& style, double size, Align align, double left, double top, double width, const QString& text,
              bool asFitted = false)
    {
        // Most lines are Latin-1 text the font has: measured and written in one go.
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        PdfFont& own = *slots[std::size_t(style.slot)].font;
        long long thousandths = 0;
        if (!latinWidth(own, chars, n, thousandths)) {
            if (TextMetrics::needsShaping(text))
                shapedLine(style, size, align, left, top, width, text, asFitted);
            else
                anyLine(style, size, align, left, top, width, text, asFitted);
            return;
        }
        if (n == 0)
            return;
        if (!asFitted && !fits(style, size, align, left, top, width, text))
            return;
        writeLatin(style, size, align, left, top, width, thousandths, std::size_t(4 * n),
                   [&](char* p) { return latinGlyphs(p, own, chars, n); });
    }

    // The width of Latin-1 text that the font has, in thousandths of the
    // size; false for any other text.
    static bool latinWidth(PdfFont& own, const char16_t* chars, qsizetype n, long long& thousandths)
    {
        thousandths = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i];
            if (c >= 256 || c < 0x20)
                return false;
            const PdfFont::Latin& e = own.latin(c);
            if (e.glyph == 0)
                return false;
            thousandths += e.width;
        }
        return true;
    }
    // Its glyphs, at p; answers where they end.
    static char* latinGlyphs(char* p, PdfFont& own, const char16_t* chars, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            p = writeGlyph(p, own.latin(chars[i]).glyph);
        return p;
    }

    // A line of Latin-1 glyphs of the style's font, `thousandths` wide at
    // size 1000: placed, then its glyphs (at most `glyphBytes` bytes) as
    // `glyphs(p)` writes them at p, answering where they end.
    template <typename Glyphs>
    void writeLatin(const Style& style, double size, Align align, double left, double top, double width, long long thousandths,
                    std::size_t glyphBytes, const Glyphs& glyphs)
    {
        beginText();
        useFont(style.slot, size);
        char* p = content.room(48 + glyphBytes);
        p = place(p, aligned(align, left, width, double(thousandths) * size / 1000.0), top + style.ascent);
        *p++ = '(';
        p = glyphs(p);
        p = std::copy_n(")Tj\n", 4, p);
        content.used(p);
    }

    // Whether the line fits its box; one that does not is written set
    // smaller or cut, and false says it was. Whether it fits and what it
    // becomes are the page's own measure and rule (TextMetrics::fit), as the
    // painter draws it, so that the file shows the same text as the printer.
    bool fits(const Style& style, double size, Align align, double left, double top, double width, const QString& text)
    {
        ResolvedFont font = style.font;
        font.size = size;
        if (TextMetrics::fits(font, text, width))
            return true;
        // A text too wide for its column mostly comes again on other rows
        // (a customer's name): it is fitted once, and kept as it is written.
        FitKey key{&style, size, width, text};
        auto known = fitted.find(key);
        if (known == fitted.end()) {
            if (fitted.size() >= MaxFitted)
                fitted.clear();
            Fit fit;
            fit.fitted = TextMetrics::fit(font, text, width);
            fit.latin = fittedGlyphs(style, fit.fitted.text, fit.glyphs, fit.thousandths);
            known = fitted.emplace(std::move(key), std::move(fit)).first;
        }
        const Fit& f = known->second;
        // The baseline stays where the box's font has it.
        if (f.latin) {
            writeLatin(style, f.fitted.size, align, left, top, width, f.thousandths, f.glyphs.size(),
                       [&](char* p) { return std::copy(f.glyphs.begin(), f.glyphs.end(), p); });
            return false;
        }
        const TextMetrics::Fitted copy = f.fitted; // the line below may empty the map
        line(style, copy.size, align, left, top, width, copy.text, true);
        return false;
    }

    // The glyphs of a text as line() writes it when it is Latin-1 text the
    // style's font has; false for any other.
    bool fittedGlyphs(const Style& style, const QString& text, std::string& glyphs, long long& thousandths)
    {
        PdfFont& own = *slots[std::size_t(style.slot)].font;
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        if (!latinWidth(own, chars, n, thousandths) || n == 0)
            return false;
        glyphs.resize(std::size_t(4 * n));
        glyphs.resize(std::size_t(latinGlyphs(glyphs.data(), own, chars, n) - glyphs.data()));
        return true;
    }

    static double aligned(Align align, double left, double width, double textWidth)
    {
        if (align == Align::Right)
            return left + width - textWidth;
        if (align == Align::Center)
            return left + (width - textWidth) / 2;
        return left;
    }

    // Puts the next glyph at x with its baseline at y (from the page's top),
    // to the hundredth of a point: a move from where the line before began,
    // which is shorter than the whole position and sums to it exactly.
    char* place(char* p, double x, double baseline)
    {
        const long long toX = std::llround(x * 100), toY = std::llround((pageHeight - baseline) * 100);
        p = writeHundredths(p, toX - lineX);
        *p++ = ' ';
        p = writeHundredths(p, toY - lineY);
        lineX = toX;
        lineY = toY;
        return std::copy_n(" Td ", 4, p);
    }

    // A line as the text layout sets it (TextMetrics::shape) in a style at a
    // size: a name comes again on row after row, and is set once.
    const TextMetrics::Shaped& shapedOf(const Style& style, double size, const QString& text)
    {
        ShapedKey key{&style, size, text};
        auto known = shapedLines.find(key);
        if (known == shapedLines.end()) {
            if (shapedLines.size() >= MaxShapedLines)
                shapedLines.clear();
            ResolvedFont font = style.font;
            font.size = size;
            known = shapedLines.emplace(std::move(key), TextMetrics::shape(font, text)).first;
        }
        return known->second;
    }

    // A line the text layout sets (TextMetrics::shape): each glyph where the
    // layout puts it, in the order it reads, with the text it stands for
    // (shapedGlyph); a glyph no font has is the style's own box.
    void shapedLine(const Style& style, double size, Align align, double left, double top, double width, const QString& text,
                    bool asFitted)
    {
        // Set first: the measure that fits it is then the set line's own.
        const TextMetrics::Shaped shaped = shapedOf(style, size, text);
        if (!asFitted && !fits(style, size, align, left, top, width, text))
            return;
        const double x = aligned(align, left, width, shaped.width), baseline = top + style.ascent;
        // The clusters whose glyphs are drawn apart from their text, which is
        // written unseen across them (unseenText): those with a glyph that
        // advances yet stands for no text (a vowel of two parts around its
        // consonant), a gap that a reader would read as a blank.
        struct Apart {
            QString text;
            double left = 1e9, right = -1e9;
            bool rightToLeft = false;
            bool written = false;
        };
        std::vector<int> runSlots; // by run: its font's slot, -1 for a stand-in font of boxes
        for (const TextMetrics::ShapedRun& run : shaped.runs)
            runSlots.push_back(runSlot(run.font));
        std::map<int, Apart> apart;
        for (std::size_t r = 0; r < shaped.runs.size(); ++r)
            for (qsizetype k = 0; k < shaped.runs[r].glyphs.size(); ++k)
                if (shaped.runs[r].texts[k].isEmpty() && shaped.runs[r].clusters[k] >= 0 && advanceOf(shaped.runs[r], runSlots[r], k, size) > 0)
                    apart[shaped.runs[r].clusters[k]];
        for (std::size_t r = 0; r < shaped.runs.size() && !apart.empty(); ++r) {
            const TextMetrics::ShapedRun& run = shaped.runs[r];
            for (qsizetype k = 0; k < run.glyphs.size(); ++k)
                if (const auto a = apart.find(run.clusters[k]); a != apart.end()) {
                    a->second.text += run.texts[k];
                    a->second.left = std::min(a->second.left, x + run.positions[k].x());
                    a->second.right = std::max(a->second.right, x + run.positions[k].x() + advanceOf(run, runSlots[r], k, size));
                    a->second.rightToLeft = run.rightToLeft;
                }
        }
        for (std::size_t r = 0; r < shaped.runs.size(); ++r) {
            const TextMetrics::ShapedRun& run = shaped.runs[r];
            const int runSlot = runSlots[r];
            for (qsizetype k = 0; k < run.glyphs.size(); ++k) {
                QPointF at(x + run.positions[k].x(), baseline + run.positions[k].y());
                // A glyph set where the glyph before it in a right-to-left run begins takes no room there (a joiner
                // after a letter): it stands a hair past it, which poppler, ordering by place, reads after it.
                if (run.rightToLeft && k > 0 && run.positions[k].x() == run.positions[k - 1].x())
                    at.rx() -= 0.01;
                const bool box = runSlot < 0 || run.glyphs[k] == 0;
                const int slot = box ? style.slot : runSlot;
                const quint32 glyph = box ? 0 : run.glyphs[k];
                const double advance = advanceOf(run, runSlot, k, size);
                const auto a = apart.find(run.clusters[k]);
                if (a == apart.end()) {
                    shapedGlyph(style, slot, glyph, advance, run.texts[k], run.rightToLeft, size, at);
                    continue;
                }
                if (!a->second.written)
                    unseenText(style, a->second.text, a->second.left, a->second.right - a->second.left, a->second.rightToLeft, size, at.y());
                a->second.written = true;
                glyphInk(slot, glyph, advance, size, at);
            }
        }
        drawUnseen(false);
        stretch(100);
    }

    // The advance of glyph `k` of a run set at `size`, its font in `slot`
    // (-1: Qt's stand-in, which answers its boxes' advances): a font
    // program's from its widths, a picture's from its picture.
    double advanceOf(const TextMetrics::ShapedRun& run, int slot, qsizetype k, double size)
    {
        if (slot < 0)
            return run.font.advancesForGlyphIndexes(QList<quint32>{run.glyphs[k]}).value(0).x();
        const PdfFont& f = *slots[std::size_t(slot)].font;
        if (f.isValid())
            return f.glyphWidth(run.glyphs[k]) * size / 1000;
        return glyphPictureOf(slot, run.glyphs[k]).box.width() * size / 1000;
    }

    // A glyph of a shaped line `advance` points wide, standing for `text`,
    // with its origin at `at`. Readers take a glyph's text from the font's
    // text map (pypdf and MuPDF in the order the glyphs are drawn, poppler by
    // their places), each code as one text at least, and find a blank where
    // a code's advance falls short of the next one (MuPDF by the advances of
    // the embedded program, the others by the file's widths); poppler places
    // a text of several letters left to right inside its glyph, also in a
    // right-to-left word, and MuPDF reads one of several characters beyond
    // the Basic Multilingual Plane as noise. So:
    // - a glyph that stands for no text (a further glyph of a cluster) is
    //   drawn apart from the text, so that no reader reads it as a letter;
    // - a glyph stands for one character a code: a ligature (lam-alef), or
    //   an emoji with its skin tone, is the glyph drawn with the character
    //   at its left end (the first, or in a right-to-left run the last), the
    //   others unseen beside it, each a part of its advance wide;
    // - a glyph of coloured pictures is drawn as its picture, its text
    //   unseen across it;
    // - a box (glyph 0), like an unseen character, is .notdef stretched to
    //   the width it stands in for.
    void shapedGlyph(const Style& style, int slot, quint32 glyph, double advance, const QString& text, bool rightToLeft, double size,
                     const QPointF& at)
    {
        PdfFont& f = *slots[std::size_t(slot)].font;
        if (!f.isValid() || text.isEmpty()) {
            glyphInk(slot, glyph, advance, size, at);
            unseenText(style, text, at.x(), advance, rightToLeft, size, at.y());
            return;
        }
        const QList<uint> chars = text.toUcs4();
        // PostScript outlines have no codes of their own: one code stands for all.
        if (chars.size() == 1 || f.isCff()) {
            showText(slot, glyph, text, advance, false, size, at);
            return;
        }
        const double part = advance / double(chars.size());
        const char32_t atLeft = rightToLeft ? chars.back() : chars.front();
        const QString rest = rightToLeft ? text.chopped(QString::fromUcs4(&atLeft, 1).size()) : text.mid(QString::fromUcs4(&atLeft, 1).size());
        if (rightToLeft)
            unseenText(style, rest, at.x() + part, advance - part, true, size, at.y());
        showText(slot, glyph, QString::fromUcs4(&atLeft, 1), part, false, size, at);
        if (!rightToLeft)
            unseenText(style, rest, at.x() + part, advance - part, false, size, at.y());
    }

    // A text drawn unseen across `width` points from `left`, a character a
    // code, each a part of the width, in reading order: the text of what is
    // drawn apart from it.
    void unseenText(const Style& style, const QString& text, double left, double width, bool rightToLeft, double size, double baseline)
    {
        const QList<uint> chars = text.toUcs4();
        const double part = width / std::max<double>(1, double(chars.size()));
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i];
            const qsizetype place = rightToLeft ? chars.size() - 1 - i : i;
            showText(style.slot, 0, QString::fromUcs4(&c, 1), part, true, size, QPointF(left + double(place) * part, baseline));
        }
    }

    // A glyph's code standing for `text`, `width` points wide to a reader.
    // A box (.notdef) is as wide in the file's widths as in the program, and
    // stretched to the width: each reader finds it that wide (not to
    // nothing, which readers drop).
    void showText(int slot, quint32 glyph, const QString& text, double width, bool invisible, double size, const QPointF& at)
    {
        PdfFont& f = *slots[std::size_t(slot)].font;
        const int notdef = f.glyphWidth(0);
        if (glyph == 0) {
            stretch(notdef > 0 && width > 0 ? 100.0 * width * 1000 / size / notdef : 100);
            showCode(slot, f.code(0, text), invisible, size, at);
            return;
        }
        stretch(100);
        const int own = int(std::lround(width * 1000 / size));
        showCode(slot, f.code(glyph, text, std::abs(own - f.glyphWidth(glyph)) <= 1 ? -1 : own), invisible, size, at);
    }

    // A glyph drawn apart from the text: its picture (a font of coloured
    // pictures) or its outline, a box stretched as showText stretches it.
    void glyphInk(int slot, quint32 glyph, double advance, double size, const QPointF& at)
    {
        PdfFont& f = *slots[std::size_t(slot)].font;
        if (!f.isValid()) {
            glyphPicture(slot, glyph, size, at);
            return;
        }
        const int notdef = f.glyphWidth(0);
        glyphOutline(slot, glyph, glyph == 0 && notdef > 0 && advance > 0 ? advance * 1000 / size / notdef : 1, size, at);
    }

    // One code of a font, its origin at `at`, seen or not.
    void showCode(int slot, quint32 code, bool invisible, double size, const QPointF& at)
    {
        beginText();
        useFont(slot, size);
        drawUnseen(invisible);
        char* p = content.room(64);
        p = place(p, at.x(), at.y());
        *p++ = '(';
        p = writeGlyph(p, code);
        p = std::copy_n(")Tj\n", 4, p);
        content.used(p);
    }

    // An object drawn outside the text, its origin at (x, y) of the page
    // (from its top), its units `scaleX` and `scaleY` points.
    void drawObject(int object, double scaleX, double scaleY, double x, double y)
    {
        endText();
        content.add("q ");
        content.used(writeScale(content.room(40), scaleX));
        content.add(" 0 0 ");
        content.used(writeScale(content.room(40), scaleY));
        content.add(' ');
        content.number(x);
        content.add(' ');
        content.number(pageHeight - y);
        content.add(" cm /Im");
        content.integer(object);
        content.add(" Do Q\n");
    }

    // A glyph drawn as its outline, apart from the text, `wider` times as
    // wide: a form of the glyph's outline in thousandths of the em, made once
    // (none for a glyph without one, which draws nothing).
    void glyphOutline(int slot, quint32 glyph, double wider, double size, const QPointF& at)
    {
        const QPair<int, quint32> key(slot, glyph);
        auto known = glyphOutlines.constFind(key);
        if (known == glyphOutlines.constEnd()) {
            QRawFont raw = slots[std::size_t(slot)].font->raw();
            raw.setPixelSize(1000);
            const QPainterPath path = raw.pathForGlyph(glyph);
            if (path.isEmpty()) {
                glyphOutlines.insert(key, 0);
                return;
            }
            std::string drawn;
            char number[32];
            const auto point = [&](const QPointF& p) {
                drawn.append(number, std::size_t(writeNumber(number, p.x()) - number));
                drawn += ' ';
                drawn.append(number, std::size_t(writeNumber(number, -p.y()) - number));
                drawn += ' ';
            };
            for (int i = 0; i < path.elementCount(); ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isMoveTo()) {
                    point(e);
                    drawn += "m\n";
                } else if (e.isLineTo()) {
                    point(e);
                    drawn += "l\n";
                } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                    point(e);
                    point(path.elementAt(i + 1));
                    point(path.elementAt(i + 2));
                    drawn += "c\n";
                    i += 2;
                }
            }
            drawn += "f\n";
            const QRectF bounds = path.boundingRect();
            const int object = reserve();
            std::string dictionary = "/Type /XObject /Subtype /Form /BBox [";
            appendNumber(dictionary, std::floor(bounds.left()));
            dictionary += ' ';
            appendNumber(dictionary, std::floor(-bounds.bottom()));
            dictionary += ' ';
            appendNumber(dictionary, std::ceil(bounds.right()));
            dictionary += ' ';
            appendNumber(dictionary, std::ceil(-bounds.top()));
            dictionary += ']';
            out.stream(object, std::move(dictionary), std::move(drawn), true);
            xObjects.push_back(object);
            known = glyphOutlines.insert(key, object);
        }
        if (*known)
            drawObject(*known, wider * size / 1000, size / 1000, at.x(), at.y());
    }

    // A glyph of a font of coloured pictures, drawn as its picture: painted
    // once, at PicturePixels a em, with its transparency.
    static constexpr int PicturePixels = 128;
    void glyphPicture(int slot, quint32 glyph, double size, const QPointF& at)
    {
        const GlyphPicture& picture = glyphPictureOf(slot, glyph);
        if (!picture.object)
            return;
        const double scale = size / 1000;
        drawObject(picture.object, picture.box.width() * scale, picture.box.height() * scale, at.x() + picture.box.left() * scale,
                   at.y() + picture.box.bottom() * scale);
    }
    const GlyphPicture& glyphPictureOf(int slot, quint32 glyph)
    {
        auto known = glyphPictures.constFind({slot, glyph});
        if (known == glyphPictures.constEnd()) {
            QRawFont raw = slots[std::size_t(slot)].font->raw();
            raw.setPixelSize(PicturePixels);
            const double advance = raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
            GlyphPicture picture;
            const QSize pixels(qCeil(advance), qCeil(raw.ascent() + raw.descent()));
            if (!pixels.isEmpty()) {
                QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter p(&image);
                    QGlyphRun run;
                    run.setRawFont(raw);
                    run.setGlyphIndexes({glyph});
                    run.setPositions({QPointF(0, raw.ascent())});
                    p.drawGlyphRun(QPointF(0, 0), run);
                }
                picture.object = imageObject(image, true);
                const double em = 1000.0 / PicturePixels;
                picture.box = QRectF(0, -raw.ascent() * em, pixels.width() * em, pixels.height() * em);
            }
            known = glyphPictures.insert({slot, glyph}, picture);
        }
        return *known;
    }

    // Any other line: characters beyond Latin-1 or missing from the font,
    // which come from the font the text layout falls back to, control
    // characters.
    void anyLine(const Style& style, double size, Align align, double left, double top, double width, const QString& text,
                 bool asFitted)
    {
        glyphs.clear();
        segments.clear();
        long long thousandths = 0;
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        PdfFont& own = *slots[std::size_t(style.slot)].font;
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = chars[i];
            if (c < 0x20)
                continue; // a control character prints nothing
            int slot = style.slot;
            quint32 g;
            if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(chars[i + 1]))
                    c = QChar::surrogateToUcs4(char16_t(c), chars[++i]);
                g = own.glyphOf(c);
            } else {
                g = own.glyph(char16_t(c));
            }
            if (g == 0)
                std::tie(slot, g) = fallback(style, c);
            PdfFont& f = *slots[std::size_t(slot)].font;
            if (!f.isValid()) {
                // A letter of a font of coloured pictures: drawn as the layout sets any line.
                shapedLine(style, size, align, left, top, width, text, asFitted);
                return;
            }
            // A letter no font has is the box, with a code of its own that stands for the letter.
            if (g)
                f.use(g, c);
            else
                g = f.code(0, QString::fromUcs4(&c, 1));
            thousandths += f.width(g);
            if (segments.empty() || segments.back().slot != slot)
                segments.push_back({slot, int(glyphs.size()), int(glyphs.size())});
            glyphs.push_back(g);
            segments.back().to = int(glyphs.size());
        }
        if (glyphs.empty())
            return;
        if (!asFitted && !fits(style, size, align, left, top, width, text))
            return;
        beginText();
        bool placed = false;
        for (const Segment& s : segments) {
            useFont(s.slot, size);
            char* p = content.room(std::size_t(48 + 4 * (s.to - s.from)));
            if (!placed)
                p = place(p, aligned(align, left, width, double(thousandths) * size / 1000.0), top + style.ascent);
            placed = true;
            *p++ = '(';
            for (int k = s.from; k < s.to; ++k)
                p = writeGlyph(p, glyphs[std::size_t(k)]);
            p = std::copy_n(")Tj\n", 4, p);
            content.used(p);
        }
    }

    void lineWidth(double w)
    {
        if (w == currentLineWidth)
            return;
        content.number(w);
        content.add(" w\n");
        currentLineWidth = w;
    }

    void rect(const QRectF& r, const char* op)
    {
        content.number(r.left());
        content.add(' ');
        content.number(pageHeight - r.bottom());
        content.add(' ');
        content.number(r.width());
        content.add(' ');
        content.number(r.height());
        content.add(" re ");
        content.add(op);
        content.add('\n');
    }

    void text(const Page& page, const TextItem& t)
    {
        ItemStyle& item = styleOf(page, t);
        const Style& style = styles[std::size_t(item.style)];
        if (t.more.isEmpty()) {
            line(style, t.font().size, t.align(), t.rect.left(), t.rect.top(), t.rect.width(), firstLine(item, t));
            return;
        }
        for (int i = 0; i < t.lineCount(); ++i)
            line(style, t.font().size, t.align(), t.rect.left(), t.rect.top() + i * t.lineHeight(), t.rect.width(), t.line(i));
    }

    void rule(const LineItem& l)
    {
        endText();
        lineWidth(l.width);
        content.number(l.from.x());
        content.add(' ');
        content.number(pageHeight - l.from.y());
        content.add(" m ");
        content.number(l.to.x());
        content.add(' ');
        content.number(pageHeight - l.to.y());
        content.add(" l S\n");
    }

    void box(const BoxItem& b)
    {
        endText();
        lineWidth(b.width);
        rect(b.rect, "S");
    }

    void barcode(const BarcodeItem& b)
    {
        endText();
        const double textHeight = b.text.isEmpty() ? 0 : styles[std::size_t(styleFor(b.font))].lineHeight;
        const QRectF bars(b.rect.left(), b.rect.top(), b.rect.width(), std::max(1.0, b.rect.height() - textHeight));
        for (const auto& [from, to] : b.bars)
            rect(QRectF(bars.left() + from * bars.width(), bars.top(), (to - from) * bars.width(), bars.height()), "f");
        if (!b.text.isEmpty())
            line(styles[std::size_t(styleFor(b.font))], b.font.size, Align::Center, b.rect.left(), bars.bottom(), b.rect.width(), b.text);
    }

    static std::string imageDictionary(QSize size, const char* colourSpace)
    {
        std::string dictionary = "/Type /XObject /Subtype /Image /Width ";
        appendInt(dictionary, size.width());
        dictionary += " /Height ";
        appendInt(dictionary, size.height());
        dictionary += " /ColorSpace ";
        dictionary += colourSpace;
        dictionary += " /BitsPerComponent 8";
        return dictionary;
    }

    // A picture's object, made once for its pixels. A layout's picture is
    // printed on white paper; a glyph's keeps its transparency (a soft
    // mask), so that it covers nothing beside it.
    int imageObject(const QImage& picture, bool transparent = false)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        const QByteArray key = QByteArray(transparent ? "mask:" : "") + QByteArray::number(image.width()) + 'x'
            + QByteArray::number(image.height()) + ':' + QByteArray::number(qHashBits(image.constBits(), std::size_t(image.sizeInBytes())));
        if (const auto it = images.constFind(key); it != images.constEnd())
            return *it;
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.drawImage(0, 0, transparent ? image.convertToFormat(QImage::Format_RGB32) : image);
        }
        std::string pixels;
        pixels.reserve(std::size_t(flat.width()) * std::size_t(flat.height()) * 3);
        for (int y = 0; y < flat.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(flat.constScanLine(y)), std::size_t(flat.width()) * 3);
        const int n = reserve();
        std::string dictionary = imageDictionary(flat.size(), "/DeviceRGB");
        if (transparent) {
            std::string alpha;
            alpha.reserve(std::size_t(image.width()) * std::size_t(image.height()));
            for (int y = 0; y < image.height(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    alpha += char(qAlpha(row[x]));
            }
            const int mask = reserve();
            out.stream(mask, imageDictionary(image.size(), "/DeviceGray"), std::move(alpha), true);
            dictionary += " /SMask ";
            appendInt(dictionary, mask);
            dictionary += " 0 R";
        }
        out.stream(n, std::move(dictionary), std::move(pixels), true);
        images.insert(key, n);
        xObjects.push_back(n);
        return n;
    }

    void picture(const ImageItem& i)
    {
        const int n = imageObject(i.image);
        QSizeF s = i.image.size();
        s.scale(i.rect.size(), Qt::KeepAspectRatio);
        drawObject(n, s.width(), s.height(), i.rect.left(), i.rect.top() + s.height());
    }

    void page(const Page& page)
    {
        pageHeight = page.size.height();
        inText = false;
        unseen = false;
        currentStretch = 100;
        currentSlot = -1;
        currentSize = -1;
        currentLineWidth = -1;
        content.add("2 J 2 j 0 g 0 G\n");
        for (const PageItem& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item))
                text(page, *t);
            else if (const auto* l = std::get_if<LineItem>(&item))
                rule(*l);
            else if (const auto* b = std::get_if<BoxItem>(&item))
                box(*b);
            else if (const auto* bc = std::get_if<BarcodeItem>(&item))
                barcode(*bc);
            else if (const auto* im = std::get_if<ImageItem>(&item))
                picture(*im);
        }
        endText();

        const int contents = reserve();
        out.stream(contents, {}, content.take(), true);
        const int n = reserve();
        std::string body = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        appendNumber(body, page.size.width());
        body += ' ';
        appendNumber(body, page.size.height());
        body += "] /Contents ";
        appendInt(body, contents);
        body += " 0 R >>";
        out.object(n, std::move(body));
        pages.push_back(n);
    }

    std::string fonts()
    {
        std::string resources = "/Font <<";
        for (int i = 0; i < int(slots.size()); ++i) {
            const FontSlot& s = slots[std::size_t(i)];
            const PdfFont& f = *s.font;
            if (!f.used()) {
                // A style whose texts were all empty: no page names its font.
                out.object(s.type0, "null");
                continue;
            }
            // A tag of six capitals marks a font reduced to some of its glyphs.
            QByteArray tag(6, 'A');
            for (int k = 5, v = i; k >= 0; --k, v /= 26)
                tag[k] = char('A' + v % 26);
            const QByteArray name = tag + '+' + f.postScriptName();
            const std::optional<PdfFont::Subset> subset = f.subset();
            if (!subset)
                throw FontNotEmbeddable();
            const int file = reserve(), descriptor = reserve(), cid = reserve(), unicode = reserve();
            // PostScript outlines are named by their glyphs' numbers; TrueType ones through the map of codes to glyphs.
            const int glyphs = f.isCff() ? 0 : reserve();
            if (f.isCff()) {
                out.stream(file, "/Subtype /CIDFontType0C", str(subset->program), true);
            } else {
                out.stream(file, str("/Length1 " + QByteArray::number(subset->program.size())), str(subset->program), true);
                out.stream(glyphs, {}, str(subset->cidToGid), true);
            }
            const auto bbox = f.boundingBox();
            out.object(descriptor, str("<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray(f.isItalic() ? "96" : "32")
                                       + " /FontBBox [" + QByteArray::number(bbox[0]) + ' ' + QByteArray::number(bbox[1]) + ' '
                                       + QByteArray::number(bbox[2]) + ' ' + QByteArray::number(bbox[3]) + "] /ItalicAngle "
                                       + QByteArray::number(f.italicAngle(), 'f', 2) + " /Ascent " + QByteArray::number(f.ascent())
                                       + " /Descent " + QByteArray::number(f.descent()) + " /CapHeight "
                                       + QByteArray::number(f.capHeight()) + " /StemV 80 /FontFile" + QByteArray(f.isCff() ? "3 " : "2 ")
                                       + QByteArray::number(file) + " 0 R >>"));
            out.object(cid, str("<< /Type /Font /Subtype /CIDFontType" + QByteArray(f.isCff() ? "0" : "2") + " /BaseFont /" + name
                                + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                                + QByteArray::number(descriptor) + " 0 R"
                                + (f.isCff() ? QByteArray() : " /CIDToGIDMap " + QByteArray::number(glyphs) + " 0 R") + " /DW 0 /W "
                                + f.widthArray() + " >>"));
            out.stream(unicode, {}, str(f.toUnicode()), true);
            out.object(s.type0, str("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
                                    + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>"));
            resources += " /F" + std::to_string(i + 1) + ' ' + std::to_string(s.type0) + " 0 R";
        }
        resources += " >>";
        return resources;
    }

    void finish()
    {
        std::string resources = "<< /ProcSet [/PDF /Text /ImageC] ";
        resources += fonts();
        if (!xObjects.empty()) {
            resources += " /XObject <<";
            for (const int n : xObjects)
                resources += " /Im" + std::to_string(n) + ' ' + std::to_string(n) + " 0 R";
            resources += " >>";
        }
        resources += " >>";

        std::string tree = "<< /Type /Pages /Count ";
        appendInt(tree, qsizetype(pages.size()));
        tree += " /Resources " + resources + " /Kids [";
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i % 16 == 0)
                tree += '\n';
            appendInt(tree, pages[i]);
            tree += " 0 R ";
        }
        tree += "] >>";
        out.object(2, std::move(tree));
        out.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        out.object(3, str("<< /Title " + textString(title) + " /Creator (Selvage) /Producer (Selvage) >>"));
        out.finish(1, 3);
    }
};

PdfWriter::PdfWriter(const QString& path, const QString& title) : d(std::make_unique<Impl>(path))
{
    d->title = title;
    // A binary file, as its second line says to programs that look.
    d->out.raw("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::addPage(Page page)
{
    d->push(std::move(page));
}

std::vector<PageItem> PdfWriter::spareItems()
{
    std::lock_guard lock(d->spareMutex);
    if (d->spare.empty())
        return {};
    std::vector<PageItem> items = std::move(d->spare.back());
    d->spare.pop_back();
    return items;
}

void PdfWriter::finish()
{
    d->stopPages(true);
    d->rethrow();
}

} // namespace report
