#include "ordernav/rules/PrintCopies.h"

#include "platform/format/Conversions.h"
#include "platform/format/Rounding.h"

#include <limits>

namespace ordernav {

std::optional<int> printCopies(const QString& text)
{
    const std::optional<double> number = format::toNumber(text);
    if (!number)
        return std::nullopt;
    const std::int64_t whole = format::wholeHalfEven(*number);
    if (whole < 1 || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(whole);
}

} // namespace ordernav
