#pragma once

#include "platform/format/Money.h"

#include <cstdint>
#include <optional>

// Rounding of plain numbers. Ties are judged on the value's 15-digit decimal
// form (the digits a user sees), so 2.675 is a tie although its binary double
// lies a hair below it.
namespace format {

// Halves to the even digit: 2.5 -> 2, 3.5 -> 4, 40.125 -> 40.12 (2 places).
double roundHalfEven(double value, int places);
// Halves away from zero: 2.5 -> 3, -2.5 -> -3.
double roundHalfAway(double value, int places);
// A whole number, halves to even (2.5 copies are 2); NaN gives 0, a value
// past 64 bits (infinities too) throws RangeError.
std::int64_t wholeHalfEven(double value);
// The same as a 32-bit count (copies, a print quantity): nothing when it
// does not fit, NaN included.
std::optional<int> intHalfEven(double value);

// A line amount: the exact product quantity x price, plus 0.001 when the
// quantity is 0 or more and minus 0.001 when it is below 0, rounded once to
// cents with halves to even (12.5 x 3.37 -> 42.13; -1 x 2.005 -> -2.01;
// 1 x 0.124 -> 0.12).
Money lineAmount(const Money& quantity, const Money& price);
// The same with the sign of the 0.001 chosen by the caller (a return invoice
// takes -0.001 on every line) and the rule of the rounding (the database's
// ROUND takes halves away from zero).
Money lineAmount(const Money& quantity, const Money& price, bool subtract,
                 Rounding rule = Rounding::HalfEven);
// A shipment row's amount: the same with the 0.001 taken off when the
// product itself comes to less than zero in cents (a reversal's row, or a
// return priced below zero), else added.
Money shipmentLineAmount(const Money& quantity, const Money& price);

} // namespace format
