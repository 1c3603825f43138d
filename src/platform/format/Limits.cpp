/*
 * Tests amounts against a field's sign and limit and words the refusal when they fail. accepts()
 * holds the whole rule, for amounts already in Money and for typed text alike. Typed text goes
 * through checkTyped() first, and the functions that return an amount differ only in which of its
 * four readings they turn into nothing, zero or an exception.
 */
#include "platform/format/Limits.h"

#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace format {

namespace {

QString figure(const Money& m)
{
    return number(m, u"#,##0.####");
}

} // namespace

bool accepts(const NumberField& field, const Money& value)
{
    if (value.isNegative() && field.sign == Sign::NotNegative)
        return false;
    if (value > Money() && field.sign == Sign::NotPositive)
        return false;
    // Both ends belong to the range: with a limit of 100, 100 passes and 100.0001 does not.
    // Negating the limit cannot throw, since Money's range is symmetric.
    if (value > field.limit.largest || value < -field.limit.largest)
        return false;
    // 2.5 is 25000 units and leaves 5000, so a count refuses it; -3 leaves 0 and passes this test.
    return !field.limit.whole || value.units() % Money::Scale == 0;
}

QString refusalText(const NumberField& field)
{
    const Money& largest = field.limit.largest;
    // All four texts go in with one arg() call, so a percent sign in a field's name ("Tax %") is
    // never taken for a place marker.
    return u"%1 must be a %2number from %3 to %4."_s.arg(field.name, field.limit.whole ? u"whole "_s : QString(),
                                                         field.sign == Sign::NotNegative ? u"0"_s : figure(-largest),
                                                         field.sign == Sign::NotPositive ? u"0"_s : figure(largest));
}

QString refusalText(const NumberField& field, int line)
{
    // NumberField only views its name, so this string must stay alive until the call below has
    // built its text.
    const QString lineName = u"%1 on line %2"_s.arg(field.name).arg(line);
    return refusalText(NumberField{lineName, field.limit, field.sign});
}

void requireAccepted(const NumberField& field, const Money& value)
{
    if (!accepts(field, value))
        throw RangeError(refusalText(field));
}

void requireAccepted(const NumberField& field, const Money& value, int line)
{
    if (!accepts(field, value))
        throw RangeError(refusalText(field, line));
}

TypedCheck checkTyped(const NumberField& field, QStringView text)
{
    if (text.trimmed().isEmpty())
        return TypedCheck::Empty;
    if (const std::optional<Money> m = toMoney(text))
        return accepts(field, *m) ? TypedCheck::Accepted : TypedCheck::Refused;
    // A number money cannot hold ("1e308") is refused like any number past the limit.
    return toNumber(text) ? TypedCheck::Refused : TypedCheck::NotNumber;
}

std::optional<Money> typedValue(const NumberField& field, QStringView text)
{
    switch (checkTyped(field, text)) {
    case TypedCheck::Empty:
        return std::nullopt;
    case TypedCheck::Accepted:
        return toMoney(text);
    case TypedCheck::NotNumber:
    case TypedCheck::Refused:
        break;
    }
    throw RangeError(refusalText(field));
}

Money typedValueOrZero(const NumberField& field, QStringView text)
{
    return typedValue(field, text).value_or(Money());
}

std::optional<Money> typedNumber(const NumberField& field, QStringView text)
{
    switch (checkTyped(field, text)) {
    case TypedCheck::Empty:
    case TypedCheck::NotNumber:
        return std::nullopt;
    case TypedCheck::Accepted:
        return toMoney(text);
    case TypedCheck::Refused:
        break;
    }
    throw RangeError(refusalText(field));
}

Money acceptedOrZero(const NumberField& field, QStringView text)
{
    if (checkTyped(field, text) != TypedCheck::Accepted)
        return Money();
    return toMoney(text).value_or(Money());
}

QString tooManyLinesText(QStringView document)
{
    return u"%1 holds at most %2 lines."_s.arg(document, number(Money::fromWhole(limits::DocumentLines), u"#,##0"));
}

} // namespace format
