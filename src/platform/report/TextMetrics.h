#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// Text measured in points, the same on every device and on every thread, so
// a page breaks its lines once and the screen, the PDF and the printer show
// the same lines.
// A line is measured as the painter and the PDF writer set it. A line of
// simple scripts (Latin, Greek, Cyrillic, Chinese…) is the font's glyphs side
// by side, each at its own advance (no kerning, no shaping): most lines, set
// the cheapest way. Any other line is set by the text layout (shaped): its
// right-to-left runs in visual order by the Unicode bidirectional algorithm
// on a left-to-right line, Arabic letters joined, marks on their letters,
// letters the font lacks from the font Qt falls back to, and letters that no
// installed font has in the report's font alone, as its box.
class TextMetrics {
public:
    // A font whose point size is `font.size` when painted on `dpi` device units per inch.
    static QFont qfont(const ResolvedFont& font, double dpi = 72);
    static double lineHeight(const ResolvedFont& font);
    // The distance from a line's top to its baseline.
    static double ascent(const ResolvedFont& font);
    static double width(const ResolvedFont& font, const QString& text);
    // The text's lines: its own line breaks, and with `wrap` also breaks
    // where the Unicode line-breaking rules allow one between words (after
    // a blank, and between the letters of the scripts written without
    // blanks: Chinese, Japanese, Thai) so that no line is wider than
    // `width` but a word that is wider alone, which keeps a line of its own
    // (and is set smaller where it is drawn): a word of the other scripts
    // is never broken, not even at its hyphen.
    static QStringList lines(const ResolvedFont& font, const QString& text, double width, bool wrap);
    // The same as the first line and the lines after it (most texts have one line).
    static void breakLines(const ResolvedFont& font, QString text, double width, bool wrap, QString& first,
                           QStringList& more);

    // A line as it is drawn in a box `width` wide, by the painter (screen,
    // printer) and the PDF writer alike: a line that does not fit is set
    // smaller, down to MinFitSize points, and one still too wide at that
    // size is cut and ends with an ellipsis, so no text is ever drawn over
    // its neighbour. `size` is the point size to draw it at. This is the one
    // place where a line is shortened, measured by the one measure above, on
    // any thread, so that every output shows the same text.
    struct Fitted {
        QString text;
        double size = 0;
        bool cut = false;
    };
    static constexpr double MinFitSize = 7;
    static Fitted fit(const ResolvedFont& font, const QString& line, double width);
    // Whether fit() leaves the line as it is: measured only, for a writer
    // that keeps what it fitted before.
    static bool fits(const ResolvedFont& font, const QString& line, double width);

    // Whether a line is set by the text layout (above): it holds a letter of
    // a right-to-left or joining script, a mark, a direction mark, or a
    // character beyond the Basic Multilingual Plane.
    static bool needsShaping(const QString& line);

    // A line as the text layout sets it, in points from its left end and its
    // baseline, in runs of one font and one direction each, left to right,
    // the fonts the calling thread's own (drawn there and let go). A run's
    // glyphs come in reading order, each placed where it reads: a
    // right-to-left run's first glyph stands at its right end, so that a
    // reader of a PDF file who takes the glyphs in their order reads the
    // text as it is stored. Each glyph has its cluster (numbered along the
    // line) and the text it stands for, so that the
    // glyphs' texts in their order give the line as stored: a cluster's
    // characters (a letter with its marks, a ligature's letters) go to its
    // glyphs one by one in the order they come, the last taking what is
    // left where the glyphs are fewer (a ligature); where they are more
    // (Thai's sara am, drawn as two), the glyphs that advance take them
    // first and the others none. A glyph 0, and every glyph of a run whose
    // font is no font program (Qt's stand-in for a script no installed font
    // has, which has no tables), is a character no font has, drawn as a box.
    struct ShapedRun {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QStringList texts;
        QList<int> clusters;
        bool rightToLeft = false;
    };
    struct Shaped {
        std::vector<ShapedRun> runs;
        double width = 0;
    };
    static Shaped shape(const ResolvedFont& font, const QString& line);
};

} // namespace report
