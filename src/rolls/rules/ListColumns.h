#pragma once

#include "platform/db/Query.h"
#include "platform/format/Money.h"

#include <QString>
#include <optional>

// The roll lists read their rows by position, in the order selected: a list
// may hold every roll of a location, and reading by column name costs a look-
// up per value. A NULL reads as "", nothing or 0 yards.
namespace rolls::listcolumns {

inline QString text(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

inline std::optional<int> number(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
}

inline std::optional<Money> yards(const db::Query& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? std::optional<Money>() : std::optional<Money>(Money::fromVariant(v));
}

} // namespace rolls::listcolumns
