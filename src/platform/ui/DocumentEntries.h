#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/EntryList.h"
#include "platform/grid/KeysetPages.h"

#include <QAbstractListModel>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace ui {

class ComboBox;

// A long list's rows a screen at a time, as entries, each way from where it
// stands (db::EntryList); every row read is counted in `counted`.
class EntryPages : public grid::KeysetPages {
public:
    EntryPages(db::Connection& c, const db::EntryList& entries, qint64& counted);

    QList<core::ListEntry> nextEntries(int limit);
    // The rows before the first one read, in the list's order.
    QList<core::ListEntry> previousEntries(int limit);
    QList<core::ListEntry> lastEntries(int limit);
    // Every row after the last one read, which stays the last read.
    QList<core::ListEntry> restEntries();
    // The order's values in the last row read (empty: none read).
    QVariantList lastRead() const;
    // Reads on both ways from the row whose order values are `values`.
    void standAt(const QVariantList& values);

protected:
    void readRow(const db::Query& q) override;
    QList<grid::SourceRow> pageRead(bool) override { return {}; }

private:
    static QList<core::ListEntry> reversed(QList<core::ListEntry> rows);

    std::function<core::ListEntry(const db::Query&)> m_makeEntry;
    qint64& m_counted;
    QList<core::ListEntry> m_page;
};

// The entries of a drop-down list of as many rows as the business holds
// (every document from the user's access date on, every item), read as they
// are shown, a screen at a time as the navigators read theirs
// (db::EntryList). The list holds a stretch of the whole: the first screen
// when the list is read; around an entry looked for further on, by its key
// (a choice kept, a document handed over) or by the beginning of its text
// (the type-ahead), which the database finds by index, without reading the
// entries between; the last screen at End. From there it reads on both ways
// as its popup scrolls or a key moves past what it holds. Qt::DisplayRole
// gives an entry's text, Qt::UserRole its key.
class DocumentEntries : public QAbstractListModel {
public:
    // `entries` gives the list as it stands when it is read (the user's
    // access date then); `head`, an entry that stands before every row (an
    // all entry, "**All Items**").
    DocumentEntries(ComboBox* list, std::function<db::EntryList()> entries,
                    std::optional<core::ListEntry> head = std::nullopt);
    ~DocumentEntries() override;

    // The rows of a screen.
    static int screen();

    // Reads the list's first screen into its drop-down list quietly: the
    // entry chosen before (none at first) stays chosen while it is offered.
    void read(db::Connection& c);
    // The entries model of `list`, when it is one.
    static DocumentEntries* of(const ComboBox* list);
    // How many of the list's rows came from the database since it was made.
    qint64 rowsRead() const { return m_rowsRead; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Whether the list holds rows before the first one held; a screen of
    // them read in front of it.
    bool canFetchBefore() const;
    void fetchBefore();
    // An entry not held is looked for in the rest of the list, and the list
    // then holds the stretch around it.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list holds `rows`, beginning at its first row when `atStart` and
    // reaching its last when `atEnd`; the entry chosen stays chosen while it
    // is among them, quietly.
    void hold(QList<core::ListEntry> rows, bool atStart, bool atEnd);
    void readFirst();
    void readLast();
    // The stretch around an entry found further on; its row.
    int readAround(const db::EntryList::Found& found);
    int rowOfKey(const QVariant& key) const;

    ComboBox* m_list;
    std::function<db::EntryList()> m_make;
    std::optional<core::ListEntry> m_head;
    db::Connection* m_c = nullptr;
    std::optional<db::EntryList> m_entries;
    std::unique_ptr<EntryPages> m_pages;
    bool m_atStart = true;
    bool m_atEnd = true;
    bool m_holding = false;
    qint64 m_rowsRead = 0;
    QList<core::ListEntry> m_read;
};

} // namespace ui
