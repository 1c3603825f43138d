#include "platform/db/EntryList.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace db {

std::optional<core::ListEntry> EntryList::firstAfter(Connection& c, const QVariantList& after,
                                                     const BoundStatement& condition) const
{
    Query q(c, list.query.narrowed(condition).page(list.order, after, 1));
    q.exec();
    if (!q.next())
        return std::nullopt;
    return read(q);
}

EntryList numberList(const QString& table, const QString& key, BoundStatement where, bool descending)
{
    return {{Keyset(key, table, std::move(where)), {{key, descending}}, {}, key},
            [](const Query& q) {
                const int number = q.value(0).toInt();
                return core::ListEntry{QString::number(number), number};
            },
            [key](const QVariant& k) { return BoundStatement{key + u" = ?"_s, {k.toInt()}}; },
            [key](const QString& typed) -> std::optional<BoundStatement> {
                return BoundStatement{u"CAST(%1 AS TEXT) LIKE ?"_s.arg(key) + QString::fromLatin1(LikeEscape),
                                      {likeStartsWith(typed)}};
            }};
}

} // namespace db
