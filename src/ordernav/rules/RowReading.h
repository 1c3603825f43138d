#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/Query.h"
#include "platform/format/Money.h"

#include <QString>
#include <optional>

// How the navigators' queries are built and read: conditions with their
// values, and columns read by position (a search may read every order).
namespace ordernav {

inline db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

// The condition when `set`, else none.
inline db::BoundStatement conditionWhen(bool set, const QString& sql, const QVariant& value)
{
    return set ? condition(sql, value) : db::BoundStatement{};
}

// A query of the statement, its values bound, run.
inline void run(db::Query& q, const db::BoundStatement& s)
{
    for (const QVariant& v : s.values)
        q.bind(v);
    q.exec();
}

// NULL reads as "" or nothing.
inline QString textAt(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

inline std::optional<Money> moneyAt(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? std::nullopt : std::optional<Money>(Money::fromVariant(v));
}

inline std::optional<int> intAt(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

} // namespace ordernav
