/*
 * Reads a kit's active items with one joined query and returns them as ID and name pairs, ready to
 * be entered as order lines.
 */
#include "orders/rules/KitMembers.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace orders {

QList<KitMember> activeKitMembers(db::Connection& c, const QString& kitName)
{
    // ItemID settles the order among items of equal name.
    db::Query q(c, u"SELECT k.ItemID AS ItemID, i.Name AS Name FROM KitItems k JOIN Item i ON i.ID = k.ItemID "
                   "WHERE k.KitName = ? AND i.Inactive = 0 ORDER BY i.Name, k.ItemID"_s);
    q.exec({db::nameKey(kitName)});
    QList<KitMember> members;
    while (q.next())
        members.append({q.toInt(u"ItemID"_s), q.text(u"Name"_s)});
    return members;
}

} // namespace orders
