#pragma once

#include "platform/db/Keyset.h"
#include "platform/db/Query.h"
#include "platform/grid/Outline.h"
#include "platform/grid/PageSource.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace grid {

// A list's query as a lazy grid reads it (Grid::setPageSource): each screen
// by its own bounded query in the order the grid shows (db::Keyset), read
// fresh from the database, so rows saved meanwhile may shift the list. The
// rows of a page come as the query gives them, one at a time, then the whole
// page is made into grid rows: what a row shows beside its columns is worked
// out only for the rows read.
class KeysetPages : public PageSource {
public:
    // With `groups`, the list's rows are groups and a page brings every row
    // of its groups (db::Keyset::groupPage): pageLimit() says how many.
    KeysetPages(db::Connection& c, db::KeysetList list, std::optional<db::GroupRows> groups = std::nullopt);

    bool orderBy(int col, Qt::SortOrder order) override;
    void restart() override;
    QList<SourceRow> next(int limit) override;
    QList<SourceRow> last(int limit) override;
    QList<SourceRow> previous(int limit) override;
    int count() override;
    std::optional<CountQuery> countQuery() const override;
    QVariant place() const override;
    void setPlace(const QVariant& place) override;

protected:
    db::Connection& connection() const { return m_c; }
    const db::KeysetList& list() const { return m_list; }

    // The statement that counts the list's rows.
    virtual db::BoundStatement countStatement() const { return m_list.query.count(); }
    // What a page of `lines` rows asks the query for: with groups, how many
    // groups (every row of each comes with it).
    virtual int pageLimit(int lines) const { return lines; }
    // The query stands on a row of the page: keep what it shows.
    virtual void readRow(const db::Query& q) = 0;
    // The rows kept since the last call, as grid rows in list order (read
    // backwards when `backward`: nearest first).
    virtual QList<SourceRow> pageRead(bool backward) = 0;

private:
    QList<SourceRow> read(const QVariantList& after, int limit, bool backward);

    db::Connection& m_c;
    db::KeysetList m_list;
    std::optional<db::GroupRows> m_groups;
    std::vector<db::OrderTerm> m_order;
    QVariantList m_first; // the order's values in the first row read; empty: none read
    QVariantList m_last;  // and in the last
    bool m_started = true;
};

// A list whose rows are records: `read` takes a record from the query's row
// (reading by position from its first column), `complete` works out what
// the records of a page show beside their columns (balances, say), `show`
// makes a record's grid row.
template <typename Record>
class RecordPages : public KeysetPages {
public:
    RecordPages(db::Connection& c, db::KeysetList list, std::function<Record(const db::Query&)> read,
                std::function<SourceRow(const Record&)> show, std::function<void(QList<Record>&)> complete = {})
        : KeysetPages(c, std::move(list)), m_read(std::move(read)), m_show(std::move(show)),
          m_complete(std::move(complete))
    {
    }

protected:
    void readRow(const db::Query& q) override { m_page.append(m_read(q)); }
    QList<SourceRow> pageRead(bool backward) override
    {
        QList<Record> page = std::exchange(m_page, {});
        if (backward)
            std::reverse(page.begin(), page.end());
        if (m_complete)
            m_complete(page);
        QList<SourceRow> out;
        out.reserve(page.size());
        for (const Record& r : page)
            out.append(m_show(r));
        return out;
    }

private:
    std::function<Record(const db::Query&)> m_read;
    std::function<SourceRow(const Record&)> m_show;
    std::function<void(QList<Record>&)> m_complete;
    QList<Record> m_page;
};

// A list shown as an outline: each row of the list a group (an item) whose
// rows come with it (db::GroupRows), a page of groups at a time, each group
// under its summary line as Grid::subtotal makes it, folded when
// `collapsed`. `read` takes a row's cells from the query (by position from
// its first column); `complete` works out what the rows of a page show
// beside their columns, summary lines included. The list counts its rows
// with their summary lines.
class OutlinePages : public KeysetPages {
public:
    OutlinePages(db::Connection& c, db::KeysetList groups, db::GroupRows rows, SubtotalRule rule, bool collapsed,
                 std::function<Cells(const db::Query&)> read,
                 std::function<void(QList<SourceRow>&)> complete = {});

    // The groups a page of at least `lines` lines reads (0: every one). Each
    // group gives its summary line and at least one row (the rows' joins
    // find one for every group, as a LEFT JOIN does), so half as many groups
    // fill the lines asked for, and a page of fewer lines is the list's end.
    static int groupsFor(int lines) { return lines > 0 ? (lines + 1) / 2 : 0; }

protected:
    db::BoundStatement countStatement() const override;
    int pageLimit(int lines) const override { return groupsFor(lines); }
    void readRow(const db::Query& q) override { m_page.append(m_read(q)); }
    QList<SourceRow> pageRead(bool backward) override;

private:
    db::GroupRows m_rows;
    SubtotalRule m_rule;
    bool m_collapsed;
    std::function<Cells(const db::Query&)> m_read;
    std::function<void(QList<SourceRow>&)> m_complete;
    QList<Cells> m_page;
};

} // namespace grid
