/*
 * Serves the rows of a RowSource as pages. What has been read is one range of indexes: next moves
 * its end on, previous moves its start back, and last sets it to the list's tail. Rows are made by
 * the source's callback as a page asks for them and are not kept here.
 */
#include "platform/grid/PageSource.h"

#include <algorithm>

namespace grid {

namespace {

// Rows [first, end) have been read.
class ListPages : public PageSource {
public:
    explicit ListPages(RowSource s) : m_source(std::move(s))
    {
        // Without a callback the count becomes 0, so rows() has no index to call it with.
        m_source.count = m_source.row ? std::max(0, m_source.count) : 0;
    }

    bool orderBy(int col, Qt::SortOrder) override
    {
        if (col >= 0)
            return false;
        restart();
        return true;
    }
    void restart() override { m_first = m_end = 0; }
    QList<SourceRow> next(int limit) override
    {
        // Cut off at the list's end: with 120 rows, 100 of them read and a limit of 50, this gives
        // the remaining 20.
        const int to = limit > 0 ? std::min(m_source.count, m_end + limit) : m_source.count;
        QList<SourceRow> out = rows(m_end, to);
        m_end = to;
        return out;
    }
    QList<SourceRow> last(int limit) override
    {
        m_end = m_source.count;
        m_first = std::max(0, m_end - limit);
        return rows(m_first, m_end);
    }
    QList<SourceRow> previous(int limit) override
    {
        const int from = std::max(0, m_first - limit);
        QList<SourceRow> out = rows(from, m_first);
        m_first = from;
        return out;
    }
    int count() override { return m_source.count; }
    QVariant place() const override { return QVariantList{m_first, m_end}; }
    void setPlace(const QVariant& place) override
    {
        const QVariantList at = place.toList();
        m_first = at.value(0).toInt();
        m_end = at.value(1).toInt();
    }

private:
    QList<SourceRow> rows(int from, int to) const
    {
        QList<SourceRow> out;
        out.reserve(std::max(0, to - from));
        for (int i = from; i < to; ++i)
            out.append(m_source.row(i));
        return out;
    }

    RowSource m_source;
    int m_first = 0;
    int m_end = 0;
};

} // namespace

std::shared_ptr<PageSource> listPages(RowSource source) { return std::make_shared<ListPages>(std::move(source)); }

} // namespace grid
