/*
 * Converts between a cell's typed value and its text. The accessors test which alternative the
 * variant holds and come back empty on a mismatch, except that dates and date-times convert to
 * each other and number() also takes an Integer. plainText() writes a value out, and read() parses
 * typed text as the kind its caller names.
 */
#include "platform/grid/Cell.h"

#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"

namespace grid {

std::optional<qint64> Value::integer() const
{
    if (const auto* n = std::get_if<qint64>(&m_data))
        return *n;
    return std::nullopt;
}

std::optional<::Money> Value::money() const
{
    if (const auto* m = std::get_if<::Money>(&m_data))
        return *m;
    return std::nullopt;
}

std::optional<QDate> Value::date() const
{
    if (const auto* d = std::get_if<QDate>(&m_data))
        return *d;
    if (const auto* t = std::get_if<QDateTime>(&m_data))
        return t->date();
    return std::nullopt;
}

std::optional<QDateTime> Value::dateTime() const
{
    if (const auto* t = std::get_if<QDateTime>(&m_data))
        return *t;
    if (const auto* d = std::get_if<QDate>(&m_data))
        return QDateTime(*d, QTime(0, 0));
    return std::nullopt;
}

QString Value::text() const
{
    if (const auto* s = std::get_if<QString>(&m_data))
        return *s;
    return QString();
}

std::optional<::Money> Value::number() const
{
    if (const auto* m = std::get_if<::Money>(&m_data))
        return *m;
    if (const auto* n = std::get_if<qint64>(&m_data))
        return ::Money::fromWhole(*n);
    return std::nullopt;
}

QString Value::plainText() const
{
    // kind() is the variant's index, so Kind must list its members in the order of m_data's
    // alternatives; otherwise std::get throws here.
    switch (kind()) {
    case Kind::Null:
        return QString();
    case Kind::Text:
        return std::get<QString>(m_data);
    case Kind::Integer:
        return QString::number(std::get<qint64>(m_data));
    case Kind::Money:
        return std::get<::Money>(m_data).toString();
    case Kind::Date:
        return format::shortDate(std::get<QDate>(m_data));
    case Kind::DateTime:
        return format::shortDateTime(std::get<QDateTime>(m_data));
    }
    return QString();
}

std::optional<Value> Value::read(Kind kind, const QString& typed)
{
    // Tested before the blank check, so typed blanks stay Text and do not become Null.
    if (kind == Kind::Text)
        return Value(typed);
    // A Null value inside the optional is an accepted blank; an empty optional is a refusal.
    if (typed.trimmed().isEmpty())
        return Value();
    switch (kind) {
    case Kind::Null:
    case Kind::Text:
        break;
    case Kind::Integer:
        // Units are ten-thousandths: "12" is 120000, which divides evenly and gives 12, while
        // "12.5" is 125000, leaves 5000 and is refused.
        if (const auto m = format::toMoney(typed); m && m->units() % ::Money::Scale == 0)
            return Value(qint64(m->units() / ::Money::Scale));
        return std::nullopt;
    case Kind::Money:
        if (const auto m = format::toMoney(typed))
            return Value(*m);
        return std::nullopt;
    case Kind::Date:
        if (const auto d = format::parseDate(typed))
            return Value(*d);
        return std::nullopt;
    case Kind::DateTime:
        if (const auto t = format::parseDateTime(typed))
            return Value(*t);
        return std::nullopt;
    }
    // Reached for Kind::Null, where any typed text gives a Null value.
    return Value();
}

QStringList texts(const Cells& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const Cell& c : cells)
        out << c.text;
    return out;
}

} // namespace grid
