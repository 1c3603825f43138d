#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

// Text measured in points, the same on every device, so a page breaks its
// lines once and the screen, the PDF and the printer show the same lines.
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
    // blanks (or inside a word longer than the width) so that no line is wider than `width`.
    static QStringList lines(const ResolvedFont& font, const QString& text, double width, bool wrap);
    // The same as the first line and the lines after it (most texts have one line).
    static void breakLines(const ResolvedFont& font, QString text, double width, bool wrap, QString& first,
                           QStringList& more);
};

} // namespace report
