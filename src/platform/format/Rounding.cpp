#include "platform/format/Rounding.h"

#include "platform/format/Decimal.h"

#include <cmath>
#include <limits>

namespace format {

double roundHalfEven(double value, int places)
{
    if (!std::isfinite(value))
        return 0;
    return detail::toDouble(detail::rounded(detail::fromDouble(value), places, true));
}

double roundHalfAway(double value, int places)
{
    if (!std::isfinite(value))
        return 0;
    return detail::toDouble(detail::rounded(detail::fromDouble(value), places, false));
}

std::int64_t wholeHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 and beyond (and below its negative) is no 64-bit whole number.
    constexpr double Limit = 9223372036854775808.0;
    if (!(value < Limit && value > -Limit))
        throwTooLarge();
    const double r = roundHalfEven(value, 0);
    if (!(r < Limit && r > -Limit))
        throwTooLarge();
    return std::int64_t(r);
}

std::optional<int> intHalfEven(double value)
{
    // Within 32 bits by far before it is rounded; halves at the ends round inside.
    constexpr double Limit = 2147483648.0;
    if (!(value < Limit && value > -Limit - 1))
        return std::nullopt;
    const std::int64_t whole = wholeHalfEven(value);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

Money lineAmount(const Money& quantity, const Money& price)
{
    return lineAmount(quantity, price, quantity.isNegative());
}

Money lineAmount(const Money& quantity, const Money& price, bool subtract, Rounding rule)
{
    // Rounded once, from the exact product: rounding it to ten-thousandths
    // first could turn 1.2339648 + 0.001 into a tie at 1.2350 and add a cent.
    const Money thousandth = Money::fromUnits(10);
    return (ExactMoney(quantity) * price + (subtract ? -thousandth : thousandth)).rounded(2, rule);
}

Money shipmentLineAmount(const Money& quantity, const Money& price)
{
    const bool belowZero = (ExactMoney(quantity) * price).rounded(2, Rounding::HalfEven).isNegative();
    return lineAmount(quantity, price, belowZero);
}

} // namespace format
