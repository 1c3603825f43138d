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
    // A thousandth is ten units of a ten-thousandth.
    const Money thousandth = Money::fromUnits(10);
    const Money exact = price.times(quantity);
    return (subtract ? exact - thousandth : exact + thousandth).roundedHalfEven();
}

} // namespace format
