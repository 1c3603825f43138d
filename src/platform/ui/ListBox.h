#pragma once

#include "platform/core/ListEntry.h"

#include <QListWidget>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ui {

// A list box (`lst…`, and the tick lists some screens name `cmb…`): one
// choice, several (click, Shift-click, Ctrl-click), or a tick box in front of
// every entry. Entries never sort themselves and may carry a key (the row's
// ID) as item data.
//
// chosen() is the list's click: emitted when the current entry changes, by
// the user or by code. ticked(i) is emitted when an entry's tick changes.
//
// A list as long as the business makes it (every item) holds the entries
// read so far and reads on as it is scrolled to its last (setMore); every
// entry ticked (setAllTicked) takes in those not read yet, which the ticked
// texts and keys then read.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Mode { Single, Extended, Ticks };
    explicit ListBox(QWidget* parent = nullptr, Mode mode = Mode::Single);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    // Appends an entry; its index.
    int addEntry(const QString& text, const QVariant& key = {});
    QString text(int i) const;
    QVariant key(int i) const;
    int indexOfText(const QString& text) const; // exact text, -1 when absent
    int indexOfKey(const QVariant& key) const;
    void removeAt(int i);

    bool isSelected(int i) const;
    void setSelected(int i, bool selected);
    QList<int> selectedRows() const; // in list order

    bool isTicked(int i) const;
    void setTicked(int i, bool ticked);
    void setAllTicked(bool ticked);
    QStringList tickedTexts() const; // in list order
    QList<QVariant> tickedKeys() const;

    // The entries after those the list holds: `next` the following ones, at
    // most `limit` (fewer: the list ends there), `rest` every one of them,
    // leaving `next` where it stands.
    struct More {
        std::function<QList<core::ListEntry>(int limit)> next;
        std::function<QList<core::ListEntry>()> rest;
    };
    // From now on the list reads `more` a screen at a time as it is
    // scrolled to its last entry.
    void setMore(More more);
    // Whether entries after those held are still to be read.
    bool hasMore() const { return bool(m_more.next); }
    // Reads the next screen of them.
    void readMore();

Q_SIGNALS:
    void chosen();
    void ticked(int index);

private:
    // The entries ticked not read yet: every one, or none.
    QList<core::ListEntry> tickedRest() const;

    Mode m_mode = Mode::Single;
    More m_more;
    bool m_restTicked = false;
};

} // namespace ui
