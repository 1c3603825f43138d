#include "platform/ui/DocumentEntries.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"

#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace ui {

// The list's rows a screen at a time, as entries.
class EntryPages : public grid::KeysetPages {
public:
    EntryPages(db::Connection& c, const db::EntryList& entries)
        : KeysetPages(c, entries.list), m_makeEntry(entries.read)
    {
    }

    QList<core::ListEntry> nextEntries(int limit)
    {
        next(limit);
        return std::exchange(m_page, {});
    }
    // The order's values in the last row read (empty: none read).
    QVariantList lastRead() const { return place().toList().value(1).toList(); }

protected:
    void readRow(const db::Query& q) override { m_page.append(m_makeEntry(q)); }
    QList<grid::SourceRow> pageRead(bool) override { return {}; }

private:
    std::function<core::ListEntry(const db::Query&)> m_makeEntry;
    QList<core::ListEntry> m_page;
};

DocumentEntries::DocumentEntries(ComboBox* list, std::function<db::EntryList()> entries)
    : QAbstractListModel(list), m_list(list), m_make(std::move(entries))
{
    list->setEntries(this);
}

DocumentEntries::~DocumentEntries() = default;

int DocumentEntries::screen() { return grid::GridModel::PageRows; }

DocumentEntries* DocumentEntries::of(const ComboBox* list) { return dynamic_cast<DocumentEntries*>(list->model()); }

void DocumentEntries::read(db::Connection& c)
{
    const QSignalBlocker quiet(m_list);
    const QVariant kept = m_list->chosenKey();
    beginResetModel();
    m_c = &c;
    m_entries = m_make();
    m_pages = std::make_unique<EntryPages>(c, *m_entries);
    m_read.clear();
    m_atEnd = false;
    endResetModel();
    fetchMore({});
    m_list->setCurrentIndex(kept.isValid() ? m_list->indexOfKey(kept) : -1);
}

int DocumentEntries::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_read.size()); }

QVariant DocumentEntries::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_read.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_read.at(index.row()).text;
    if (role == Qt::UserRole)
        return m_read.at(index.row()).key;
    return {};
}

bool DocumentEntries::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_pages && !m_atEnd;
}

void DocumentEntries::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const QList<core::ListEntry> page = m_pages->nextEntries(screen());
    m_atEnd = page.size() < screen();
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_read.size()), int(m_read.size() + page.size() - 1));
    m_read.append(page);
    endInsertRows();
}

QModelIndexList DocumentEntries::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const
{
    // Looked for among the entries read (from `start` on, or all of them
    // round the end), none is found: the first further down is the one.
    QModelIndexList found = QAbstractListModel::match(start, role, value, hits, flags);
    if (!found.isEmpty() || !canFetchMore({}) || hits != 1)
        return found;
    std::optional<db::BoundStatement> looked;
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    if (role == Qt::UserRole && how == Qt::MatchExactly && m_entries->keyed)
        looked = m_entries->keyed(value);
    else if (role == Qt::DisplayRole && how == Qt::MatchStartsWith && m_entries->beginning)
        looked = m_entries->beginning(value.toString());
    if (!looked)
        return found;
    const std::optional<core::ListEntry> entry = m_entries->firstAfter(*m_c, m_pages->lastRead(), *looked);
    if (!entry)
        return found;
    auto* self = const_cast<DocumentEntries*>(this);
    for (qsizetype from = 0;;) {
        const auto it = std::find_if(m_read.cbegin() + from, m_read.cend(),
                                     [&](const core::ListEntry& e) { return e.key == entry->key; });
        if (it != m_read.cend())
            return {index(int(it - m_read.cbegin()))};
        if (!canFetchMore({}))
            return found;
        from = m_read.size();
        self->fetchMore({});
    }
}

} // namespace ui
