#include "platform/db/Keyset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// The rows that come after `after` in an order whose terms run ascending
// (NULL first) or descending (NULL last) as `down` says, from term `i` on.
// Written with plain comparisons both engines read alike; a NULL value is
// placed by IS NULL, as no comparison with NULL is true.
BoundStatement after(const std::vector<OrderTerm>& order, const std::vector<bool>& down, const QVariantList& values,
                     size_t i)
{
    const QString& k = order[i].sql;
    const QVariant& v = values[qsizetype(i)];
    const bool last = i + 1 == order.size();
    if (last)
        return {u"%1 %2 ?"_s.arg(k, down[i] ? u"<"_s : u">"_s), {v}};
    const BoundStatement rest = after(order, down, values, i + 1);
    if (v.isNull()) {
        if (down[i]) // NULL comes last: only the ties remain
            return u"(%1 IS NULL AND "_s.arg(k) + rest + u")"_s;
        return u"(%1 IS NOT NULL OR (%1 IS NULL AND "_s.arg(k) + rest + u"))"_s;
    }
    BoundStatement s{down[i] ? u"(%1 < ? OR %1 IS NULL OR (%1 = ? AND "_s.arg(k)
                             : u"(%1 > ? OR (%1 = ? AND "_s.arg(k),
                     {v, v}};
    return s + rest + u"))"_s;
}

} // namespace

Keyset::Keyset(QString select, QString from, BoundStatement where)
    : m_select(std::move(select)), m_from(std::move(from)), m_where(std::move(where))
{
}

BoundStatement Keyset::page(const std::vector<OrderTerm>& order, const QVariantList& afterValues, int limit,
                            bool backward) const
{
    std::vector<bool> down;
    QStringList terms, values;
    for (const OrderTerm& t : order) {
        const bool d = t.descending != backward;
        down.push_back(d);
        terms << t.sql + (d ? u" DESC NULLS LAST"_s : u" NULLS FIRST"_s);
        values << t.sql;
    }
    BoundStatement seek;
    if (!afterValues.isEmpty() && afterValues.size() == qsizetype(order.size())) {
        // The first term bounds the rows on its own too, which lets an index
        // on it start at the place instead of at the first row.
        const QVariant& first = afterValues.front();
        if (order.size() > 1 && !first.isNull())
            seek = BoundStatement{down[0] ? u"(%1 <= ? OR %1 IS NULL)"_s.arg(order[0].sql)
                                          : u"%1 >= ?"_s.arg(order[0].sql),
                                  {first}};
        seek = allOf({seek, after(order, down, afterValues, 0)});
    }
    const BoundStatement where = allOf({m_where, seek});
    BoundStatement s{u"SELECT "_s + m_select + u", "_s + values.join(u", "_s) + u" FROM "_s + m_from, {}};
    if (!where.isEmpty())
        s += u" WHERE "_s + where;
    s += u" ORDER BY "_s + terms.join(u", "_s);
    if (limit > 0)
        s += BoundStatement{u" LIMIT ?"_s, {limit}};
    return s;
}

BoundStatement Keyset::count() const
{
    BoundStatement s{u"SELECT COUNT(*) FROM "_s + m_from, {}};
    if (!m_where.isEmpty())
        s += u" WHERE "_s + m_where;
    return s;
}

} // namespace db
