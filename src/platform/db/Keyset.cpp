#include "platform/db/Keyset.h"

#include <QStringList>
#include <optional>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// A condition on a part's rows: none means no row meets it, an empty one
// that every row does.
using Condition = std::optional<BoundStatement>;

Condition both(const Condition& a, const Condition& b)
{
    if (!a || !b)
        return std::nullopt;
    if (a->isEmpty() || b->isEmpty())
        return a->isEmpty() ? b : a;
    return u"("_s + *a + u" AND "_s + *b + u")"_s;
}

Condition either(const Condition& a, const Condition& b)
{
    if (!a || !b)
        return a ? a : b;
    if (a->isEmpty() || b->isEmpty())
        return BoundStatement{};
    return u"("_s + *a + u" OR "_s + *b + u")"_s;
}

// Whether term `i` of a list's order is NULL in no row: declared so, or the
// last, which tells every row apart.
bool neverNull(const std::vector<OrderTerm>& order, size_t i)
{
    return order[i].neverNull || i + 1 == order.size();
}

// A term as ORDER BY reads it, `down` (descending) or up: NULL first going up
// and last going down, on both engines, where it may hold NULL; plainly where
// it holds none, so that PostgreSQL reads it from an index on a column that
// holds none (it takes a NULL order written out for one it must sort).
QString orderedBy(const QString& sql, bool down, bool never)
{
    if (never)
        return down ? sql + u" DESC"_s : sql;
    return sql + (down ? u" DESC NULLS LAST"_s : u" NULLS FIRST"_s);
}

// The order as one part reads it: each term's direction (`down`: descending,
// NULL last), whether the part knows it NULL in every row, and whether it is
// NULL in none.
struct PartOrder {
    const std::vector<OrderTerm>& terms;
    std::vector<bool> down;
    std::vector<bool> null;
    std::vector<bool> never;
};

// The rows that come after `values` from term `i` on. Written with plain
// comparisons both engines read alike; a NULL value is placed by IS NULL, as
// no comparison with NULL is true.
Condition after(const PartOrder& o, const QVariantList& values, size_t i)
{
    const QString& k = o.terms[i].sql;
    const QVariant& v = values[qsizetype(i)];
    const bool down = o.down[i];
    // The last term tells every row apart and is never NULL.
    if (i + 1 == o.terms.size())
        return BoundStatement{u"%1 %2 ?"_s.arg(k, down ? u"<"_s : u">"_s), {v}};
    const Condition rest = after(o, values, i + 1);
    if (o.null[i]) {
        if (v.isNull())
            return rest;
        // Every row's NULL comes before a value going up, after it going down.
        return down ? Condition(BoundStatement{}) : std::nullopt;
    }
    Condition beyond, tie;
    if (o.never[i] && !v.isNull()) {
        beyond = BoundStatement{u"%1 %2 ?"_s.arg(k, down ? u"<"_s : u">"_s), {v}};
        tie = BoundStatement{u"%1 = ?"_s.arg(k), {v}};
    } else if (v.isNull()) {
        if (!down) // NULL comes first: every other value follows it
            beyond = BoundStatement{u"%1 IS NOT NULL"_s.arg(k), {}};
        tie = BoundStatement{u"%1 IS NULL"_s.arg(k), {}};
    } else {
        beyond = down ? BoundStatement{u"(%1 < ? OR %1 IS NULL)"_s.arg(k), {v}}
                      : BoundStatement{u"%1 > ?"_s.arg(k), {v}};
        tie = BoundStatement{u"%1 = ?"_s.arg(k), {v}};
    }
    return either(beyond, both(tie, rest));
}

// The part's rows that come after `values` in the order (empty: from the
// first), its own condition with them; none when no row of it does.
Condition partRowsAfter(const KeysetPart& part, const std::vector<OrderTerm>& order, bool backward,
                        const QVariantList& values)
{
    PartOrder o{order, {}, {}, {}};
    for (size_t i = 0; i < order.size(); ++i) {
        o.down.push_back(order[i].descending != backward);
        o.null.push_back(part.nullTerms.contains(order[i].sql));
        o.never.push_back(neverNull(order, i));
    }
    Condition seek = BoundStatement{};
    if (!values.isEmpty() && values.size() == qsizetype(order.size())) {
        seek = after(o, values, 0);
        // The first term bounds the rows on its own too, which lets an index
        // on it start at the place instead of at the first row.
        const QVariant& first = values.front();
        if (seek && order.size() > 1 && !first.isNull() && !o.null[0])
            seek = both(BoundStatement{o.down[0] ? (o.never[0] ? u"%1 <= ?"_s : u"(%1 <= ? OR %1 IS NULL)"_s)
                                                       .arg(order[0].sql)
                                                 : u"%1 >= ?"_s.arg(order[0].sql),
                                       {first}},
                        seek);
    }
    if (!seek)
        return std::nullopt;
    return allOf({part.where, *seek});
}

// One part's rows in the order, `limit` at most (0: every one), after
// `values` (empty: from the first); none when no row of the part comes after.
std::optional<BoundStatement> partPage(const QString& select, const KeysetPart& part, const std::vector<OrderTerm>& order,
                                       bool backward, const QVariantList& values, int limit, bool named)
{
    QStringList terms, selected;
    for (size_t i = 0; i < order.size(); ++i) {
        const OrderTerm& t = order[i];
        if (!part.nullTerms.contains(t.sql))
            terms << orderedBy(t.sql, t.descending != backward, neverNull(order, i));
        selected << t.sql + (named ? u" AS keyset%1"_s.arg(selected.size() + 1) : QString());
    }
    const Condition rows = partRowsAfter(part, order, backward, values);
    if (!rows)
        return std::nullopt;
    const BoundStatement& where = *rows;
    const bool led = !part.leader.isEmpty() && !order.empty()
                     && order.front().sql.startsWith(part.leader + u'.', Qt::CaseInsensitive);
    BoundStatement s{u"SELECT "_s + select + u", "_s + selected.join(u", "_s) + u" FROM "_s
                         + (led ? part.ledFrom : part.from),
                     {}};
    if (!where.isEmpty())
        s += u" WHERE "_s + where;
    if (!terms.isEmpty())
        s += u" ORDER BY "_s + terms.join(u", "_s);
    if (limit > 0)
        s += BoundStatement{u" LIMIT ?"_s, {limit}};
    return s;
}

} // namespace

Keyset::Keyset(QString select, QString from, BoundStatement where, QString countFrom)
    : m_select(std::move(select)), m_parts{{std::move(from), std::move(where), {}, {}, {}, std::move(countFrom)}}
{
}

Keyset::Keyset(QString select, std::vector<KeysetPart> parts) : m_select(std::move(select)), m_parts(std::move(parts))
{
}

std::vector<BoundStatement> Keyset::pageParts(const std::vector<OrderTerm>& order, const QVariantList& afterValues,
                                              int limit, bool backward) const
{
    const bool named = m_parts.size() > 1;
    std::vector<BoundStatement> parts;
    for (const KeysetPart& part : m_parts)
        if (auto s = partPage(m_select, part, order, backward, afterValues, limit, named))
            parts.push_back(std::move(*s));
    return parts;
}

BoundStatement Keyset::page(const std::vector<OrderTerm>& order, const QVariantList& afterValues, int limit,
                            bool backward) const
{
    std::vector<BoundStatement> parts = pageParts(order, afterValues, limit, backward);
    if (parts.empty()) // no part holds a row after: a read that finds none
        return *partPage(m_select, {m_parts.front().from, {u"1 = 0"_s, {}}, {}, {}, {}}, order, backward, {}, limit,
                         m_parts.size() > 1);
    if (parts.size() == 1)
        return parts.front();
    // Each part's screen comes in the order through its own index; the few
    // rows they hold together are put in order once more.
    BoundStatement s;
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i ? u" UNION ALL "_s : QString()) + u"SELECT * FROM ("_s + parts[i] + u") keysetpart%1"_s.arg(i + 1);
    QStringList terms;
    for (size_t i = 0; i < order.size(); ++i)
        terms << orderedBy(u"keyset%1"_s.arg(i + 1), order[i].descending != backward, neverNull(order, i));
    s += u" ORDER BY "_s + terms.join(u", "_s);
    if (limit > 0)
        s += BoundStatement{u" LIMIT ?"_s, {limit}};
    return s;
}

BoundStatement Keyset::count() const
{
    BoundStatement s;
    for (const KeysetPart& part : m_parts) {
        BoundStatement one{u"SELECT COUNT(*) FROM "_s + (part.countFrom.isEmpty() ? part.from : part.countFrom), {}};
        if (!part.where.isEmpty())
            one += u" WHERE "_s + part.where;
        s += m_parts.size() == 1 ? one : (s.isEmpty() ? u"SELECT ("_s : u" + ("_s) + one + u")"_s;
    }
    return s;
}

Keyset Keyset::narrowed(const BoundStatement& condition) const
{
    Keyset k = *this;
    // Each in brackets: a condition of its own may join terms by OR.
    const auto bracketed = [](const BoundStatement& c) { return c.isEmpty() ? c : u"("_s + c + u")"_s; };
    for (KeysetPart& part : k.m_parts)
        part.where = allOf({bracketed(part.where), bracketed(condition)});
    return k;
}

namespace {

// An order's terms as ORDER BY gives them, reversed when `backward`; `list`:
// a list's own order, whose last term is NULL in no row (a group's rows'
// order may end in a column of a table a row has no row of).
QStringList orderTerms(const std::vector<OrderTerm>& order, bool backward, bool list)
{
    QStringList terms;
    for (size_t i = 0; i < order.size(); ++i)
        terms << orderedBy(order[i].sql, order[i].descending != backward,
                           list ? neverNull(order, i) : order[i].neverNull);
    return terms;
}

// Whether a page of `limit` groups reads by the rows' whole-list columns.
bool whole(int limit, const GroupRows& rows) { return limit <= 0 && !rows.wholeFrom.isEmpty(); }

// The rows' own column holding a term's value, or -1.
int heldColumn(const GroupRows& rows, const OrderTerm& t)
{
    for (const auto& [sql, column] : rows.termColumns)
        if (sql == t.sql)
            return column;
    return -1;
}

// A FROM clause with a row source put in place of its "%1".
BoundStatement fromWith(const QString& from, const BoundStatement& source)
{
    const qsizetype at = from.indexOf(u"%1"_s);
    return BoundStatement{from.left(at) + u"("_s, {}} + source + (u")"_s + from.mid(at + 2));
}

} // namespace

BoundStatement Keyset::groupPage(const std::vector<OrderTerm>& order, const QVariantList& after, int limit,
                                 bool backward, const GroupRows& rows) const
{
    // Every group at once reads by the rows' whole-list joins: with a page of
    // every group in its place, or else the list's table in the rows' own
    // joins, no page to join back to it.
    const bool paged = rows.wholeFrom.contains(u"%1"_s);
    const bool all = whole(limit, rows) && (paged || m_parts.size() == 1);
    QStringList values{all && !rows.wholeSelect.isEmpty() ? rows.wholeSelect : rows.select};
    for (const OrderTerm& t : order)
        if (heldColumn(rows, t) < 0)
            values << t.sql;
    BoundStatement s{u"SELECT "_s + values.join(u", "_s) + u" FROM "_s, {}};
    Condition where = rows.where;
    if (all && !paged) {
        s += rows.wholeFrom;
        where = both(partRowsAfter(m_parts.front(), order, backward, after), where);
    } else {
        s += fromWith(all ? rows.wholeFrom : rows.from, page(order, after, limit, backward));
    }
    if (!where)
        s += u" WHERE 1 = 0"_s;
    else if (!where->isEmpty())
        s += u" WHERE "_s + *where;
    s += u" ORDER BY "_s + (orderTerms(order, backward, true) + orderTerms(rows.order, backward, false)).join(u", "_s);
    return s;
}

std::vector<int> GroupRows::keyColumns(const std::vector<OrderTerm>& order, int columns) const
{
    int selected = 0;
    for (const OrderTerm& t : order)
        selected += heldColumn(*this, t) < 0 ? 1 : 0;
    std::vector<int> at;
    int next = columns - selected;
    for (const OrderTerm& t : order) {
        const int held = heldColumn(*this, t);
        at.push_back(held >= 0 ? held : next++);
    }
    return at;
}

BoundStatement Keyset::count(const GroupRows& rows) const
{
    BoundStatement groups;
    for (const KeysetPart& part : m_parts) {
        groups += (groups.isEmpty() ? QString() : u" UNION ALL "_s) + u"SELECT "_s + m_select + u" FROM "_s + part.from;
        if (!part.where.isEmpty())
            groups += u" WHERE "_s + part.where;
    }
    BoundStatement s = BoundStatement{u"SELECT COUNT(*) FROM "_s, {}} + fromWith(rows.from, groups);
    if (!rows.where.isEmpty())
        s += u" WHERE "_s + rows.where;
    return s;
}

} // namespace db
