#pragma once

#include "platform/report/Value.h"

#include <QString>

namespace report {

// A value as a field object shows it, in the program's display formats
// (platform/format): numbers by a number pattern ("#,##0.00",
// "$#,##0.00;($#,##0.00)", "0", "0%"), dates by a date pattern ("m/d/yyyy",
// "mm/dd/yyyy", "dd-mmm-yyyy"). An empty pattern shows the value's plain text
// (Value::toString: general numbers, short dates).
QString formatValue(const Value& value, const QString& pattern);
// The same into `out`, which keeps its room for the next value.
void formatValue(const Value& value, const QString& pattern, QString& out);

// A value as a rendered page shows it: formatValue, with a negative amount
// (money) or a negative quantity shown with decimals ("#,##0.00") in
// parentheses, "(117.68)", as the money format "$#,##0.00;($#,##0.00)" has
// it, whatever the field's pattern. Files that programs read (CSV) keep
// formatValue's leading minus.
QString pageText(const Value& value, const QString& pattern);
void pageText(const Value& value, const QString& pattern, QString& out);

// A number with a fixed count of decimals and a thousands separator (empty
// for none), as ToText writes it on a page: halves away from zero, as the
// display formats round, and a negative figure as pageText shows it.
QString fixedNumber(const Value& number, int decimals, const QString& separator);

// Rounds to `decimals` places, a half to the even neighbour (money exactly).
Value roundHalfEven(const Value& number, int decimals);

} // namespace report
