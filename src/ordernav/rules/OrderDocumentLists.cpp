#include "ordernav/rules/OrderDocumentLists.h"

#include "ordernav/rules/RowReading.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Money.h"

using namespace Qt::StringLiterals;

namespace ordernav {

db::KeysetList documentOrdersList(const QDate& accessDate)
{
    return {db::Keyset(u"ID"_s, u"Orders"_s, {u"OrderDate >= ?"_s, {accessDate}}), {{u"ID"_s, true}}, {}, u"ID"_s};
}

namespace {
// Newest first: the first one after `after` is the greatest number below it.
std::optional<int> firstAfter(db::Connection& c, const QDate& accessDate, int after, const db::BoundStatement& is)
{
    db::Query q(c, db::BoundStatement{u"SELECT MAX(ID) FROM Orders WHERE OrderDate >= ? AND ID < ? AND "_s,
                                      {accessDate, after}}
                       + is);
    q.exec();
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt();
}
} // namespace

std::optional<int> documentOrderAfter(db::Connection& c, const QDate& accessDate, int after, int id)
{
    return firstAfter(c, accessDate, after, {u"ID = ?"_s, {id}});
}

std::optional<int> documentOrderAfter(db::Connection& c, const QDate& accessDate, int after, const QString& digits)
{
    return firstAfter(c, accessDate, after,
                      {u"CAST(ID AS TEXT) LIKE ?"_s + QString::fromLatin1(db::LikeEscape), {db::likeStartsWith(digits)}});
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
        out.append({u"%1 - %2 - %3"_s.arg(line).arg(q.text(u"ItemName"_s), shown), line});
    }
    return out;
}

} // namespace ordernav
