/*
 * Reads a list in pages by remembering the order's values in the first and last rows read and
 * querying on from there. next, last and previous all go through read, which passes each row to
 * the subclass's readRow, picks up its key values and has pageRead make the grid rows.
 * OutlinePages builds on this to put summary lines above the groups and to count them.
 */
#include "platform/grid/KeysetPages.h"

#include "platform/db/Connection.h"

#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace grid {

KeysetPages::KeysetPages(db::Connection& c, db::KeysetList list, std::optional<db::GroupRows> groups)
    : m_c(c), m_list(std::move(list)), m_groups(std::move(groups)), m_order(m_list.order)
{
}

bool KeysetPages::orderBy(int col, Qt::SortOrder order)
{
    if (col < 0) {
        m_order = m_list.order;
    } else {
        if (col >= m_list.columnOrder.size() || m_list.columnOrder.at(col).isEmpty())
            return false;
        const bool down = order == Qt::DescendingOrder;
        const QString& by = m_list.columnOrder.at(col);
        // The id follows in the same direction, so rows with equal values in the column are still
        // put in order.
        m_order = {{by, down, by == m_list.id}, {m_list.id, down}};
    }
    restart();
    return true;
}

void KeysetPages::restart()
{
    m_first.clear();
    m_last.clear();
    m_started = true;
}

QList<SourceRow> KeysetPages::read(const QVariantList& after, int limit, bool backward)
{
    const int asked = pageLimit(limit);
    db::Query q(m_c, m_groups ? m_list.query.groupPage(m_order, after, asked, backward, *m_groups)
                              : m_list.query.page(m_order, after, asked, backward));
    q.exec();
    QVariantList first, last;
    bool any = false;
    std::vector<int> keys; // the columns holding the order's values
    while (q.next()) {
        if (keys.empty()) {
            const int columns = q.record().count();
            if (m_groups) {
                keys = m_groups->keyColumns(m_order, columns);
            } else {
                // Without groups the order's values are the query's last columns, one per term:
                // with 7 columns and 2 terms, columns 5 and 6.
                for (int i = columns - int(m_order.size()); i < columns; ++i)
                    keys.push_back(i);
            }
        }
        readRow(q);
        last.clear();
        for (int k : keys)
            last.append(q.value(k));
        if (!any)
            first = last;
        any = true;
    }
    QList<SourceRow> rows = pageRead(backward);
    if (any) {
        // Read backwards the first row read is the nearest: the list's last.
        if (backward)
            std::swap(first, last);
        // Reading on moves only the far end and reading back only the near one; the first read
        // after a restart sets both. A read without rows changes neither, nor m_started.
        if (m_started || backward)
            m_first = first;
        if (m_started || !backward)
            m_last = last;
        m_started = false;
    }
    return rows;
}

QList<SourceRow> KeysetPages::next(int limit)
{
    // An empty m_last would query from the top again, which is right only just after a restart.
    if (!m_started && m_last.isEmpty())
        return {};
    return read(m_last, limit, false);
}

QList<SourceRow> KeysetPages::last(int limit)
{
    // The restart makes read set both ends, so previous() then carries on above these rows.
    restart();
    return read({}, limit, true);
}

QList<SourceRow> KeysetPages::previous(int limit)
{
    if (m_first.isEmpty())
        return {};
    return read(m_first, limit, true);
}

int KeysetPages::count()
{
    db::Query q(m_c, countStatement());
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// The order is not included, so a place fits only the order it was taken under.
QVariant KeysetPages::place() const { return QVariantList{QVariant(m_first), QVariant(m_last), m_started}; }

void KeysetPages::setPlace(const QVariant& place)
{
    const QVariantList at = place.toList();
    m_first = at.value(0).toList();
    m_last = at.value(1).toList();
    m_started = at.value(2).toBool();
}

std::optional<CountQuery> KeysetPages::countQuery() const { return CountQuery{m_c.settings(), countStatement()}; }

OutlinePages::OutlinePages(db::Connection& c, db::KeysetList groups, db::GroupRows rows, SubtotalRule rule,
                           bool collapsed, std::function<Cells(const db::Query&)> read,
                           std::function<void(QList<SourceRow>&)> complete)
    : KeysetPages(c, std::move(groups), rows), m_rows(std::move(rows)), m_rule(std::move(rule)),
      m_collapsed(collapsed), m_read(std::move(read)), m_complete(std::move(complete))
{
}

QList<SourceRow> OutlinePages::pageRead(bool backward)
{
    QList<Cells> page = std::exchange(m_page, {});
    if (backward)
        std::reverse(page.begin(), page.end());
    // Needs list order: a summary line copies cells from its group's first row, so a backward page
    // is reversed before this.
    QList<SourceRow> out = outlined(m_rule, std::move(page), m_collapsed);
    if (m_complete)
        m_complete(out);
    return out;
}

// Adds the groups to their rows: 4 groups holding 10 rows in all count as 14.
db::BoundStatement OutlinePages::countStatement() const
{
    // A summary line stands above each group.
    return u"SELECT ("_s + list().query.count(m_rows) + u") + ("_s + KeysetPages::countStatement() + u")"_s;
}

} // namespace grid
