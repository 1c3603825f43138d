#pragma once

#include "platform/format/RangeError.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace format {

// How an amount is rounded to fewer decimals: halves to the even digit (the
// line amounts, a kit's whole yards) or away from zero (as the database
// rounds: the stored totals, the extensions).
enum class Rounding { HalfEven, HalfAwayFromZero };

} // namespace format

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

    // Rounded to `places` decimals (0 to 4) by `rule`.
    Money rounded(int places, format::Rounding rule) const;
    // Rounded to cents: half to even (line amounts) and half away from zero (as the database rounds).
    Money roundedHalfEven() const { return rounded(2, format::Rounding::HalfEven); }
    Money roundedHalfAwayFromZero() const { return rounded(2, format::Rounding::HalfAwayFromZero); }

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money operator+(Money o) const { return fromUnits(sum(m_units, o.m_units)); }
    constexpr Money operator-(Money o) const { return fromUnits(difference(m_units, o.m_units)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    // The exact product with another figure (a quantity times a price, a
    // weight or a rate), rounded to the ten-thousandth half away from zero
    // (beyond the range: throws). A factor never passes through a binary
    // double: a rate is written as money (Money::fromUnits(16000) is 1.6).
    Money times(const Money& factor) const;
    Money times(double) const = delete;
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

// An amount worked out exactly before it is rounded back to money once: a
// product of amounts, a sum of such products, a percent of an amount. It is
// a whole number of 10^-decimals in 128 bits (an amount has four decimals, a
// product of two has eight, a percent as the fraction it stands for six more
// than its amount), so nothing is rounded on the way; every step is checked
// and throws format::RangeError rather than pass 128 bits, and the rounding
// back throws it beyond what money holds.
//
//   line amount: (ExactMoney(quantity) * price + thousandth).rounded(2, HalfEven)
//   a total:     (subtotal - subtotal * ExactMoney::percent(discount)) * ...
class ExactMoney {
public:
    // Every amount is exact as it stands.
    ExactMoney(const Money& m) : m_value(m.units()), m_decimals(4) {}
    // A percent as the fraction it stands for: 5 (%) is 0.05.
    static ExactMoney percent(const Money& p);

    ExactMoney operator*(const ExactMoney& o) const;
    ExactMoney operator+(const ExactMoney& o) const;
    ExactMoney operator-(const ExactMoney& o) const;
    bool isNegative() const { return m_value < 0; }

    // Rounded once to `places` decimals (0 to 4) by `rule`.
    Money rounded(int places, format::Rounding rule) const;

private:
    ExactMoney(__int128 value, int decimals) : m_value(value), m_decimals(decimals) {}
    // The same amount with `decimals` decimals (at least its own).
    __int128 scaledTo(int decimals) const;

    __int128 m_value;
    int m_decimals;
};

Q_DECLARE_METATYPE(Money)
