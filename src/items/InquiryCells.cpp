/*
 * Turns database values into grid cells of the kind a column asks for, and works out the first day
 * the dated lists show from the current user's state.
 */
#include "items/InquiryCells.h"

#include "platform/db/Query.h"
#include "platform/format/Money.h"
#include "shell/AppState.h"

namespace items {

grid::Cell inquiryCell(const QVariant& value, grid::Value::Kind kind)
{
    using Kind = grid::Value::Kind;
    if (!value.isValid() || value.isNull())
        return grid::Cell(grid::Value());
    switch (kind) {
    case Kind::Integer: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // Without the test of `ok`, text such as "A12" would show as 0, the result of a failed
        // conversion.
        return ok ? grid::Cell(n) : grid::Cell(value.toString());
    }
    case Kind::Money:
        return grid::Cell(Money::fromVariant(value));
    case Kind::Date:
        return grid::Cell(db::toDate(value));
    case Kind::DateTime:
        return grid::Cell(db::toDateTime(value));
    case Kind::Null:
    case Kind::Text:
        break;
    }
    return grid::Cell(value.toString());
}

QDate earliestShownDate()
{
    const QDate access = shell::AppState.CurrentUserAccessDate;
    return access.isValid() ? access : shell::defaultAccessDate();
}

} // namespace items
