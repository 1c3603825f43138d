#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace report {

// One font program as our PDF files embed it (PdfWriter.h): the glyph of
// each character, the glyphs' widths in thousandths of the em, which glyphs
// a file used and the text each stands for, and at the end the program
// reduced to those glyphs, which is what the file carries. A file's text
// names each glyph by a code (its CID): the glyph's number in the whole font
// where the glyph stands for its own character, and a code of its own beyond
// the font's glyphs where it stands for other text (a letter's joined form,
// a ligature, a letter no font has, drawn as the box) or is as wide as a
// part of a glyph. The reduced program numbers its few glyphs anew, and the
// file maps the codes to them (Subset::cidToGid). A font of PostScript
// outlines (CFF) is named by CIDs, which its program maps to its glyphs
// itself: its codes are its glyphs' numbers (the Noto fonts for Chinese,
// Japanese and Korean key each glyph by its own number), and it has no codes
// of its own.
//
// The program is read from its file, found through fontconfig, as the file
// is finished, and only the glyphs used: a font for Chinese holds 65,535
// glyphs in some 16 MB. Only the few tables that size and place the glyphs
// are read when the font is first met.
class PdfFont {
public:
    // isValid() is false when the font has neither TrueType nor PostScript
    // outlines, or draws its glyphs as coloured pictures (an emoji font):
    // the file cannot carry it, and draws its glyphs as pictures.
    explicit PdfFont(const QRawFont& raw);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    bool isValid() const { return m_tables->valid; }
    const QRawFont& raw() const { return m_raw; }

    // The glyph of a character of the Basic Multilingual Plane (not a
    // surrogate); 0 when the font has none. Each is asked of the font once.
    quint32 glyph(char16_t c)
    {
        auto& block = m_glyphs[c >> 8];
        if (!block)
            block = makeBlock();
        quint32& g = (*block)[c & 0xff];
        if (g == Unknown)
            g = lookUp(char32_t(c));
        return g;
    }
    // The glyph of any code point; 0 when the font has none.
    quint32 glyphOf(char32_t c);

    // A character of Latin-1 (below 256): its glyph (0: the font has none)
    // and width, looked up once, the glyph marked used at once.
    struct Latin {
        quint16 glyph;
        quint16 width;
    };
    const Latin& latin(char16_t c)
    {
        Latin& e = m_latin[c];
        if (e.glyph == LatinUnknown) {
            const quint32 g = glyph(c);
            e = {quint16(g), quint16(width(g))};
            if (g)
                use(g, c);
        }
        return e;
    }

    // A code's width in thousandths of the em (what the file's width array says).
    int width(quint32 code) const
    {
        if (code >= quint32(m_tables->glyphCount))
            return m_codes[code - quint32(m_tables->glyphCount)].width;
        return glyphWidth(code);
    }
    int glyphWidth(quint32 glyph) const
    {
        const std::vector<int>& w = m_tables->widths;
        return w.empty() ? 0 : w[std::min<std::size_t>(glyph, w.size() - 1)];
    }
    // The code of a glyph that stands for `text`, marked used; `width`
    // (thousandths of the em) where the code is as wide as a part of the
    // glyph, not the glyph's own width.
    quint32 code(quint32 glyph, const QString& text, int width = -1);
    // Whether the font's outlines are PostScript ones (CFF).
    bool isCff() const { return m_tables->cff; }
    // Marks a glyph as used, standing for the character `c` (the first one wins).
    void use(quint32 glyph, char32_t c)
    {
        if (glyph < m_text.size() && m_text[glyph] == 0)
            m_text[glyph] = c ? c : 0xFFFD;
    }

    // The font program of the used glyphs (with .notdef and the glyphs
    // they are made of), without hinting, and for every CID up to the
    // highest used its glyph there, two bytes each, big-endian (the
    // CIDToGIDMap stream). None when the program cannot be reduced.
    struct Subset {
        QByteArray program;
        QByteArray cidToGid;
    };
    std::optional<Subset> subset() const;

    // Whether the file used any glyph of the font.
    bool used() const
    {
        return !m_codes.empty() || std::any_of(m_text.begin(), m_text.end(), [](char32_t c) { return c != 0; });
    }

    // What the file's font objects hold.
    QByteArray postScriptName() const;
    QByteArray widthArray() const;  // the /W array of the used glyphs
    QByteArray toUnicode() const;   // the ToUnicode character map
    // In thousandths of the em.
    int ascent() const { return m_tables->ascent; }
    int descent() const { return m_tables->descent; }
    int capHeight() const { return m_tables->capHeight; }
    std::array<int, 4> boundingBox() const { return m_tables->bbox; }
    double italicAngle() const { return m_tables->italicAngle; }
    bool isItalic() const { return m_tables->italicAngle != 0; }

private:
    static constexpr quint32 Unknown = 0xFFFFFFFFu;
    static constexpr quint16 LatinUnknown = 0xFFFF; // no glyph has this number (at most 65535 glyphs)
    using Block = std::array<quint32, 256>;
    static std::unique_ptr<Block> makeBlock();
    quint32 lookUp(char32_t c) const;
    quint32 glyphOfCode(quint32 code) const
    {
        return code < quint32(m_tables->glyphCount) ? code : m_codes[code - quint32(m_tables->glyphCount)].glyph;
    }

    // What is read of a font program: never changed once read, and shared by
    // every file that embeds the font, so a file after the first reads none
    // of it again.
    struct Tables {
        bool valid = false;
        bool cff = false;
        int unitsPerEm = 1000;
        int glyphCount = 0;
        QByteArray file;         // the font program's file (its face `face` there), read as it is reduced
        int face = 0;
        QByteArray outlines;     // without a file: the tables of the outlines and metrics, as one font program
        std::vector<int> widths; // by glyph, in thousandths
        int ascent = 0, descent = 0, capHeight = 0;
        std::array<int, 4> bbox{};
        double italicAngle = 0;
    };
    static std::shared_ptr<const Tables> tablesOf(const QRawFont& raw);
    static Tables readTables(const QRawFont& raw, const QByteArray& head);

    QRawFont m_raw;
    std::shared_ptr<const Tables> m_tables;
    std::vector<char32_t> m_text;  // by glyph: the character it stood for, 0 unused
    // The codes beyond the glyphs, in order from the font's glyph count on.
    struct OwnCode {
        quint32 glyph;
        QString text;
        int width;
        bool operator==(const OwnCode&) const = default;
        friend std::size_t qHash(const OwnCode& c, std::size_t seed = 0) { return qHashMulti(seed, c.glyph, c.text, c.width); }
    };
    std::vector<OwnCode> m_codes;
    QHash<OwnCode, quint32> m_codeOf;
    std::array<std::unique_ptr<Block>, 256> m_glyphs;
    std::unordered_map<char32_t, quint32> m_astral;
    std::array<Latin, 256> m_latin;
};

} // namespace report
