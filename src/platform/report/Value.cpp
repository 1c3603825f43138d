/*
 * Converts a report value from the type it holds to the one a caller asks for, and puts two values
 * in order. Each conversion checks the held type before reading it, so std::get always matches,
 * and a type with no conversion gives an empty or zero result instead of an error. Comparison
 * settles Null first, then pairs of like types, mostly through those same conversions, and last
 * falls back to the order of the types. Type is the variant's index, so the enum and the variant's
 * alternatives must stay in the same order.
 */
#include "platform/report/Value.h"

#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"

namespace report {

bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_data);
    case Type::Number:
        return std::get<double>(m_data) != 0.0;
    case Type::Money:
        return !std::get<::Money>(m_data).isZero();
    default:
        return false;
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Number:
        return std::get<double>(m_data);
    case Type::Money:
        return std::get<::Money>(m_data).toDouble();
    case Type::Bool:
        // A Bool counts here although isNumeric() is false for it, so compare() never takes a Bool
        // through this.
        return std::get<bool>(m_data) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

::Money Value::toMoney() const
{
    if (type() == Type::Money)
        return std::get<::Money>(m_data);
    if (type() == Type::Number)
        return ::Money::fromDouble(std::get<double>(m_data));
    return {};
}

QDate Value::toDate() const
{
    if (type() == Type::Date)
        return std::get<QDate>(m_data);
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data).date();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data);
    // A bare date becomes midnight local time, which lets compare() set it against a date with a
    // time.
    if (type() == Type::Date)
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    return {};
}

QByteArray Value::toBytes() const
{
    if (type() == Type::Bytes)
        return std::get<QByteArray>(m_data);
    if (type() == Type::String)
        return std::get<QString>(m_data).toUtf8();
    return {};
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Bool:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Number:
        return format::generalNumber(std::get<double>(m_data));
    case Type::Money:
        return std::get<::Money>(m_data).toString();
    case Type::String:
        return std::get<QString>(m_data);
    case Type::Date:
        return format::shortDate(std::get<QDate>(m_data));
    case Type::DateTime:
        return format::shortDateTime(std::get<QDateTime>(m_data));
    case Type::Bytes:
        // Bytes have no text, so they read the same as Null here.
        return {};
    }
    return {};
}

QString Value::typeName(Type t)
{
    switch (t) {
    case Type::Null: return QStringLiteral("null");
    case Type::Bool: return QStringLiteral("boolean");
    case Type::Number: return QStringLiteral("number");
    case Type::Money: return QStringLiteral("money");
    case Type::String: return QStringLiteral("text");
    case Type::Date: return QStringLiteral("date");
    case Type::DateTime: return QStringLiteral("date-time");
    case Type::Bytes: return QStringLiteral("bytes");
    }
    return {};
}

namespace {

// Keeps the sign of a fraction: a difference of 0.4 cast to int would be 0 and pass for equal.
int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// A name as the database compares it: without its trailing blanks.
QStringView nameKey(const QString& s)
{
    // The result is a view into `s`, which must outlive it. Leading blanks stay, and a text of
    // blanks alone becomes empty.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return QStringView(s).left(n);
}

bool isDateLike(Value::Type t) { return t == Value::Type::Date || t == Value::Type::DateTime; }

} // namespace

int compare(const Value& a, const Value& b)
{
    using T = Value::Type;
    // With only `a` Null this is 0 - 1 = -1, and with both Null it is 0.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // Must come before the numeric test, which two Money values also pass and which would compare
    // them as doubles.
    if (a.type() == T::Money && b.type() == T::Money) {
        const auto x = a.toMoney(), y = b.toMoney();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.isNumeric() && b.isNumeric())
        return sign(a.toDouble() - b.toDouble());
    if (a.type() == T::Bool && b.type() == T::Bool)
        return int(a.toBool()) - int(b.toBool());
    if (a.type() == T::String && b.type() == T::String) {
        const QString &x = *a.stringIf(), &y = *b.stringIf();
        // Rows bound from a query share the text of a name that repeats.
        if (x.constData() == y.constData() && x.size() == y.size())
            return 0;
        // "Smith " and "SMITH" give 0. Callers may rely only on the sign of the result.
        return nameKey(x).compare(nameKey(y), Qt::CaseInsensitive);
    }
    if (isDateLike(a.type()) && isDateLike(b.type())) {
        // A Date equals a DateTime at midnight of that day and sorts before any later time on it.
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.type() == T::Bytes && b.type() == T::Bytes)
        return a.toBytes() < b.toBytes() ? -1 : (b.toBytes() < a.toBytes() ? 1 : 0);
    // Like types have all returned above, so this is never 0: a Bool (1) against a String (4)
    // gives -3. Reordering Type changes this order.
    return int(a.type()) - int(b.type());
}

} // namespace report
