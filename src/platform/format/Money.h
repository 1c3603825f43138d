#pragma once

#include "platform/format/RangeError.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

// An exact amount of money in ten-thousandths (the scale of the NUMERIC(19,4)
// columns). Money never passes through a binary double on its way from the
// database to a total, so sums and comparisons are exact.
//
// Its arithmetic is checked: a sum, a difference, a product, a rounding or a
// conversion (from a double, from a stored value) whose result 64 bits of
// ten-thousandths cannot hold throws format::RangeError, never wraps round
// to an amount of the other sign and never saturates. Money holds the
// amounts from -922,337,203,685,477.5807 to 922,337,203,685,477.5807; the
// one 64-bit number below that range is refused too, so that negating an
// amount never fails. The check is one overflow test per operation.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths)
    {
        if (tenThousandths < -MaxUnits)
            format::throwTooLarge();
        Money m;
        m.m_units = tenThousandths;
        return m;
    }
    static constexpr Money fromCents(std::int64_t cents) { return fromUnits(product(cents, 100)); }
    static constexpr Money fromWhole(std::int64_t whole) { return fromUnits(product(whole, Scale)); }
    // Ten-thousandths worked out in 128 bits (an exact product of two
    // amounts, a total with its percents), checked on the way back.
    static constexpr Money fromWideUnits(__int128 tenThousandths)
    {
        if (tenThousandths > MaxUnits || tenThousandths < -MaxUnits)
            format::throwTooLarge();
        return fromUnits(std::int64_t(tenThousandths));
    }
    // Nearest ten-thousandth of a double (half away from zero). NaN gives 0;
    // a value beyond what money holds (infinities too) throws.
    static Money fromDouble(double value);
    // Exact decimal text: "-1234.5", "12.3456", "1e3" is refused. Empty or bad
    // text, and an amount beyond what money holds, give nullopt.
    static std::optional<Money> parse(const QString& text);
    // A database value: NULL and values that are no number give 0 (sums
    // treat missing rows as 0); a number beyond what money holds throws.
    static Money fromVariant(const QVariant& value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    // Plain decimal text with the digits needed (at most four decimals): "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed two decimals, no grouping: "12.50".
    QString toFixed2() const;

    // Rounded to cents: half to even (line amounts) and half away from zero (as the database rounds).
    Money roundedHalfEven() const;
    Money roundedHalfAwayFromZero() const;

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(sum(m_units, o.m_units)); }
    constexpr Money operator-(Money o) const { return fromUnits(difference(m_units, o.m_units)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    // Product with a quantity or a rate; the exact product is rounded to
    // ten-thousandths half away from zero (beyond the range: throws).
    Money times(double factor) const;
    constexpr Money operator*(std::int64_t n) const { return fromUnits(product(m_units, n)); }

    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr std::int64_t sum(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            format::throwTooLarge();
        return r;
    }
    static constexpr std::int64_t difference(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            format::throwTooLarge();
        return r;
    }
    static constexpr std::int64_t product(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            format::throwTooLarge();
        return r;
    }

    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
