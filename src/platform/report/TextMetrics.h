#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

// Text measured in points, the same on every device and on every thread, so
// a page breaks its lines once and the screen, the PDF and the printer show
// the same lines.
// A line is measured as the painter and the PDF writer set it: the font's
// glyphs side by side, each at its own advance (no kerning, no shaping).
class TextMetrics {
public:
    // A font whose point size is `font.size` when painted on `dpi` device units per inch.
    static QFont qfont(const ResolvedFont& font, double dpi = 72);
    static double lineHeight(const ResolvedFont& font);
    // The distance from a line's top to its baseline.
    static double ascent(const ResolvedFont& font);
    static double width(const ResolvedFont& font, const QString& text);
    // The text's lines: its own line breaks, and with `wrap` also breaks at
    // blanks so that no line is wider than `width` but a word that is wider
    // alone, which keeps a line of its own (and is set smaller where it is
    // drawn): a text is never broken inside a word.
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
};

} // namespace report
