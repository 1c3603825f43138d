#pragma once

#include "platform/format/Money.h"

#include <cstdint>

// Rounding of plain numbers. Ties are judged on the value's 15-digit decimal
// form (the digits a user sees), so 2.675 is a tie although its binary double
// lies a hair below it.
namespace format {

// Halves to the even digit: 2.5 -> 2, 3.5 -> 4, 40.125 -> 40.12 (2 places).
double roundHalfEven(double value, int places);
// Halves away from zero: 2.5 -> 3, -2.5 -> -3.
double roundHalfAway(double value, int places);
// A whole number, halves to even (a kit quantity of 2.5 is 2); NaN and
// infinities give 0, values past 64 bits the largest of their sign.
std::int64_t wholeHalfEven(double value);

// A line amount: quantity x price, plus 0.001 when the quantity is 0 or more
// and minus 0.001 when it is below 0, rounded to cents with halves to even
// (12.5 x 3.37 -> 42.13; -1 x 2.005 -> -2.01; 1 x 0.124 -> 0.12).
Money lineAmount(double quantity, const Money& price);
// The same with the sign of the 0.001 chosen by the caller (a return invoice
// takes -0.001 on every line).
Money lineAmount(double quantity, const Money& price, bool subtract);

} // namespace format
