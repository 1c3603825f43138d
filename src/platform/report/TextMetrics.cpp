#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <deque>

namespace report {

namespace {

// A device of 72 units per inch: its units are points.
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

bool sameFont(const ResolvedFont& a, const ResolvedFont& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

struct Measured {
    ResolvedFont font;
    QFontMetricsF metrics;
    double lineHeight;
    double ascent;
};

// A report uses a handful of fonts: each is looked up and measured once.
// Layouts run on the user-interface thread only. The list is never freed, so
// no font outlives the application object in a destructor at exit.
const Measured& measured(const ResolvedFont& font)
{
    static auto* known = new std::deque<Measured>;
    for (const Measured& m : *known)
        if (sameFont(m.font, font))
            return m;
    QFontMetricsF fm(TextMetrics::qfont(font), &pointDevice());
    known->push_back({font, fm, fm.lineSpacing(), fm.ascent()});
    return known->back();
}

const QFontMetricsF& metrics(const ResolvedFont& font)
{
    return measured(font).metrics;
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
    return metrics(font).horizontalAdvance(text);
}

QStringList TextMetrics::lines(const ResolvedFont& font, const QString& text, double width, bool wrap)
{
    // Most texts are one short line.
    const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
    if (oneLine && (!wrap || width <= 0 || metrics(font).horizontalAdvance(text) <= width))
        return {text};
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normal.split(u'\n');
    if (!wrap || width <= 0)
        return paragraphs;

    const QFontMetricsF& fm = metrics(font);
    QStringList out;
    for (const QString& para : paragraphs) {
        if (fm.horizontalAdvance(para) <= width) {
            out << para;
            continue;
        }
        QString line;
        const QStringList words = para.split(u' ');
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fm.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line = word;
            // A word wider than the line is broken where it must be.
            while (fm.horizontalAdvance(line) > width && line.size() > 1) {
                qsizetype fit = 1;
                while (fit < line.size() && fm.horizontalAdvance(line.left(fit + 1)) <= width)
                    ++fit;
                out << line.left(fit);
                line = line.mid(fit);
            }
        }
        out << line;
    }
    return out;
}

} // namespace report
