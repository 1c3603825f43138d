#pragma once

#include <QComboBox>
#include <QVariant>

namespace ui {

// The drop-down list of the screens (`cmb…`): a pick-only list, or with
// setEditable(true) a box with a list.
//
// - Each entry may carry a key (the row's ID) as its item data: the chosen
//   entry's key is chosenKey(); there are no hidden parallel ID lists.
// - chosen() is the list's click: it is emitted when the chosen entry changes,
//   by the user or by code (setCurrentIndex, choose, type-ahead), when the
//   user picks the entry that was chosen already, and by choose()/chooseIndex()
//   even when the entry stays. Filling or emptying the list (addItem, clear)
//   chooses nothing and emits nothing: a filled list starts with no entry chosen.
// - setTypeAhead(true) sends every typed character (Backspace too) to
//   ComboTypeAhead instead of the list.
// - It is at least as wide as its longest entry, up to FieldCapChars
//   (platform/ui/FieldWidths.h); its popup is always as wide as the longest
//   entry, so no entry is cut there, and shows 20 entries at a time.
// - setUsesEnter(true): the list uses up Enter, which a keyboard-wedge
//   scanner types after a code, so it never presses the window's default
//   button.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Chooses the entry with this text (letter case ignored); false, and
    // nothing changes, when the list has no such entry.
    bool choose(const QString& text);
    // Chooses the entry at i (-1: none, the shown text empty).
    void chooseIndex(int i);
    // Chooses the entry with this key; false when none has it.
    bool chooseKey(const QVariant& key);

    QVariant key(int i) const { return itemData(i); }
    QVariant chosenKey() const { return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant(); }
    int indexOfKey(const QVariant& key) const { return findData(key); }
    // The entry with exactly this text, appended when the list lacks it; its index.
    int ensureItem(const QString& text, const QVariant& key = {});

    // An editable list: no entry chosen any more, the typed text kept.
    void deselectKeepText();

    // The entries a model of the screen's holds (a long list whose entries
    // are made as they are asked for): Qt::DisplayRole gives an entry's
    // text, Qt::UserRole its key. The list follows the model's changes.
    void setEntries(QAbstractItemModel* entries);
    // From this many entries on, the widths are taken from the characters'
    // own widths (never less than the text's), not from each text laid out.
    static constexpr int LongList = 2000;
    // The most entries one key moves by (Page Down).
    static constexpr int PageStep = 20;

    void setTypeAhead(bool on) { m_typeAhead = on; }
    bool typeAhead() const { return m_typeAhead; }
    void setUsesEnter(bool on) { m_usesEnter = on; }
    // Whether the choice chosen() reports comes from a key typed in the
    // closed list (the type-ahead, the arrow keys): the clerk is still
    // looking for the entry. A pick from the open list and a choice made
    // by code are not.
    bool choosingByKey() const { return m_keying > 0; }

    void showPopup() override;

    // The width in pixels of the longest entry's text.
    int longestEntryWidth() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void watchModel();
    void entriesChanged();
    // `base` widened to show the longest entry (up to the cap).
    QSize fitted(QSize base) const;

    bool m_typeAhead = false;
    bool m_usesEnter = false;
    int m_keying = 0;
    int m_contentChanging = 0;
    quint64 m_changes = 0;
    quint64 m_changesAtInteraction = 0;
    mutable int m_longest = -1; // -1: to be measured again
};

} // namespace ui
