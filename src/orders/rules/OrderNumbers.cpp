/*
 * Checks with one existence query whether a customer's PO number is already taken by a stored
 * order.
 */
#include "orders/rules/OrderNumbers.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

bool orderNumberInUse(db::Connection& c, const QString& orderNumber, std::optional<int> ownOrderId)
{
    const QString number = db::nameKey(orderNumber);
    if (number.isEmpty())
        return false;
    // A new order has no ID to leave out, so without one a match on any stored order counts.
    if (ownOrderId)
        return db::exists(c, u"SELECT 1 FROM Orders WHERE OrderNumber = ? AND ID <> ? LIMIT 1"_s, {number, *ownOrderId});
    return db::exists(c, u"SELECT 1 FROM Orders WHERE OrderNumber = ? LIMIT 1"_s, {number});
}

} // namespace orders
