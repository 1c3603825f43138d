#pragma once

#include "platform/format/Money.h"

#include <QString>

// The decimal digits of a number, for the formats and the rounding rules,
// which judge a value by the digits a user sees rather than by its binary
// double.
namespace format::detail {

struct Decimal {
    bool negative = false;
    QString whole; // no leading zeros; "" for a zero whole part
    QString frac;  // digits after the point, as many as known
};

// 15 significant digits, as a double is shown.
Decimal fromDouble(double value);
Decimal fromMoney(const Money& value);
// Cut to `places` decimals (0..), a tie going to the even digit or away from zero.
Decimal rounded(const Decimal& d, int places, bool halfEven);
bool isZero(const Decimal& d);
double toDouble(const Decimal& d);
// The digits under a display pattern (NumberFormat.h), digit by digit, for
// every pattern; format::number() takes a shorter way for the common ones
// and gives the same text.
QString formatDecimal(const Decimal& value, QStringView pattern);

} // namespace format::detail
