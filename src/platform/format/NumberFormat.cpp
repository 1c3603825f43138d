#include "platform/format/NumberFormat.h"

#include "platform/format/Conversions.h"
#include "platform/format/Decimal.h"

#include <QHash>
#include <QStringList>
#include <vector>
#include <cmath>

namespace format {

namespace {

using detail::Decimal;

// One section of a pattern, taken apart.
struct Section {
    QString prefix;       // literal text before the first digit place
    QString suffix;       // literal text after the last one
    bool hasPlaces = false;
    int forcedWhole = 0;  // whole digits that always show
    bool grouping = false;
    bool hasPoint = false;
    int minFrac = 0;
    int maxFrac = 0;
    bool percent = false;
    bool empty = false;   // the pattern's text of the section was empty
};

QStringList splitSections(QStringView pattern)
{
    QStringList out{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << QString();
            continue;
        }
        out.back() += c;
    }
    return out;
}

bool isPlace(QChar c) { return c == u'0' || c == u'#'; }

Section parseSection(const QString& s)
{
    Section sec;
    sec.empty = s.isEmpty();
    qsizetype first = -1;
    qsizetype last = -1;
    {
        bool quoted = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'\\') {
                ++i;
                continue;
            }
            if (s[i] == u'"')
                quoted = !quoted;
            else if (!quoted && isPlace(s[i])) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
    }
    // Literal text outside the digit places; quotes and escapes unwrapped.
    auto literal = [&](qsizetype from, qsizetype to) {
        QString out;
        bool quoted = false;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = s[i];
            if (c == u'\\' && i + 1 < to) {
                out += s[++i];
            } else if (c == u'"') {
                quoted = !quoted;
            } else {
                if (c == u'%' && !quoted)
                    sec.percent = true;
                out += c;
            }
        }
        return out;
    };
    if (first < 0) {
        sec.prefix = literal(0, s.size());
        return sec;
    }
    // A point right after the last place ("#,###.") still belongs to the number.
    qsizetype end = last + 1;
    if (end < s.size() && s[end] == u'.' && s.indexOf(u'.', first) == end)
        ++end;
    sec.hasPlaces = true;
    sec.prefix = literal(0, first);
    sec.suffix = literal(end, s.size());
    bool inFrac = false;
    bool forcing = false;
    int lastFracZero = 0;
    bool placeBeforeComma = false;
    for (qsizetype i = first; i < end; ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            inFrac = true;
            sec.hasPoint = true;
        } else if (c == u',') {
            if (!inFrac && placeBeforeComma)
                sec.grouping = true;
        } else if (isPlace(c)) {
            if (inFrac) {
                ++sec.maxFrac;
                if (c == u'0')
                    lastFracZero = sec.maxFrac;
            } else {
                placeBeforeComma = true;
                if (c == u'0')
                    forcing = true;
                if (forcing)
                    ++sec.forcedWhole;
            }
        }
    }
    sec.minFrac = lastFracZero;
    return sec;
}

QString group(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString render(const Section& sec, const Decimal& rounded)
{
    if (!sec.hasPlaces)
        return sec.prefix;
    QString whole = rounded.whole;
    if (whole.size() < sec.forcedWhole)
        whole = whole.rightJustified(sec.forcedWhole, u'0');
    QString frac = rounded.frac.leftJustified(sec.maxFrac, u'0');
    while (frac.size() > sec.minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // No digit at all: one "0" rather than a bare point.
    if (whole.isEmpty() && frac.isEmpty())
        whole = QStringLiteral("0");
    if (sec.grouping)
        whole = group(whole);
    QString out = sec.prefix + whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out + sec.suffix;
}

QString namedPattern(QStringView pattern)
{
    const QString p = pattern.toString().toLower();
    if (p == u"currency")
        return QString::fromUtf16(MoneyBoxFormat);
    if (p == u"fixed")
        return QStringLiteral("0.00");
    if (p == u"standard")
        return QStringLiteral("#,##0.00");
    if (p == u"percent")
        return QStringLiteral("0.00%");
    return pattern.toString();
}

// A pattern's sections taken apart; each pattern is taken apart once (a
// report formats thousands of values with a handful of patterns).
const std::vector<Section>& parsedSections(QStringView rawPattern)
{
    thread_local QHash<QString, std::vector<Section>> parsed;
    const QString key = rawPattern.toString();
    auto it = parsed.constFind(key);
    if (it != parsed.constEnd())
        return *it;
    if (parsed.size() >= 256)
        parsed.clear();
    std::vector<Section> sections;
    for (const QString& s : splitSections(namedPattern(rawPattern)))
        sections.push_back(parseSection(s));
    return *parsed.insert(key, std::move(sections));
}

QString formatDecimal(const Decimal& value, QStringView rawPattern)
{
    if (rawPattern.compare(u"General Number", Qt::CaseInsensitive) == 0 || rawPattern.isEmpty())
        return generalNumber(detail::toDouble(value));
    const std::vector<Section>& sections = parsedSections(rawPattern);
    const Section& positive = sections[0];
    Decimal v = value;
    if (positive.percent) {
        // Multiply the digits by 100 exactly.
        QString frac = v.frac.leftJustified(2, u'0');
        v.whole += frac.left(2);
        v.frac = frac.mid(2);
        while (v.whole.startsWith(u'0'))
            v.whole.remove(0, 1);
    }
    const Decimal r = detail::rounded(v, positive.maxFrac, false);
    if (detail::isZero(r)) {
        if (sections.size() >= 3 && !sections[2].empty)
            return render(sections[2], r);
        return render(positive, r);
    }
    if (r.negative) {
        if (sections.size() >= 2 && !sections[1].empty) {
            const Section& negative = sections[1];
            Decimal n = detail::rounded(v, negative.maxFrac, false);
            n.negative = false;
            return render(negative, n);
        }
        return u'-' + render(positive, r);
    }
    return render(positive, r);
}

} // namespace

QString number(double value, QStringView pattern)
{
    if (!std::isfinite(value))
        return QString();
    return formatDecimal(detail::fromDouble(value), pattern);
}

QString number(const Money& value, QStringView pattern)
{
    return formatDecimal(detail::fromMoney(value), pattern);
}

QString displayText(const QString& text, QStringView pattern)
{
    if (pattern.isEmpty())
        return text;
    if (const auto m = toMoney(text))
        return number(*m, pattern);
    if (const auto d = toNumber(text))
        return number(*d, pattern);
    return text;
}

QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // "1e+20" -> "1E+20", "1e-07" -> "1E-07"
        s[e] = u'E';
    }
    return s;
}

} // namespace format
