#pragma once

#include "platform/report/Value.h"

#include <QString>

namespace report {

// A value as a field object shows it. Numbers take a pattern of the classic
// kind: "#,##0.00", "$#,##0.00;($#,##0.00)", "0", "0.0%", up to three sections
// (positive;negative;zero), '0' a digit always shown, '#' a digit shown when
// needed, ',' grouping, anything else literal. Dates take Qt's date pattern
// letters ("M/d/yyyy", "MM/dd/yyyy", "MMMM d, yyyy", "h:mm AP"). An empty
// pattern shows the value's plain text (Value::toString). Money is rounded
// exactly, a half to the even neighbour.
QString formatValue(const Value& value, const QString& pattern);

// A number with a fixed count of decimals and a thousands separator (empty
// for none), as ToText writes it.
QString fixedNumber(const Value& number, int decimals, const QString& separator);

// Rounds to `decimals` places, a half to the even neighbour (money exactly).
Value roundHalfEven(const Value& number, int decimals);

} // namespace report
