/*
 * Supplies choices for order documents: the orders dated on or after the access date, and the item
 * lines of one order, keyed by item number.
 */
#include "ordernav/rules/OrderDocumentLists.h"

#include "ordernav/rules/RowReading.h"
#include "platform/db/Query.h"
#include "platform/format/Money.h"

using namespace Qt::StringLiterals;

namespace ordernav {

db::EntryList documentOrdersList(const QDate& accessDate)
{
    return db::numberList(u"Orders"_s, u"ID"_s, {u"OrderDate >= ?"_s, {accessDate}}, true);
}

QList<core::ListEntry> pickTicketLines(db::Connection& c, int orderId)
{
    db::Query q(c, u"SELECT ItemNumber, ItemName, Quantity FROM OrderItems WHERE OrderID = ? ORDER BY ItemNumber"_s);
    q.exec({orderId});
    QList<core::ListEntry> out;
    while (q.next()) {
        const int line = q.value(0).toInt();
        const QVariant quantity = q.value(2);
        const QString shown = quantity.isNull() ? QString() : Money::fromVariant(quantity).toString();
        // Name and quantity go into one arg call, so a "%3" inside a name stays text. A null
        // quantity leaves the end blank instead of showing zero.
        out.append({u"%1 - %2 - %3"_s.arg(line).arg(q.text(u"ItemName"_s), shown), line});
    }
    return out;
}

} // namespace ordernav
