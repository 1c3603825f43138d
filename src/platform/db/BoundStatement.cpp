/*
 * Joins conditions in order; none is put in parentheses, so one holding an OR must bring its own.
 */
#include "platform/db/BoundStatement.h"

namespace db {

BoundStatement allOf(std::initializer_list<BoundStatement> conditions)
{
    BoundStatement out;
    for (const BoundStatement& c : conditions) {
        if (c.isEmpty())
            continue;
        if (!out.isEmpty())
            out.sql += QStringLiteral(" AND ");
        out += c;
    }
    return out;
}

} // namespace db
