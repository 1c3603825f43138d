#include "platform/report/FieldFormat.h"

#include <QStringList>
#include <cmath>

namespace report {

namespace {

// The digits of |value| rounded to `decimals`, as "1234.50" (no sign, no grouping).
QString plainDigits(const Value& value, int decimals)
{
    const Value r = roundHalfEven(value, decimals);
    if (r.type() == Value::Type::Money) {
        const std::int64_t units = std::llabs(r.toMoney().units());
        const std::int64_t whole = units / ::Money::Scale;
        std::int64_t frac = units % ::Money::Scale;
        QString s = QString::number(whole);
        if (decimals > 0) {
            QString f = QString::number(frac).rightJustified(4, u'0');
            if (decimals <= 4)
                f = f.left(decimals);
            else
                f += QString(decimals - 4, u'0');
            s += u'.' + f;
        }
        return s;
    }
    return QString::number(std::fabs(r.toDouble()), 'f', decimals);
}

QString group(const QString& integerDigits, const QString& separator)
{
    if (separator.isEmpty())
        return integerDigits;
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits.at(i);
    }
    return out;
}

bool isZeroDigits(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

QString literal(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"')
            continue;
        if (c == u'\\' && i + 1 < s.size()) {
            out += s.at(++i);
            continue;
        }
        out += c;
    }
    return out;
}

QString formatNumber(const Value& value, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    const double d = value.toDouble();
    const bool negative = value.type() == Value::Type::Money ? value.toMoney().isNegative() : d < 0;
    QString section = sections.at(0);
    bool writeMinus = negative;
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        writeMinus = false;
    }

    const qsizetype first = section.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    if (first < 0)
        return literal(section);
    qsizetype last = first;
    for (qsizetype i = first; i < section.size(); ++i)
        if (QStringLiteral("0#.,").contains(section.at(i)))
            last = i;
    QString prefix = literal(section.left(first));
    QString suffix = literal(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);

    Value v = value;
    if (prefix.contains(u'%') || suffix.contains(u'%'))
        v = value.type() == Value::Type::Money ? Value::money(value.toMoney() * 100) : Value::number(d * 100);

    const qsizetype dot = body.indexOf(u'.');
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    const int maxDecimals = int(fracPart.count(u'0') + fracPart.count(u'#'));
    const int minDecimals = int(fracPart.count(u'0'));
    const int minInteger = int(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');

    const QString digits = plainDigits(v, maxDecimals);
    QString whole = digits.section(u'.', 0, 0);
    QString frac = digits.contains(u'.') ? digits.section(u'.', 1) : QString();
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    if (whole == QStringLiteral("0") && minInteger == 0)
        whole.clear();
    whole = whole.rightJustified(minInteger, u'0');
    QString number = grouping ? group(whole, QStringLiteral(",")) : whole;
    if (!frac.isEmpty())
        number += u'.' + frac;

    if (sections.size() >= 3 && isZeroDigits(number) && !sections.at(2).isEmpty())
        return formatNumber(Value::number(0), sections.at(2));
    if (writeMinus && !isZeroDigits(number))
        prefix.prepend(u'-');
    return prefix + number + suffix;
}

} // namespace

Value roundHalfEven(const Value& number, int decimals)
{
    if (number.type() == Value::Type::Money) {
        if (decimals >= 4)
            return number;
        std::int64_t factor = 1;
        for (int i = decimals; i < 4; ++i)
            factor *= 10;
        const std::int64_t units = number.toMoney().units();
        std::int64_t q = units / factor;
        const std::int64_t rem = units % factor;
        const std::int64_t twice = 2 * std::llabs(rem);
        if (twice > factor || (twice == factor && (q % 2 != 0)))
            q += units < 0 ? -1 : 1;
        return Value::money(::Money::fromUnits(q * factor));
    }
    if (number.type() != Value::Type::Number)
        return number;
    const double scale = std::pow(10.0, decimals);
    const double scaled = number.toDouble() * scale;
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    double r;
    if (std::fabs(diff - 0.5) < 1e-9)
        r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1;
    else
        r = std::round(scaled);
    return Value::number(r / scale);
}

QString fixedNumber(const Value& number, int decimals, const QString& separator)
{
    const QString digits = plainDigits(number, std::max(0, decimals));
    QString whole = digits.section(u'.', 0, 0);
    const QString frac = digits.contains(u'.') ? digits.section(u'.', 1) : QString();
    QString out = group(whole, separator);
    if (!frac.isEmpty())
        out += u'.' + frac;
    const bool negative = number.type() == Value::Type::Money ? number.toMoney().isNegative() : number.toDouble() < 0;
    if (negative && !isZeroDigits(out))
        out.prepend(u'-');
    return out;
}

QString formatValue(const Value& value, const QString& pattern)
{
    if (value.isNull())
        return {};
    if (pattern.isEmpty())
        return value.toString();
    switch (value.type()) {
    case Value::Type::Number:
    case Value::Type::Money:
        return formatNumber(value, pattern);
    case Value::Type::Date:
        return value.toDate().toString(pattern);
    case Value::Type::DateTime:
        return value.toDateTime().toString(pattern);
    default:
        return value.toString();
    }
}

} // namespace report
