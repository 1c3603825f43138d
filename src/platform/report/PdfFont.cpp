#include "platform/report/PdfFont.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <mutex>

namespace report {

namespace {

quint16 u16(const QByteArray& t, qsizetype at)
{
    return at + 2 <= t.size() ? qFromBigEndian<quint16>(t.constData() + at) : 0;
}
qint16 s16(const QByteArray& t, qsizetype at)
{
    return qint16(u16(t, at));
}
quint32 u32(const QByteArray& t, qsizetype at)
{
    return at + 4 <= t.size() ? qFromBigEndian<quint32>(t.constData() + at) : 0;
}
void put16(QByteArray& t, qsizetype at, quint16 v)
{
    qToBigEndian(v, t.data() + at);
}
void append16(QByteArray& t, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    t.append(b, 2);
}
void append32(QByteArray& t, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    t.append(b, 4);
}

quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += u32(data, i);
    if (whole < data.size()) {
        char tail[4] = {0, 0, 0, 0};
        std::copy(data.constData() + whole, data.constData() + data.size(), tail);
        sum += qFromBigEndian<quint32>(tail);
    }
    return sum;
}

// A font program of these tables, in the order of their tags.
struct FontTable {
    const char* tag;
    QByteArray data;
};
QByteArray fontProgram(const std::vector<FontTable>& tables, quint32 version = 0x00010000)
{
    const int n = int(tables.size());
    int power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, version);
    append16(out, quint16(n));
    append16(out, quint16(power * 16));
    append16(out, quint16(log2));
    append16(out, quint16(n * 16 - power * 16));
    quint32 at = quint32(12 + 16 * n);
    for (const FontTable& t : tables) {
        out.append(t.tag, 4);
        append32(out, checksum(t.data));
        append32(out, at);
        append32(out, quint32(t.data.size()));
        at += quint32((t.data.size() + 3) / 4 * 4);
    }
    for (const FontTable& t : tables) {
        out += t.data;
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

// HarfBuzz's objects, each let go by its own function.
template <typename T, void (*Free)(T*)>
struct HbFree {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Hb = std::unique_ptr<T, HbFree<T, Free>>;

QByteArray hex4(quint32 v)
{
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

using Blob = Hb<hb_blob_t, hb_blob_destroy>;
using Face = Hb<hb_face_t, hb_face_destroy>;

// A table of a face, as HarfBuzz has it (of a file: where the file is mapped).
QByteArrayView tableOf(hb_face_t* face, hb_tag_t tag, Blob& holder)
{
    holder.reset(hb_face_reference_table(face, tag));
    unsigned length = 0;
    const char* data = hb_blob_get_data(holder.get(), &length);
    return QByteArrayView(data, qsizetype(data ? length : 0));
}

bool hasTable(hb_face_t* face, hb_tag_t tag)
{
    Blob holder;
    return !tableOf(face, tag, holder).isEmpty();
}

// A face as the subsetter reads it: without its character map. The
// subsetter maps every character of the map to find those of the glyphs
// kept, for a map the file does not carry (it names glyphs by number): some
// 10 ms for each font of Chinese, Japanese or Korean a file embeds.
hb_blob_t* withoutCharacterMap(hb_face_t*, hb_tag_t tag, void* face)
{
    return tag == HB_TAG('c', 'm', 'a', 'p') ? hb_blob_get_empty() : hb_face_reference_table(static_cast<hb_face_t*>(face), tag);
}

// The file that holds the font program `raw` draws with, and its face
// there: among the files fontconfig lists for its family, the face whose
// head table (the file's checksum and dates) is the font's. Empty when none
// is (a font Qt was given from memory).
std::pair<QByteArray, int> fontFile(const QRawFont& raw, const QByteArray& head)
{
    // Qt asks fontconfig on another thread too: its calls lock themselves.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = raw.familyName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::pair<QByteArray, int> found;
    for (int i = 0; fonts && i < fonts->nfont && found.first.isEmpty(); ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        const Blob blob(hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file)));
        if (!blob)
            continue;
        const Face face(hb_face_create(blob.get(), unsigned(index)));
        Blob table;
        if (tableOf(face.get(), HB_TAG('h', 'e', 'a', 'd'), table) == QByteArrayView(head))
            found = {QByteArray(reinterpret_cast<const char*>(file)), index};
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return found;
}

// Whether each glyph of a CFF table keyed by CIDs is keyed by its own
// number (as in the Noto fonts for Chinese, Japanese and Korean), as far as
// `glyphs` (in ascending order) go: a program reduced to them names them by
// their CIDs, which are then the numbers a file's text already names them
// by. False for a table keyed by names, or one this cannot read.
bool cidsAreGlyphNumbers(QByteArrayView cff, const std::vector<quint32>& glyphs)
{
    const auto byte = [&](qsizetype at) { return at < cff.size() ? quint8(cff[at]) : 0; };
    const auto card16 = [&](qsizetype at) { return quint32(byte(at) << 8 | byte(at + 1)); };
    const auto offset = [&](qsizetype at, int size) {
        quint32 v = 0;
        for (int i = 0; i < size; ++i)
            v = v << 8 | byte(at + i);
        return v;
    };
    // An INDEX at `at`: where its first item's data begins and ends, and where the INDEX ends.
    struct Index {
        qsizetype first = 0, firstEnd = 0, end = 0;
    };
    const auto index = [&](qsizetype at) {
        const quint32 count = card16(at);
        if (count == 0)
            return Index{at + 2, at + 2, at + 2};
        const int size = byte(at + 2);
        const qsizetype base = at + 3 + qsizetype(count + 1) * size - 1;
        return Index{base + offset(at + 3, size), base + offset(at + 3 + size, size), base + offset(at + 3 + qsizetype(count) * size, size)};
    };
    if (cff.size() < 4)
        return false;
    const Index names = index(byte(2));
    const Index top = index(names.end);
    // The Top DICT: its charset's offset (operator 15) and whether it has a ROS (12 30), which keys it by CIDs.
    bool keyedByCids = false;
    qint64 charset = -1, operand = 0;
    for (qsizetype at = top.first; at < top.firstEnd && at < cff.size();) {
        const int b = byte(at);
        if (b == 12) {
            keyedByCids = keyedByCids || byte(at + 1) == 30;
            at += 2;
        } else if (b <= 21) {
            if (b == 15)
                charset = operand;
            ++at;
        } else if (b == 28) {
            operand = qint16(card16(at + 1));
            at += 3;
        } else if (b == 29) {
            operand = qint32(offset(at + 1, 4));
            at += 5;
        } else if (b == 30) { // a real number: nibbles up to 0xf
            for (++at; at < top.firstEnd && (byte(at) & 0x0f) != 0x0f && (byte(at) >> 4) != 0x0f; ++at) {
            }
            ++at;
        } else if (b >= 32 && b <= 246) {
            operand = b - 139;
            ++at;
        } else if (b >= 247 && b <= 250) {
            operand = (b - 247) * 256 + byte(at + 1) + 108;
            at += 2;
        } else if (b >= 251 && b <= 254) {
            operand = -(b - 251) * 256 - byte(at + 1) - 108;
            at += 2;
        } else {
            ++at;
        }
    }
    if (!keyedByCids || charset <= 2 || charset >= cff.size())
        return false;
    // The charset names the CID of each glyph from 1 on: format 0 one by one, formats 1 and 2 in ranges.
    const int format = byte(charset);
    qsizetype at = charset + 1;
    quint32 glyph = 1;
    auto wanted = std::lower_bound(glyphs.begin(), glyphs.end(), 1u);
    while (wanted != glyphs.end() && at < cff.size()) {
        quint32 first = card16(at), count = 1;
        if (format == 0) {
            at += 2;
        } else if (format == 1 || format == 2) {
            count = (format == 1 ? byte(at + 2) : card16(at + 2)) + 1;
            at += format == 1 ? 3 : 4;
        } else {
            return false;
        }
        // Glyphs glyph … glyph + count - 1 have CIDs first … first + count - 1.
        for (; wanted != glyphs.end() && *wanted < glyph + count; ++wanted)
            if (first + (*wanted - glyph) != *wanted)
                return false;
        glyph += count;
    }
    return wanted == glyphs.end();
}

} // namespace

PdfFont::PdfFont(const QRawFont& raw) : m_raw(raw), m_tables(tablesOf(raw))
{
    m_latin.fill({LatinUnknown, 0});
    m_text.assign(std::size_t(m_tables->glyphCount), 0);
}

PdfFont::~PdfFont() = default;

std::shared_ptr<const PdfFont::Tables> PdfFont::tablesOf(const QRawFont& raw)
{
    // The head table holds the font file's checksum and dates: with the
    // names it tells one font program from another.
    const QByteArray head = raw.fontTable("head");
    const QString key = raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::fromLatin1(head.toHex());
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Tables>> read;
    {
        const std::lock_guard lock(mutex);
        if (const auto known = read.constFind(key); known != read.constEnd())
            return *known;
    }
    auto tables = std::make_shared<const Tables>(readTables(raw, head));
    const std::lock_guard lock(mutex);
    return *read.insert(key, std::move(tables)); // two threads reading one font at once keep the later
}

PdfFont::Tables PdfFont::readTables(const QRawFont& raw, const QByteArray& head)
{
    Tables t;
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    const QByteArray maxp = raw.fontTable("maxp");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.isEmpty())
        return t;
    // Which outlines the font has, asked of its file where the tables need
    // not be read for it; else of the tables themselves, copied.
    std::tie(t.file, t.face) = fontFile(raw, head);
    bool glyf = false, colour = false;
    if (!t.file.isEmpty()) {
        const Blob blob(hb_blob_create_from_file_or_fail(t.file.constData()));
        const Face face(hb_face_create(blob.get(), unsigned(t.face)));
        glyf = hasTable(face.get(), HB_TAG('g', 'l', 'y', 'f')) && hasTable(face.get(), HB_TAG('l', 'o', 'c', 'a'));
        t.cff = !glyf && hasTable(face.get(), HB_TAG('C', 'F', 'F', ' '));
        for (const hb_tag_t tag : {HB_TAG('C', 'B', 'D', 'T'), HB_TAG('s', 'b', 'i', 'x'), HB_TAG('C', 'O', 'L', 'R'), HB_TAG('S', 'V', 'G', ' ')})
            colour = colour || hasTable(face.get(), tag);
    } else {
        // The small table that locates a coloured bitmap first: a colour font's pictures fill megabytes.
        colour = !raw.fontTable("CBLC").isEmpty() || !raw.fontTable("COLR").isEmpty() || !raw.fontTable("sbix").isEmpty()
            || !raw.fontTable("SVG ").isEmpty();
        if (!colour) {
            const QByteArray loca = raw.fontTable("loca"), glyfTable = raw.fontTable("glyf");
            glyf = !loca.isEmpty() && !glyfTable.isEmpty();
            const QByteArray cff = glyf ? QByteArray() : raw.fontTable("CFF ");
            t.cff = !cff.isEmpty();
            // What a PDF file's font needs of the program, with its hinting
            // left out: a file names its glyphs by number, not through a
            // character map, and a page is drawn at the size it is printed
            // or zoomed to.
            if (t.cff)
                t.outlines = fontProgram({{"CFF ", cff}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}}, 0x4F54544F); // 'OTTO'
            else if (glyf)
                t.outlines = fontProgram({{"glyf", glyfTable}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}});
        }
    }
    if (colour || (!glyf && !t.cff))
        return t;
    t.unitsPerEm = std::max<int>(16, u16(head, 18));
    t.glyphCount = u16(maxp, 4);
    if (t.glyphCount == 0)
        return t;

    auto thousandths = [&](int units) { return int(std::lround(units * 1000.0 / t.unitsPerEm)); };
    const int metrics = std::max<int>(1, u16(hhea, 34));
    t.widths.resize(std::size_t(t.glyphCount));
    for (int g = 0; g < t.glyphCount; ++g)
        t.widths[std::size_t(g)] = thousandths(u16(hmtx, 4 * std::min(g, metrics - 1)));

    t.bbox = {thousandths(s16(head, 36)), thousandths(s16(head, 38)), thousandths(s16(head, 40)), thousandths(s16(head, 42))};
    t.ascent = thousandths(s16(hhea, 4));
    t.descent = thousandths(s16(hhea, 6));
    const QByteArray os2 = raw.fontTable("OS/2");
    t.capHeight = os2.size() >= 90 && u16(os2, 0) >= 2 ? thousandths(s16(os2, 88)) : t.ascent;
    const QByteArray post = raw.fontTable("post");
    if (post.size() >= 8)
        t.italicAngle = double(qint32(u32(post, 4))) / 65536.0;
    t.valid = true;
    return t;
}

std::unique_ptr<PdfFont::Block> PdfFont::makeBlock()
{
    auto b = std::make_unique<Block>();
    b->fill(Unknown);
    return b;
}

quint32 PdfFont::lookUp(char32_t c) const
{
    const QString s = QString::fromUcs4(&c, 1);
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    if (!m_raw.glyphIndexesForChars(s.constData(), int(s.size()), glyphs, &count) || count < 1)
        return 0;
    return glyphs[0] < quint32(m_tables->glyphCount) ? glyphs[0] : 0;
}

quint32 PdfFont::glyphOf(char32_t c)
{
    if (c < 0x10000 && !QChar::isSurrogate(c))
        return glyph(char16_t(c));
    auto it = m_astral.find(c);
    if (it == m_astral.end())
        it = m_astral.emplace(c, lookUp(c)).first;
    return it->second;
}

quint32 PdfFont::code(quint32 glyph, const QString& text, int width)
{
    // A glyph that stands for its own character is named by its number, as
    // the lines of simple scripts name it.
    const QList<uint> chars = text.toUcs4();
    if (width < 0)
        width = glyphWidth(glyph);
    if (glyph != 0 && chars.size() == 1 && width == glyphWidth(glyph) && glyphOf(chars.front()) == glyph) {
        use(glyph, chars.front());
        if (m_text[glyph] == chars.front())
            return glyph;
    }
    const OwnCode key{glyph, text, width};
    if (const auto known = m_codeOf.constFind(key); known != m_codeOf.constEnd())
        return *known;
    const quint32 next = quint32(m_tables->glyphCount) + quint32(m_codes.size());
    if (m_tables->cff || next > 0xFFFF) {
        // No code of its own to give: the glyph's number, standing for the text it first stood for.
        if (glyph < m_text.size() && m_text[glyph] == 0)
            m_text[glyph] = chars.isEmpty() ? 0xFFFD : chars.front();
        return glyph;
    }
    m_codes.push_back(key);
    m_codeOf.insert(key, next);
    return next;
}

QByteArray PdfFont::postScriptName() const
{
    QString name;
    const QByteArray table = m_raw.fontTable("name");
    const int count = u16(table, 2);
    const int strings = u16(table, 4);
    for (int i = 0; i < count && name.isEmpty(); ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        if (u16(table, rec + 6) != 6)
            continue;
        const int platform = u16(table, rec);
        const int length = u16(table, rec + 8);
        const qsizetype at = strings + u16(table, rec + 10);
        if (at + length > table.size())
            continue;
        if (platform == 3 || platform == 0) {
            for (int k = 0; k + 1 < length; k += 2)
                name += QChar(u16(table, at + k));
        } else if (platform == 1) {
            name = QString::fromLatin1(table.constData() + at, length);
        }
    }
    if (name.isEmpty())
        name = m_raw.familyName() + u'-' + m_raw.styleName();
    QByteArray out;
    for (QChar ch : name)
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_')
            out += char(ch.unicode());
    return out.isEmpty() ? QByteArrayLiteral("Font") : out;
}

std::optional<PdfFont::Subset> PdfFont::subset() const
{
    // HarfBuzz's subsetter (Debian's libharfbuzz-subset) reduces every
    // table to the glyphs kept, adds the glyphs composite ones are made of,
    // and says where each glyph went. Of a file it reads only what those
    // glyphs need, where the file is mapped.
    const Tables& t = *m_tables;
    const Blob blob(t.file.isEmpty() ? hb_blob_create(t.outlines.constData(), unsigned(t.outlines.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr)
                                     : hb_blob_create_from_file_or_fail(t.file.constData()));
    if (!blob)
        return std::nullopt;
    const Face face(hb_face_create(blob.get(), t.file.isEmpty() ? 0 : unsigned(t.face)));
    const Hb<hb_subset_input_t, hb_subset_input_destroy> input(hb_subset_input_create_or_fail());
    if (!input)
        return std::nullopt;
    // What a PDF file's font needs of the program, with its hinting left
    // out: a file names its glyphs by number, not through a character map
    // or the layout's tables, and a page is drawn at the size it is printed
    // or zoomed to.
    const std::array<hb_tag_t, 7> kept{HB_TAG('g', 'l', 'y', 'f'), HB_TAG('l', 'o', 'c', 'a'), HB_TAG('C', 'F', 'F', ' '), HB_TAG('h', 'e', 'a', 'd'),
                                       HB_TAG('h', 'h', 'e', 'a'), HB_TAG('h', 'm', 't', 'x'), HB_TAG('m', 'a', 'x', 'p')};
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    std::array<hb_tag_t, 64> tags;
    for (unsigned from = 0, count = unsigned(tags.size()); count == tags.size(); from += count) {
        count = unsigned(tags.size());
        hb_face_get_table_tags(face.get(), from, &count, tags.data());
        for (unsigned i = 0; i < count; ++i)
            if (std::find(kept.begin(), kept.end(), tags[i]) == kept.end())
                hb_set_add(dropped, tags[i]);
    }
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    hb_set_add(glyphs, 0);
    std::vector<quint32> used;
    int highest = 0;
    for (int g = 0; g < t.glyphCount; ++g)
        if (m_text[std::size_t(g)]) {
            hb_set_add(glyphs, hb_codepoint_t(g));
            used.push_back(quint32(g));
            highest = g;
        }
    for (const OwnCode& c : m_codes)
        hb_set_add(glyphs, c.glyph);
    if (!m_codes.empty())
        highest = t.glyphCount + int(m_codes.size()) - 1;
    Blob cffTable;
    // .notdef keeps its outline: a character no font has shows as the painter shows it.
    // PostScript outlines keyed by CIDs that are their glyphs' numbers are
    // named by those CIDs in the reduced program too; others keep their
    // glyphs' numbers, which is what a file names them by.
    const bool keepNumbers = t.cff && !cidsAreGlyphNumbers(tableOf(face.get(), HB_TAG('C', 'F', 'F', ' '), cffTable), used);
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE | (keepNumbers ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
    const Face read(hb_face_create_for_tables(withoutCharacterMap, hb_face_reference(face.get()),
                                              [](void* f) { hb_face_destroy(static_cast<hb_face_t*>(f)); }));
    const Hb<hb_subset_plan_t, hb_subset_plan_destroy> plan(hb_subset_plan_create_or_fail(read.get(), input.get()));
    if (!plan)
        return std::nullopt;
    const Face reduced(hb_subset_plan_execute_or_fail(plan.get()));
    if (!reduced)
        return std::nullopt;

    Subset out;
    if (t.cff) {
        // What the file carries of PostScript outlines is the bare CFF table.
        Blob table;
        out.program = tableOf(reduced.get(), HB_TAG('C', 'F', 'F', ' '), table).toByteArray();
        if (out.program.isEmpty())
            return std::nullopt;
        return out;
    }
    const Blob program(hb_face_reference_blob(reduced.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(program.get(), &length);
    if (!data || length == 0)
        return std::nullopt;
    out.program = QByteArray(data, qsizetype(length));
    out.cidToGid = QByteArray(2 * (qsizetype(highest) + 1), '\0');
    const hb_map_t* moved = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    for (int code = 0; code <= highest; ++code) {
        const hb_codepoint_t to = hb_map_get(moved, hb_codepoint_t(glyphOfCode(quint32(code))));
        if (to != HB_MAP_VALUE_INVALID)
            put16(out.cidToGid, 2 * qsizetype(code), quint16(to));
    }
    return out;
}

QByteArray PdfFont::widthArray() const
{
    QByteArray out("[");
    int runStart = -1;
    for (int g = 0; g <= m_tables->glyphCount; ++g) {
        const bool used = g < m_tables->glyphCount && m_text[std::size_t(g)] != 0;
        if (used && runStart < 0) {
            runStart = g;
            out += QByteArray::number(g) + " [";
        }
        if (used) {
            out += QByteArray::number(m_tables->widths[std::size_t(g)]);
            out += ' ';
        } else if (runStart >= 0) {
            out.chop(1);
            out += "] ";
            runStart = -1;
        }
    }
    if (!m_codes.empty()) {
        out += QByteArray::number(m_tables->glyphCount) + " [";
        for (const OwnCode& c : m_codes)
            out += QByteArray::number(c.width) + ' ';
        out.chop(1);
        out += "] ";
    }
    out += ']';
    return out;
}

QByteArray PdfFont::toUnicode() const
{
    QByteArray entries;
    int inBlock = 0, blocks = 0;
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto flush = [&] {
        if (inBlock == 0)
            return;
        out += QByteArray::number(inBlock) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        inBlock = 0;
        ++blocks;
    };
    auto entry = [&](quint32 code, const QString& text) {
        entries += '<' + hex4(code) + "> <";
        for (const QChar ch : text)
            entries += hex4(ch.unicode());
        entries += ">\n";
        if (++inBlock == 100)
            flush();
    };
    for (int g = 0; g < m_tables->glyphCount; ++g)
        if (const char32_t c = m_text[std::size_t(g)])
            entry(quint32(g), QString::fromUcs4(&c, 1));
    for (std::size_t k = 0; k < m_codes.size(); ++k)
        if (!m_codes[k].text.isEmpty())
            entry(quint32(m_tables->glyphCount) + quint32(k), m_codes[k].text);
    flush();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace report
