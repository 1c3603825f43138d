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
    // Past 64 bits the largest whole number of the sign, not an undefined conversion.
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    const double r = roundHalfEven(value, 0);
    if (r >= 9223372036854775807.0)
        return Max;
    if (r <= -9223372036854775807.0)
        return -Max;
    return std::int64_t(r);
}

Money lineAmount(double quantity, const Money& price)
{
    return lineAmount(quantity, price, quantity < 0);
}

Money lineAmount(double quantity, const Money& price, bool subtract)
{
    // Rounded once, from the product's own decimal digits: rounding it to
    // ten-thousandths first could turn 1.2339995 + 0.001 into a tie at
    // 1.2350 and add a cent.
    const double amount = price.toDouble() * quantity + (subtract ? -0.001 : 0.001);
    return Money::fromDouble(roundHalfEven(amount, 2));
}

} // namespace format
