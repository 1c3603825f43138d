#include "platform/format/Money.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A number of ten-thousandths that may lie beyond 64 bits: NaN gives 0, a
// value past either end of money's range throws.
std::int64_t checkedUnits(double units)
{
    if (std::isnan(units))
        return 0;
    // 2^63: a whole number from there up (or down) is beyond 64 bits.
    constexpr double Limit = 9223372036854775808.0;
    if (!(units < Limit && units > -Limit))
        format::throwTooLarge();
    const double r = std::round(units);
    if (!(r < Limit && r > -Limit))
        format::throwTooLarge();
    return std::int64_t(r);
}

using Wide = __int128;

// An exact amount has at most this many decimals: 10^36 still leaves room in
// 128 bits for the amount itself, and no rule needs more than sixteen.
constexpr int MostDecimals = 36;

Wide powerOfTen(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

Wide checkedProduct(Wide a, Wide b)
{
    Wide r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        format::throwTooLarge();
    return r;
}

Wide checkedSum(Wide a, Wide b)
{
    Wide r = 0;
    if (__builtin_add_overflow(a, b, &r))
        format::throwTooLarge();
    return r;
}

// n / d (d > 0) to a whole number, a half going to the even neighbour or away from zero.
Wide divideRounded(Wide n, Wide d, format::Rounding rule)
{
    Wide q = n / d;
    const Wide r = n % d;
    if (r == 0)
        return q;
    const Wide twice = 2 * (r < 0 ? -r : r);
    bool away = twice > d;
    if (twice == d)
        away = rule == format::Rounding::HalfAwayFromZero || q % 2 != 0;
    if (away)
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Money Money::fromDouble(double value)
{
    return fromUnits(checkedUnits(value * Scale));
}

std::optional<Money> Money::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool roundUp = false;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, text[i].digitValue(), &whole))
            return std::nullopt;
        anyDigit = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i) {
            anyDigit = true;
            if (fracDigits < 4) {
                frac = frac * 10 + text[i].digitValue();
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = text[i].digitValue() >= 5;
                ++fracDigits;
            }
        }
    }
    if (!anyDigit || i != text.size())
        return std::nullopt;
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole, Scale, &units) || __builtin_add_overflow(units, frac + (roundUp ? 1 : 0), &units))
        return std::nullopt; // beyond the amounts money can hold
    return fromUnits(negative ? -units : units);
}

Money Money::fromVariant(const QVariant& value)
{
    // The numeric kinds first: a list reads tens of thousands of figures,
    // and a NULL of a numeric kind gives 0 through them as through the
    // test for NULL.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromWhole(value.toLongLong());
    case QMetaType::ULongLong:
        if (value.toULongLong() > std::uint64_t(MaxUnits))
            format::throwTooLarge();
        return fromWhole(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    if (value.isNull() || !value.isValid())
        return {};
    if (value.canConvert<Money>() && value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    const QString text = value.toString();
    if (auto m = parse(text))
        return *m;
    // Exponent notation or other forms a driver may hand back, and numbers
    // beyond money's range, which fromDouble refuses.
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? fromDouble(d) : Money();
}

QString Money::toString() const
{
    // Written backwards into one buffer and made a string once: lists turn
    // tens of thousands of figures into text at a time, many of them 0,
    // whose text needs no string made at all.
    if (m_units == 0)
        return QStringLiteral("0");
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    // The magnitude in unsigned arithmetic, which holds every one.
    std::uint64_t whole = m_units < 0 ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    std::uint64_t fraction = whole % Scale;
    whole /= Scale;
    if (fraction != 0) {
        int digits = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --digits;
        for (; digits > 0; --digits, fraction /= 10)
            *--p = char('0' + fraction % 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (m_units < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString Money::toFixed2() const
{
    const Money r = roundedHalfAwayFromZero();
    const std::int64_t a = std::llabs(r.m_units);
    const QString s = QString::number(a / Scale) + u'.'
        + QString::number((a % Scale) / 100).rightJustified(2, u'0');
    return r.m_units < 0 ? u'-' + s : s;
}

Money Money::rounded(int places, format::Rounding rule) const
{
    return ExactMoney(*this).rounded(places, rule);
}

Money Money::times(const Money& factor) const
{
    return (ExactMoney(*this) * factor).rounded(4, format::Rounding::HalfAwayFromZero);
}

ExactMoney ExactMoney::percent(const Money& p)
{
    return {p.units(), 6};
}

ExactMoney ExactMoney::operator*(const ExactMoney& o) const
{
    if (m_decimals + o.m_decimals > MostDecimals)
        format::throwTooLarge();
    return {checkedProduct(m_value, o.m_value), m_decimals + o.m_decimals};
}

ExactMoney ExactMoney::operator+(const ExactMoney& o) const
{
    const int decimals = std::max(m_decimals, o.m_decimals);
    return {checkedSum(scaledTo(decimals), o.scaledTo(decimals)), decimals};
}

ExactMoney ExactMoney::operator-(const ExactMoney& o) const
{
    const int decimals = std::max(m_decimals, o.m_decimals);
    return {checkedSum(scaledTo(decimals), checkedProduct(o.scaledTo(decimals), -1)), decimals};
}

Wide ExactMoney::scaledTo(int decimals) const
{
    return checkedProduct(m_value, powerOfTen(decimals - m_decimals));
}

Money ExactMoney::rounded(int places, format::Rounding rule) const
{
    places = std::clamp(places, 0, 4);
    const Wide whole = divideRounded(m_value, powerOfTen(m_decimals - places), rule);
    return Money::fromWideUnits(checkedProduct(whole, powerOfTen(4 - places)));
}
