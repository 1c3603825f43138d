#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/Query.h"

#include <QString>

// How the navigators' queries are built: conditions with their values.
// (Their rows are read by position, db::Query::text(int) and the like: a
// search may read every order.)
namespace ordernav {

inline db::BoundStatement condition(const QString& sql, const QVariant& value) { return {sql, {value}}; }

// The condition when `set`, else none.
inline db::BoundStatement conditionWhen(bool set, const QString& sql, const QVariant& value)
{
    return set ? condition(sql, value) : db::BoundStatement{};
}

} // namespace ordernav
