#pragma once

#include "platform/format/Money.h"

#include <QString>
#include <QStringView>
#include <optional>

// Reading numbers from the text of boxes and grid cells. None of these
// throws; every text has a defined result:
//
// | text            | leadingNumber | toNumber / NumericOrZero   |
// |-----------------|---------------|----------------------------|
// | "" or blanks    | 0             | none / 0                   |
// | "abc"           | 0             | none / 0                   |
// | "12.5 yd"       | 12.5          | none / 0                   |
// | "1,234.50"      | 1             | 1234.5                     |
// | "$12.00"        | 0             | 12                         |
// | "(5.00)"        | 0             | -5                         |
// | "1e3"           | 1000          | 1000                       |
// | "-0"            | 0             | 0 (never negative zero)    |
// | 400 digits      | 0             | none / 0 (beyond a double) |
namespace format {

// The leading number of a text: blanks, tabs and line breaks are skipped
// wherever they stand, and reading stops at the first character that cannot
// continue a number (sign, digits, one point, an exponent). A text that
// begins with anything else (a currency sign, a parenthesis) gives 0.
double leadingNumber(QStringView text);

// The whole text as a number, as the workstation reads numbers: blanks
// around, a sign before or after the currency sign, "$", thousands
// separators in groups of three, a decimal point, an exponent, or parentheses
// around the number for a negative amount ("($1,234.50)"). Anything else,
// or a value beyond a double, gives nothing.
std::optional<double> toNumber(QStringView text);
bool isNumeric(QStringView text);
// toNumber, or 0 when the text is not a number.
double NumericOrZero(const QString& text);
// toNumber read exactly into money (no binary double on the way, unless the
// text has an exponent); nothing when it is not a number or does not fit.
std::optional<Money> toMoney(QStringView text);

// Whether the text is a number as one program writes it for another to
// read, which Money::parse reads exactly: an optional minus sign, the digits
// 0 to 9, and a point with digits after it where it has a fraction ("1250",
// "-3", "12.5"). Not blanks, a plus sign, a point without digits on both
// sides (".5", "1."), separators, currency, parentheses, an exponent
// ("1e5"), another base ("0x10"), other digits, "NaN" or "inf".
bool isPlainDecimal(QStringView text);

// The text with `pad` put in front of it (width - length) times; never cut.
QString PadLeft(const QString& text, int width, const QString& pad);

// The truth of a text as the lists and grids store it: a non-zero number or
// the word "True" (any letter case) is true.
bool isTrue(QStringView text);

} // namespace format
