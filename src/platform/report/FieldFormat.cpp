#include "platform/report/FieldFormat.h"

#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/format/Rounding.h"

#include <algorithm>

namespace report {

Value roundHalfEven(const Value& number, int decimals)
{
    if (number.type() == Value::Type::Money)
        return Value::money(number.toMoney().rounded(decimals, format::Rounding::HalfEven));
    if (number.type() != Value::Type::Number)
        return number;
    return Value::number(format::roundHalfEven(number.toDouble(), decimals));
}

QString fixedNumber(const Value& number, int decimals, const QString& separator)
{
    QString pattern = separator.isEmpty() ? QStringLiteral("0") : QStringLiteral("#,##0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    QString text = pageText(number, pattern);
    if (!separator.isEmpty() && separator != QStringLiteral(","))
        text.replace(u',', separator);
    return text;
}

void formatValue(const Value& value, const QString& pattern, QString& out)
{
    if (value.isNull()) {
        out.resize(0);
        return;
    }
    if (!pattern.isEmpty()) {
        switch (value.type()) {
        case Value::Type::Number:
            return format::number(value.toDouble(), pattern, out);
        case Value::Type::Money:
            return format::number(value.toMoney(), pattern, out);
        case Value::Type::Date:
        case Value::Type::DateTime:
            return format::date(value.toDate(), pattern, out);
        default:
            break;
        }
    }
    out = value.toString();
}

namespace {

// A figure a page shows in parentheses when it is negative: an amount, or a
// quantity shown with decimals (yards, "#,##0.00"); a count or a number
// shown whole keeps its minus, and so does a pattern with a form of its own
// for negatives.
bool inParentheses(const Value& value, const QString& pattern)
{
    if (pattern.contains(u';'))
        return false;
    if (value.type() == Value::Type::Money)
        return value.toMoney().isNegative();
    return value.type() == Value::Type::Number && value.toDouble() < 0 && pattern.contains(u'.');
}

} // namespace

void pageText(const Value& value, const QString& pattern, QString& out)
{
    if (!inParentheses(value, pattern)) {
        formatValue(value, pattern, out);
        return;
    }
    formatValue(value.type() == Value::Type::Money ? Value::money(-value.toMoney()) : Value::number(-value.toDouble()), pattern, out);
    // An amount that shows as nothing but zeros has no sign to show.
    if (std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c.isDigit() && c != u'0'; })) {
        out.prepend(u'(');
        out.append(u')');
    }
}

QString pageText(const Value& value, const QString& pattern)
{
    QString text;
    pageText(value, pattern, text);
    return text;
}

QString formatValue(const Value& value, const QString& pattern)
{
    QString text;
    formatValue(value, pattern, text);
    return text;
}

} // namespace report
