#include "platform/report/PdfWriter.h"

#include "platform/report/FieldFormat.h"
#include "platform/report/PdfFont.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <libdeflate.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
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

    Output out;
    QString title;
    int objects = 3; // 1 catalog, 2 page tree, 3 information
    std::vector<int> pages;
    std::deque<FontSlot> slots;
    std::deque<Style> styles; // a deque: a style stays where it is while others are added
    int lastStyle = -1;
    std::unordered_map<quint64, std::pair<int, quint32>> fallbacks;
    QHash<QByteArray, int> images; // by the picture's pixels: its object
    Bytes content;
    double pageHeight = 0;
    bool inText = false;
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

    int slotFor(const QRawFont& raw)
    {
        const QString key = raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) + u'|'
            + QString::number(int(raw.style()));
        for (int i = 0; i < int(slots.size()); ++i)
            if (slots[std::size_t(i)].key == key)
                return i;
        auto font = std::make_unique<PdfFont>(raw);
        if (!font->isValid())
            throw FontNotEmbeddable();
        slots.push_back({std::move(font), key, reserve()});
        return int(slots.size()) - 1;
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
            if (run.glyphIndexes().isEmpty() || run.glyphIndexes().front() == 0)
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

    // A line the text layout sets (TextMetrics::shape): each glyph where the
    // layout puts it, in the order it reads, with the text it stands for; a
    // glyph no font has is the style's own box.
    void shapedLine(const Style& style, double size, Align align, double left, double top, double width, const QString& text,
                    bool asFitted)
    {
        if (!asFitted && !fits(style, size, align, left, top, width, text))
            return;
        ResolvedFont font = style.font;
        font.size = size;
        const TextMetrics::Shaped shaped = TextMetrics::shape(font, text);
        const double x = aligned(align, left, width, shaped.width), baseline = top + style.ascent;
        beginText();
        for (const TextMetrics::ShapedRun& run : shaped.runs) {
            const int runSlot = slotFor(run.font);
            for (qsizetype k = 0; k < run.glyphs.size(); ++k) {
                const int slot = run.glyphs[k] == 0 ? style.slot : runSlot;
                const quint32 code = slots[std::size_t(slot)].font->code(run.glyphs[k], run.texts[k]);
                useFont(slot, size);
                char* p = content.room(64);
                p = place(p, x + run.positions[k].x(), baseline + run.positions[k].y());
                *p++ = '(';
                p = writeGlyph(p, code);
                p = std::copy_n(")Tj\n", 4, p);
                content.used(p);
            }
        }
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

    int imageObject(const QImage& picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        const QByteArray key = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + ':'
            + QByteArray::number(qHashBits(image.constBits(), std::size_t(image.sizeInBytes())));
        if (const auto it = images.constFind(key); it != images.constEnd())
            return *it;
        // Pictures are printed on white paper.
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.drawImage(0, 0, image);
        }
        std::string pixels;
        pixels.reserve(std::size_t(flat.width()) * std::size_t(flat.height()) * 3);
        for (int y = 0; y < flat.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(flat.constScanLine(y)), std::size_t(flat.width()) * 3);
        const int n = reserve();
        std::string dictionary = "/Type /XObject /Subtype /Image /Width ";
        appendInt(dictionary, flat.width());
        dictionary += " /Height ";
        appendInt(dictionary, flat.height());
        dictionary += " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        out.stream(n, std::move(dictionary), std::move(pixels), true);
        images.insert(key, n);
        return n;
    }

    void picture(const ImageItem& i)
    {
        endText();
        const int n = imageObject(i.image);
        QSizeF s = i.image.size();
        s.scale(i.rect.size(), Qt::KeepAspectRatio);
        content.add("q ");
        content.number(s.width());
        content.add(" 0 0 ");
        content.number(s.height());
        content.add(' ');
        content.number(i.rect.left());
        content.add(' ');
        content.number(pageHeight - i.rect.top() - s.height());
        content.add(" cm /Im");
        content.integer(n);
        content.add(" Do Q\n");
    }

    void page(const Page& page)
    {
        pageHeight = page.size.height();
        inText = false;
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
        if (!images.isEmpty()) {
            resources += " /XObject <<";
            for (int n : std::as_const(images))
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
