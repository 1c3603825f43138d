#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An exact amount of money in ten-thousandths (the scale of the NUMERIC(19,4)
// columns). Money never passes through a binary double on its way from the
// database to a total, so sums and comparisons are exact.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { Money m; m.m_units = tenThousandths; return m; }
    static constexpr Money fromCents(std::int64_t cents) { return fromUnits(cents * 100); }
    static constexpr Money fromWhole(std::int64_t whole) { return fromUnits(whole * Scale); }
    // Nearest ten-thousandth of a double (half away from zero). NaN gives 0;
    // a value beyond what money holds gives the largest amount of its sign.
    static Money fromDouble(double value);
    // Exact decimal text: "-1234.5", "12.3456", "1e3" is refused. Empty or bad
    // text, and an amount beyond what money holds, give nullopt.
    static std::optional<Money> parse(const QString& text);
    // A database value: NULL and unreadable values give 0 (sums treat missing rows as 0).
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
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Product with a quantity or a rate; the exact product is rounded to
    // ten-thousandths half away from zero (beyond the range: as fromDouble).
    Money times(double factor) const;
    constexpr Money operator*(std::int64_t n) const { return fromUnits(m_units * n); }

    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
