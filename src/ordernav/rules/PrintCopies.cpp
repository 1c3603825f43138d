/*
 * Turns typed text into a print count in two steps that can each fail: parse, then round.
 */
#include "ordernav/rules/PrintCopies.h"

#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"

namespace ordernav {

std::optional<int> printCopies(const QString& text)
{
    const std::optional<double> number = format::toNumber(text);
    if (!number)
        return std::nullopt;
    const std::optional<int> whole = format::intHalfEven(*number);
    // Tested after rounding: "0.5" becomes 0 and is refused.
    if (!whole || *whole < 1)
        return std::nullopt;
    return whole;
}

} // namespace ordernav
