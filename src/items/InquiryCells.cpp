#include "items/InquiryCells.h"

#include "platform/db/Query.h"
#include "platform/format/Dates.h"
#include "platform/format/Money.h"
#include "shell/AppState.h"

namespace items {

QString cellText(const QVariant& value, Cell kind)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (kind) {
    case Cell::Number:
        return Money::fromVariant(value).toString();
    case Cell::Date:
        return format::shortDate(db::toDate(value));
    case Cell::DateTime:
        return format::shortDateTime(db::toDateTime(value));
    case Cell::Text:
        break;
    }
    return value.toString();
}

QDate earliestShownDate()
{
    const QDate access = shell::AppState.CurrentUserAccessDate;
    return access.isValid() ? access : shell::defaultAccessDate();
}

} // namespace items
