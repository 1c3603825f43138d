#pragma once

#include <QListWidget>
#include <QStringList>
#include <QVariant>

namespace ui {

// A list box (`lst…`, and the tick lists some screens name `cmb…`): one
// choice, several (click, Shift-click, Ctrl-click), or a tick box in front of
// every entry. Entries never sort themselves and may carry a key (the row's
// ID) as item data.
//
// chosen() is the list's click: emitted when the current entry changes, by
// the user or by code. ticked(i) is emitted when an entry's tick changes.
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

Q_SIGNALS:
    void chosen();
    void ticked(int index);

private:
    Mode m_mode = Mode::Single;
};

} // namespace ui
