#pragma once

#include "platform/format/Money.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The number display formats of the program, written as the screens quote
// them: "$#,###.##", "#,###.##", "#,##0.00", "$#,##0.00",
// "$#,##0.00;($#,##0.00)", "0", "0.00", "$0,00#.##", and the named formats
// "General Number", "Currency", "Fixed", "Standard", "Percent".
//
// Pattern rules: up to three sections separated by ";" (positive; negative;
// zero). '0' is a digit that always shows, '#' one that shows only when
// needed; once a '0' appears in the whole part every digit to its right
// shows. ',' between digit places groups thousands, '.' is the decimal point,
// '%' multiplies by 100; "quoted text", \x and every other character are
// literal. With one section a negative value is shown with a leading "-"
// ("-$5.5"); with two, the negative section shows the value without its sign.
// Rounding is half away from zero, judged on the value's 15-digit decimal
// form, so 2.675 shows as 2.68; a value that rounds to zero shows as zero,
// never as "-0".
//
// Where '#' leaves no digits the pattern would show a bare point ("$5.",
// "$."): a whole number shows without the point and zero shows as one "0"
// ("$5", "$0"); fractions keep the dropped leading zero (".75", "$.5").
namespace format {

QString number(double value, QStringView pattern);
QString number(const Money& value, QStringView pattern);
// The same into `out`, which keeps its room: a writer formatting value after
// value into one string allocates nothing once that is large enough.
void number(double value, QStringView pattern, QString& out);
void number(const Money& value, QStringView pattern, QString& out);

// A cell's or box's text under a display format: a number (by the strict
// conversion, display characters accepted) is formatted, any other text is
// shown as it stands.
QString displayText(const QString& text, QStringView pattern);

// Plain number text as the program writes numbers back into boxes and cells:
// up to 15 significant digits, no grouping, no trailing zeros, no point for a
// whole number, a leading "-" ("45.5", "120", "-3", "0.0001", "1E+20").
QString generalNumber(double value);

// A count with its noun: "1 roll", "12 rolls", "0 rolls".
QString counted(qint64 n, QStringView one, QStringView many);

// "$#,##0.00;($#,##0.00)": the money boxes' display.
inline constexpr auto MoneyBoxFormat = u"$#,##0.00;($#,##0.00)";
// "$#,##0.00": money in grids and in the boxes that show a figure, its cents
// always shown ("$24.00", "$1,406.80", "$0.00"). The screens were drawn with
// "$#,###.##", which drops the cents a figure does not need ("$24", "$1,406.8").
inline constexpr auto GridMoneyFormat = u"$#,##0.00";
// A percent stored as its number of hundredths (Tax 7 is 7 %), shown as a
// percent with the places it has: "7%", "7.5%", "8.875%".
inline constexpr auto GridPercentFormat = u"0.####\"%\"";
// "#,##0.##": yards and other quantities in grids, with the places they
// have ("1,406.8", "0.93"). The screens' "#,###.##" shows ".93".
inline constexpr auto GridQuantityFormat = u"#,##0.##";
// "#,##0.00": weights, in grids and boxes alike, always with two decimals
// ("188.00", "71.25", "2.95"), so that a column of weights reads evenly.
inline constexpr auto WeightFormat = u"#,##0.00";

// A figure by its kind, as every list, box and caption shows it: yards and
// other quantities "7,200", "-172.5"; money "$1,406.80".
QString quantity(const Money& value);
QString money(const Money& value);

// A yes/no flag as the screens show it: "Yes" or "No".
QString yesNo(bool on);

// An address on one line: its parts joined by ", ", the state and zip by a
// space, parts left empty dropped ("Heritage St, Atlanta, GA 30301").
QString addressLine(const QStringList& parts, QStringView state, QStringView zip);

} // namespace format
