/*
 * Keeps a stretch of a long database list in a drop-down's model and reads more on demand.
 * EntryPages collects the rows of each keyset read into a list of entries; DocumentEntries joins
 * such pages to m_read, or replaces it through hold(). m_atStart and m_atEnd tell which side has
 * nothing more to read, and must change together with the rows and with the place kept in m_pages.
 * read() has to come first: until then there are no pages, fetching does nothing and match()
 * searches just the rows held.
 */
#include "platform/ui/DocumentEntries.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace ui {

EntryPages::EntryPages(db::Connection& c, const db::EntryList& entries, qint64& counted)
    : KeysetPages(c, entries.list), m_makeEntry(entries.read), m_counted(counted)
{
}

QList<core::ListEntry> EntryPages::nextEntries(int limit)
{
    next(limit);
    return std::exchange(m_page, {});
}

QList<core::ListEntry> EntryPages::previousEntries(int limit)
{
    // Going back, the rows come nearest first: before row 50 they arrive as 49, 48, 47 and are
    // turned round to 47, 48, 49.
    previous(limit);
    return reversed(std::exchange(m_page, {}));
}

QList<core::ListEntry> EntryPages::lastEntries(int limit)
{
    last(limit);
    return reversed(std::exchange(m_page, {}));
}

QList<core::ListEntry> EntryPages::restEntries()
{
    // A limit of 0 reads to the end of the list; putting the place back lets a later nextEntries()
    // start again at the first of these rows.
    const QVariant at = place();
    QList<core::ListEntry> rest = nextEntries(0);
    setPlace(at);
    return rest;
}

QVariantList EntryPages::lastRead() const { return place().toList().value(1).toList(); }

void EntryPages::standAt(const QVariantList& values)
{
    // The same values stand for the first and the last row read, so previousEntries() goes on
    // before this row and nextEntries() after it, and neither returns the row itself.
    setPlace(QVariantList{QVariant(values), QVariant(values), false});
}

void EntryPages::readRow(const db::Query& q)
{
    ++m_counted;
    m_page.append(m_makeEntry(q));
}

QList<core::ListEntry> EntryPages::reversed(QList<core::ListEntry> rows)
{
    std::reverse(rows.begin(), rows.end());
    return rows;
}

DocumentEntries::DocumentEntries(ComboBox* list, std::function<db::EntryList()> entries,
                                 std::optional<core::ListEntry> head)
    : QAbstractListModel(list), m_list(list), m_make(std::move(entries)), m_head(std::move(head))
{
    list->setEntries(this);
    list->installEventFilter(this);
    // The popup scrolled to the top of what the list holds reads the screen
    // before it, and keeps showing the rows it showed.
    QAbstractItemView* view = list->view();
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, view, bar](int value) {
        // m_holding shuts out the scroll bar's moves while hold() resets the model; they would
        // otherwise start another read inside the reset.
        if (value != bar->minimum() || m_holding || !view->isVisible() || !canFetchBefore())
            return;
        const int before = rowCount();
        fetchBefore();
        // The former top row has moved down by the rows added: with 100 held and 40 read before
        // them, it is now row 40.
        view->scrollTo(index(rowCount() - before), QAbstractItemView::PositionAtTop);
    });
}

DocumentEntries::~DocumentEntries() = default;

int DocumentEntries::screen() { return grid::GridModel::PageRows; }

DocumentEntries* DocumentEntries::of(const ComboBox* list) { return dynamic_cast<DocumentEntries*>(list->model()); }

void DocumentEntries::read(db::Connection& c)
{
    // Taken before readFirst(), whose hold() drops a choice that is not on the first screen; the
    // key is looked for again below.
    const QVariant kept = m_list->chosenKey();
    m_c = &c;
    m_entries = m_make();
    m_pages = std::make_unique<EntryPages>(c, *m_entries, m_rowsRead);
    readFirst();
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(kept.isValid() ? m_list->indexOfKey(kept) : -1);
}

void DocumentEntries::readFirst()
{
    m_pages->restart();
    const QList<core::ListEntry> first = m_pages->nextEntries(screen());
    // A short page proves the end. A list of exactly one screen leaves m_atEnd false, and the next
    // fetchMore() gets an empty page and sets it.
    hold(first, true, first.size() < screen());
}

void DocumentEntries::readLast()
{
    const QList<core::ListEntry> last = m_pages->lastEntries(screen());
    hold(last, last.size() < screen(), true);
}

int DocumentEntries::readAround(const db::EntryList::Found& found)
{
    m_pages->standAt(found.place);
    const QList<core::ListEntry> before = m_pages->previousEntries(screen());
    const QList<core::ListEntry> after = m_pages->nextEntries(screen());
    hold(before + QList<core::ListEntry>{found.entry} + after, before.size() < screen(), after.size() < screen());
    // Searched by key rather than taken as before.size(), because hold() puts the head in front
    // when the stretch reaches the list's start.
    return rowOfKey(found.entry.key);
}

void DocumentEntries::hold(QList<core::ListEntry> rows, bool atStart, bool atEnd)
{
    const QVariant kept = m_list->chosenKey();
    // Tells no choice from a chosen entry whose key is an invalid QVariant: that one is looked up
    // by rowOfKey() like the others, no choice stays -1.
    const bool chosen = m_list->currentIndex() >= 0;
    if (atStart && m_head)
        rows.prepend(*m_head);
    m_holding = true;
    beginResetModel();
    m_read = std::move(rows);
    m_atStart = atStart;
    m_atEnd = atEnd;
    endResetModel();
    m_holding = false;
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(chosen ? rowOfKey(kept) : -1);
}

int DocumentEntries::rowOfKey(const QVariant& key) const
{
    const auto it = std::find_if(m_read.cbegin(), m_read.cend(), [&](const core::ListEntry& e) { return e.key == key; });
    return it == m_read.cend() ? -1 : int(it - m_read.cbegin());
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
    // Inserting no rows would give beginInsertRows() a last row before its first. Otherwise, 60
    // held and 20 read announce rows 60 to 79.
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_read.size()), int(m_read.size() + page.size() - 1));
    m_read.append(page);
    endInsertRows();
}

bool DocumentEntries::canFetchBefore() const { return m_pages && !m_atStart; }

void DocumentEntries::fetchBefore()
{
    if (!canFetchBefore())
        return;
    QList<core::ListEntry> page = m_pages->previousEntries(screen());
    m_atStart = page.size() < screen();
    // The head stands before the list's first row, so it joins once the start is reached; it is
    // the whole page when no rows were left.
    if (m_atStart && m_head)
        page.prepend(*m_head);
    if (page.isEmpty())
        return;
    beginInsertRows({}, 0, int(page.size() - 1));
    m_read = page + m_read;
    endInsertRows();
}

QModelIndexList DocumentEntries::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const
{
    QModelIndexList found = QAbstractListModel::match(start, role, value, hits, flags);
    if (hits != 1 || !m_entries)
        return found;
    // A look-up may reset the model through readFirst() or readAround(), so indexes a caller took
    // earlier no longer hold.
    auto* self = const_cast<DocumentEntries*>(this);
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    std::vector<db::BoundStatement> looked;
    QVariantList after; // where the rows not held begin, that the entry may be among
    if (role == Qt::UserRole && how == Qt::MatchExactly && m_entries->keyed) {
        // One entry has the key: held, or anywhere in the list.
        if (!found.isEmpty() || (m_atStart && m_atEnd))
            return found;
        if (m_head && m_head->key.isValid() && m_head->key == value) {
            self->readFirst();
            return {index(0)};
        }
        looked = {m_entries->keyed(value)};
    } else if (role == Qt::DisplayRole && how == Qt::MatchStartsWith && m_entries->beginning) {
        const QString typed = value.toString();
        if (m_head && m_head->text.startsWith(typed, Qt::CaseInsensitive)) {
            if (!m_atStart)
                self->readFirst();
            return {index(0)};
        }
        // Held from the first row on, the first held is the list's first;
        // else the first may lie before what the list holds.
        if (m_atStart) {
            if (!found.isEmpty() || m_atEnd)
                return found;
            // The rows held gave no match, so the database looks only past the last one read.
            // Without m_atStart, `after` stays empty and the search covers the whole list, even
            // when a held row matched.
            after = m_pages->lastRead();
        }
        looked = m_entries->beginning(typed);
    } else {
        return found;
    }
    if (looked.empty())
        return found;
    const std::optional<db::EntryList::Found> entry = m_entries->firstAfter(*m_c, after, looked);
    if (!entry)
        return found;
    ++self->m_rowsRead;
    const int held = rowOfKey(entry->entry.key);
    return {index(held >= 0 ? held : self->readAround(*entry))};
}

bool DocumentEntries::eventFilter(QObject* watched, QEvent* event)
{
    // The keys that move past what the list holds read on first: Home and
    // End to the list's ends, Up and Page Up the screen before.
    if (watched == m_list && event->type() == QEvent::KeyPress && m_pages) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home && !m_atStart)
            readFirst();
        else if (key == Qt::Key_End && !m_atEnd)
            readLast();
        else if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && m_list->currentIndex() < ComboBox::PageStep)
            fetchBefore();
    }
    // The key is not swallowed: the list handles it afterwards, with the rows just read in place.
    return QAbstractListModel::eventFilter(watched, event);
}

} // namespace ui
