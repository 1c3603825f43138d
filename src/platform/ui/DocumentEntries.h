#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/EntryList.h"

#include <QAbstractListModel>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

namespace ui {

class ComboBox;
class EntryPages;

// The entries of a drop-down list of many documents (every one from the
// user's access date on), read as they are shown, a screen at a time as the
// navigators read theirs (db::EntryList): the first screen when the list
// is read, then on as its popup scrolls or a key moves past what it holds
// (ComboBox), and down to an entry looked for further on, by its key (a
// choice kept, a document handed over) or by the beginning of its text
// (the type-ahead), which the database finds first. Qt::DisplayRole gives
// an entry's text, Qt::UserRole its key.
class DocumentEntries : public QAbstractListModel {
public:
    // `entries` gives the list as it stands when it is read (the user's
    // access date then).
    DocumentEntries(ComboBox* list, std::function<db::EntryList()> entries);
    ~DocumentEntries() override;

    // The rows of a screen.
    static int screen();

    // Reads the list's first screen into its drop-down list quietly: the
    // entry chosen before (none at first) stays chosen while it is offered.
    void read(db::Connection& c);
    // The entries model of `list`, when it is one.
    static DocumentEntries* of(const ComboBox* list);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // An entry not read yet is looked for further down the list, and the
    // list read down to it.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    ComboBox* m_list;
    std::function<db::EntryList()> m_make;
    db::Connection* m_c = nullptr;
    std::optional<db::EntryList> m_entries;
    std::unique_ptr<EntryPages> m_pages;
    bool m_atEnd = true;
    QList<core::ListEntry> m_read;
};

} // namespace ui
