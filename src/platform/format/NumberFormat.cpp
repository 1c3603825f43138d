/*
 * Turns numbers into display text under patterns of up to three used sections: positive, negative
 * and zero. A pattern is split and parsed once per thread and then found again in two caches.
 * number() breaks its value into decimal digits and offers them to quickDecimal(), which either
 * appends the finished text or declines without touching the output. What it declines goes through
 * detail::formatDecimal(), so a change to rounding, section choice or padding has to be made in
 * both ways to keep their texts equal.
 */
#include "platform/format/NumberFormat.h"

#include "platform/format/Conversions.h"
#include "platform/format/Decimal.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace format {

namespace {

using detail::Decimal;

// One section of a pattern, taken apart.
struct Section {
    QString prefix;       // literal text before the first digit place
    QString suffix;       // literal text after the last one
    bool hasPlaces = false;
    // Counted from the first 0 onward, so "#,##0" forces one digit and "0,000" four.
    int forcedWhole = 0;  // whole digits that always show
    bool grouping = false;
    bool hasPoint = false;
    // The place of the last 0 after the point: "0.0#" gives 1 of 2 decimals, "0.#0" gives 2 of 2.
    int minFrac = 0;
    int maxFrac = 0;
    // Set by a % outside quotes and escapes. Only the first section's flag is read when the value
    // is multiplied by 100.
    bool percent = false;
    bool empty = false;   // the pattern's text of the section was empty
};

QStringList splitSections(QStringView pattern)
{
    // Starting with one empty string means even an empty pattern yields a section, which lets
    // callers read sections[0] unchecked.
    QStringList out{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < pattern.size()) {
            // The backslash stays with its character for parseSection() to unwrap. Taking both at
            // once keeps an escaped quote or semicolon from opening a quotation or ending the
            // section.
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

// Works in two passes: the first finds the outermost digit places, which separate prefix, number
// and suffix; the second counts the places between them. Other characters between the first and
// last place are ignored.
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
            // A backslash with nothing after it falls through and stays as text.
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
    // Without a digit place the whole section is literal text, and the value's digits are not
    // shown.
    if (first < 0) {
        sec.prefix = literal(0, s.size());
        return sec;
    }
    // A point right after the last place ("#,###.") still belongs to the number.
    qsizetype end = last + 1;
    // The indexOf test takes the point only if it is the number's first; in "0.0." the second one
    // goes to the suffix. A point taken here prints only when decimals follow it, so "#,###."
    // shows 1234 as "1,234".
    if (end < s.size() && s[end] == u'.' && s.indexOf(u'.', first) == end)
        ++end;
    sec.hasPlaces = true;
    // The first and last places lie outside quotes, so literal() can begin unquoted at either cut.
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
                // After the first 0 a # is forced as well: "0##" counts three digits.
                if (forcing)
                    ++sec.forcedWhole;
            }
        }
    }
    sec.minFrac = lastFracZero;
    return sec;
}

// Expects bare digits without a sign. A comma goes in wherever the digits still to come are a
// multiple of three: "1234567" becomes "1,234,567".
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

// Writes no sign; the caller adds the minus or picks a section whose literal text shows it. The
// digits must already be rounded to the section's decimals, because longer fractions are not cut
// here.
QString render(const Section& sec, const Decimal& rounded)
{
    if (!sec.hasPlaces)
        return sec.prefix;
    QString whole = rounded.whole;
    if (whole.size() < sec.forcedWhole)
        whole = whole.rightJustified(sec.forcedWhole, u'0');
    // Padding to the most decimals and then trimming to the fewest gives 2.5 as "2.50" under
    // "0.00" and "2.5" under "0.0##".
    QString frac = rounded.frac.leftJustified(sec.maxFrac, u'0');
    while (frac.size() > sec.minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // No digit at all: one "0" rather than a bare point.
    if (whole.isEmpty() && frac.isEmpty())
        whole = QStringLiteral("0");
    // Grouping follows the zero padding, so 7 under "0,000" becomes "0,007".
    if (sec.grouping)
        whole = group(whole);
    QString out = sec.prefix + whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out + sec.suffix;
}

// Names match in any case. Other patterns come back unlowered, since their literal text is shown
// as written.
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

const std::vector<Section>& parsedSectionsOf(const QString& rawPattern);

// A pattern's sections taken apart; each pattern is taken apart once (a
// report formats thousands of values with a handful of patterns).
const std::vector<Section>& parsedSections(QStringView rawPattern)
{
    // The patterns a report uses, one after another for every row: the last
    // few are found again without making a key.
    struct Recent {
        QString pattern;
        std::vector<Section> sections;
    };
    thread_local std::array<Recent, 8> recent;
    thread_local std::size_t nextRecent = 0;
    for (const Recent& r : recent)
        if (!r.sections.empty() && r.pattern == rawPattern)
            return r.sections;
    // The slots are refilled in turn, so a returned reference holds only until later misses come
    // round to its slot. Use it before asking for many other patterns.
    Recent& slot = recent[nextRecent++ % recent.size()];
    slot.pattern = rawPattern.toString();
    // The sections are copied because the larger cache may be cleared while this slot is still in
    // use.
    slot.sections = parsedSectionsOf(slot.pattern);
    return slot.sections;
}

const std::vector<Section>& parsedSectionsOf(const QString& rawPattern)
{
    thread_local QHash<QString, std::vector<Section>> parsed;
    const QString& key = rawPattern;
    auto it = parsed.constFind(key);
    if (it != parsed.constEnd())
        return *it;
    // Clearing everything at 256 patterns bounds the memory without tracking which ones are old; a
    // dropped pattern is simply parsed again.
    if (parsed.size() >= 256)
        parsed.clear();
    std::vector<Section> sections;
    for (const QString& s : splitSections(namedPattern(rawPattern)))
        sections.push_back(parseSection(s));
    return *parsed.insert(key, std::move(sections));
}


// formatDecimal() for the common case, on the digits in a buffer: one
// section for the value's sign (a negative value of a two-section pattern,
// a zero of a three-section one and percentages take the long way), at most
// 24 digits. `whole` has no leading zeros, `frac` no trailing ones. A report
// formats tens of thousands of numbers; this gives the same text as the long
// way (detail::formatDecimal) at a fraction of its cost.
bool quickDecimal(bool negative, std::string_view whole, std::string_view frac, QStringView rawPattern, QString& out)
{
    // The cap of 24 digits leaves room in the 32-character buffer for the extra digit a carry can
    // add.
    if (rawPattern.isEmpty() || whole.size() + frac.size() > 24
        || (rawPattern.size() == 14 && rawPattern.compare(u"General Number", Qt::CaseInsensitive) == 0))
        return false;
    const std::vector<Section>& sections = parsedSections(rawPattern);
    const Section& sec = sections[0];
    if (sec.percent)
        return false;

    // Cut to the pattern's decimals, a half going away from zero.
    char digits[32];
    std::size_t n = whole.size();
    std::copy(whole.begin(), whole.end(), digits);
    const std::size_t places = std::size_t(std::max(0, sec.maxFrac));
    std::size_t fracLength = std::min(frac.size(), places);
    std::copy(frac.begin(), frac.begin() + qsizetype(fracLength), digits + n);
    n += fracLength;
    // The first dropped digit alone decides. A carry runs left through the nines: 999.995 at two
    // decimals starts as 99999, turns to 00000 and gets a 1 in front, giving 1000 and 00.
    if (frac.size() > places && frac[places] >= '5') {
        std::size_t i = n;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            std::copy_backward(digits, digits + n, digits + n + 1);
            digits[0] = '1';
            ++n;
        }
    }
    // A digit added by the carry belongs to the whole part, since the number of decimals has not
    // changed.
    std::size_t wholeLength = n - fracLength;
    std::size_t lead = 0;
    while (lead < wholeLength && digits[lead] == '0')
        ++lead;
    while (fracLength > 0 && digits[n - 1] == '0') {
        --n;
        --fracLength;
    }
    const bool zero = lead == wholeLength && fracLength == 0;
    // The section is chosen by the rounded value, so -0.004 under "0.00;(0.00)" counts as zero and
    // shows "0.00" without a sign. An empty section does not count, and the first one serves
    // instead.
    if (zero ? sections.size() >= 3 && !sections[2].empty : negative && sections.size() >= 2 && !sections[1].empty)
        return false;

    // render(): the places the pattern forces, the thousands, the point.
    if (!sec.hasPlaces) {
        if (negative && !zero)
            out.append(u'-');
        out.append(sec.prefix);
        return true;
    }
    std::string_view w(digits + lead, wholeLength - lead);
    std::string_view f(digits + wholeLength, fracLength);
    const std::size_t padWhole = w.size() < std::size_t(sec.forcedWhole) ? std::size_t(sec.forcedWhole) - w.size() : 0;
    std::size_t shownFrac = std::max<std::size_t>(f.size(), std::size_t(std::max(0, sec.minFrac)));
    const std::size_t wholeDigits = w.size() + padWhole;
    // Twice the whole digits allows a comma for each; the rest covers the sign, the point and a
    // lone zero. Nothing below checks the bound, so new output must be added here.
    const qsizetype longest = 1 + sec.prefix.size() + sec.suffix.size() + qsizetype(2 * wholeDigits + shownFrac) + 3;
    QVarLengthArray<char16_t, 96> buffer(longest);
    char16_t* p = buffer.data();
    if (negative && !zero)
        *p++ = u'-';
    p = std::copy_n(reinterpret_cast<const char16_t*>(sec.prefix.utf16()), sec.prefix.size(), p);
    for (std::size_t i = 0; i < wholeDigits; ++i) {
        if (sec.grouping && i > 0 && (wholeDigits - i) % 3 == 0)
            *p++ = u',';
        *p++ = char16_t(i < padWhole ? '0' : w[i - padWhole]);
    }
    if (wholeDigits == 0 && shownFrac == 0)
        *p++ = u'0';
    if (shownFrac > 0) {
        *p++ = u'.';
        for (std::size_t i = 0; i < shownFrac; ++i)
            *p++ = char16_t(i < f.size() ? f[i] : '0');
    }
    p = std::copy_n(reinterpret_cast<const char16_t*>(sec.suffix.utf16()), sec.suffix.size(), p);
    out.append(reinterpret_cast<const QChar*>(buffer.constData()), qsizetype(p - buffer.constData()));
    return true;
}

} // namespace

QString detail::formatDecimal(const Decimal& value, QStringView rawPattern)
{
    // General Number and an empty pattern go through a double, even for a value that came from
    // Money.
    if (rawPattern.compare(u"General Number", Qt::CaseInsensitive) == 0 || rawPattern.isEmpty())
        return generalNumber(detail::toDouble(value));
    const std::vector<Section>& sections = parsedSections(rawPattern);
    const Section& positive = sections[0];
    Decimal v = value;
    if (positive.percent) {
        // Multiply the digits by 100 exactly.
        QString frac = v.frac.leftJustified(2, u'0');
        // Moves two digits across the point: 0.125 becomes 12.5, and 0.05 becomes "05", which then
        // loses its leading zero.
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
            // Rounded again from the unrounded value, because the negative section may have its
            // own decimals: -1.25 under "0.0;(0.00)" gives "(1.25)", not "(1.30)".
            Decimal n = detail::rounded(v, negative.maxFrac, false);
            n.negative = false;
            return render(negative, n);
        }
        return u'-' + render(positive, r);
    }
    return render(positive, r);
}

void number(double value, QStringView pattern, QString& out)
{
    // Emptied first because quickDecimal() appends. Infinities and NaN therefore leave an empty
    // text.
    out.resize(0);
    if (!std::isfinite(value))
        return;
    // The shortest digits that read back as the value are its 15-digit form
    // when there are no more than 15 of them.
    const double a = std::fabs(value);
    if (a == 0) {
        if (quickDecimal(false, {}, {}, pattern, out))
            return;
    } else if (a < 1e11 && double(std::llround(a * 10000)) / 10000 == a) {
        // At most four decimals (most figures): the digits are those of the
        // whole number of ten-thousandths, which reads back as the value.
        const long long units = std::llround(a * 10000);
        char whole[24], frac[4];
        // A zero whole part is passed as no digits at all, as quickDecimal() expects: 0.25 goes in
        // as "" and "25".
        const auto wholeEnd = units / 10000 ? std::to_chars(whole, whole + sizeof whole, units / 10000).ptr : whole;
        long long f = units % 10000;
        for (int i = 3; i >= 0; --i, f /= 10)
            frac[i] = char('0' + f % 10);
        std::size_t fracLength = 4;
        while (fracLength > 0 && frac[fracLength - 1] == '0')
            --fracLength;
        if (quickDecimal(value < 0, std::string_view(whole, std::size_t(wholeEnd - whole)),
                         std::string_view(frac, fracLength), pattern, out))
            return;
    } else if (a < 1e15 && a >= 1e-9) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, a, std::chars_format::fixed).ptr;
        const std::string_view all(text, std::size_t(end - text));
        const std::size_t point = all.find('.');
        std::string_view whole = all.substr(0, point);
        std::string_view frac = point == std::string_view::npos ? std::string_view() : all.substr(point + 1);
        while (!whole.empty() && whole.front() == '0')
            whole.remove_prefix(1);
        std::size_t significant = whole.size() + frac.size();
        // Zeros right after the point are not significant when the whole part is zero: 0.00012 has
        // five decimals but two significant digits.
        if (whole.empty())
            significant -= std::min(frac.find_first_not_of('0'), frac.size());
        // Longer values take the long way, which cuts them to 15 digits before the pattern rounds
        // them; 0.30000000000000004 becomes 0.3 there.
        if (significant <= 15)
            if (quickDecimal(value < 0, whole, frac, pattern, out))
                return;
    }
    out = detail::formatDecimal(detail::fromDouble(value), pattern);
}

QString number(double value, QStringView pattern)
{
    QString text;
    number(value, pattern, text);
    return text;
}

void number(const Money& value, QStringView pattern, QString& out)
{
    out.resize(0);
    const std::int64_t units = value.units();
    // Adding 1 before negating keeps the step within 64 bits for the lowest value too: -5 goes to
    // 4, then 5.
    const std::uint64_t a = units < 0 ? std::uint64_t(-(units + 1)) + 1 : std::uint64_t(units);
    char whole[24], frac[4];
    const auto wholeEnd = a / Money::Scale ? std::to_chars(whole, whole + sizeof whole, a / Money::Scale).ptr : whole;
    std::uint64_t f = a % Money::Scale;
    for (int i = 3; i >= 0; --i, f /= 10)
        frac[i] = char('0' + f % 10);
    std::size_t fracLength = 4;
    while (fracLength > 0 && frac[fracLength - 1] == '0')
        --fracLength;
    if (quickDecimal(units < 0, std::string_view(whole, std::size_t(wholeEnd - whole)),
                     std::string_view(frac, fracLength), pattern, out))
        return;
    out = detail::formatDecimal(detail::fromMoney(value), pattern);
}

QString number(const Money& value, QStringView pattern)
{
    QString text;
    number(value, pattern, text);
    return text;
}

QString displayText(const QString& text, QStringView pattern)
{
    if (pattern.isEmpty())
        return text;
    // Money comes first so that text it can read is formatted from exact units. A double is the
    // second choice, and text neither can read is returned unchanged.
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
    // Negative zero compares equal as well, so no "-0" appears.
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

QString counted(qint64 n, QStringView one, QStringView many)
{
    // Only exactly 1 takes the singular; 0 and -1 take the plural.
    return QString::number(n) + u' ' + (n == 1 ? one : many).toString();
}

QString quantity(const Money& value) { return number(value, GridQuantityFormat); }

QString money(const Money& value) { return number(value, GridMoneyFormat); }

QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

QString addressLine(const QStringList& parts, QStringView state, QStringView zip)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            shown << part.trimmed();
    // The outer trim removes the blank left when state or zip is missing. Parts "A", "" and "B"
    // with state "NY" and no zip give "A, B, NY".
    const QString place = QStringList{state.trimmed().toString(), zip.trimmed().toString()}.join(u' ').trimmed();
    if (!place.isEmpty())
        shown << place;
    return shown.join(QStringLiteral(", "));
}

} // namespace format
