#include "platform/format/Decimal.h"

#include <cmath>
#include <cstdlib>

namespace format::detail {

Decimal fromDouble(double value)
{
    Decimal d;
    if (!std::isfinite(value) || value == 0)
        return d;
    d.negative = value < 0;
    const double a = std::fabs(value);
    const int exponent = int(std::floor(std::log10(a)));
    // Keeps 15 significant digits for values below 1e15: 1234.5 has exponent 3 and gets 11
    // decimals. This drops binary noise, so 0.1 + 0.2 becomes 0.3.
    const int decimals = std::clamp(14 - exponent, 0, 340);
    const QString text = QString::number(a, 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    d.whole = point < 0 ? text : text.left(point);
    d.frac = point < 0 ? QString() : text.mid(point + 1);
    while (d.whole.startsWith(u'0'))
        d.whole.remove(0, 1);
    while (d.frac.endsWith(u'0'))
        d.frac.chop(1);
    return d;
}

Decimal fromMoney(const Money& value)
{
    Decimal d;
    const std::int64_t units = value.units();
    d.negative = units < 0;
    // The lowest 64-bit value has no positive counterpart; adding 1 before negating and again
    // afterwards avoids the overflow.
    const std::uint64_t a = units < 0 ? std::uint64_t(-(units + 1)) + 1 : std::uint64_t(units);
    d.whole = a / Money::Scale ? QString::number(a / Money::Scale) : QString();
    // A remainder of 50 must become "0050"; unpadded, it would read as .5.
    d.frac = QString::number(a % Money::Scale).rightJustified(4, u'0');
    while (d.frac.endsWith(u'0'))
        d.frac.chop(1);
    return d;
}

Decimal rounded(const Decimal& d, int places, bool halfEven)
{
    places = std::max(0, places);
    if (d.frac.size() <= places)
        return d;
    Decimal r = d;
    const QString rest = d.frac.mid(places);
    r.frac = d.frac.left(places);
    bool up = false;
    if (rest[0] > u'5')
        up = true;
    else if (rest[0] == u'5') {
        const bool exactHalf = std::all_of(rest.begin() + 1, rest.end(), [](QChar c) { return c == u'0'; });
        if (!exactHalf || !halfEven) {
            up = true;
        } else {
            // The digit before the cut may belong to the whole part: half-even to 0 places, 2.5
            // gives 2 and 3.5 gives 4.
            const QString digits = r.whole + r.frac;
            const int last = digits.isEmpty() ? 0 : digits.back().digitValue();
            up = last % 2 != 0;
        }
    }
    if (up) {
        QString digits = r.whole + r.frac;
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit: 9.96 to one place goes from "99" to "100", split
        // again into "10" and "0".
        if (i < 0)
            digits.prepend(u'1');
        const qsizetype wholeLen = digits.size() - r.frac.size();
        r.whole = digits.left(wholeLen);
        r.frac = digits.mid(wholeLen);
    }
    while (r.whole.startsWith(u'0'))
        r.whole.remove(0, 1);
    while (r.frac.endsWith(u'0'))
        r.frac.chop(1);
    // -0.4 rounded to 0 places must not keep its minus.
    if (isZero(r))
        r.negative = false;
    return r;
}

bool isZero(const Decimal& d)
{
    auto zeros = [](const QString& s) { return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; }); };
    return zeros(d.whole) && zeros(d.frac);
}

double toDouble(const Decimal& d)
{
    QString text = (d.whole.isEmpty() ? QStringLiteral("0") : d.whole);
    if (!d.frac.isEmpty())
        text += u'.' + d.frac;
    const double v = text.toDouble();
    return d.negative && v != 0 ? -v : v;
}

} // namespace format::detail
