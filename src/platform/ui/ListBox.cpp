/*
 * Holds text entries with an optional key each, and lets them be selected or ticked as the mode
 * says. Qt's row and item signals become chosen() and ticked(), while adding entries or changing
 * the mode stays silent. A long list comes in pages: setMore() hands over the source, scrolling to
 * the end calls readMore(), and m_restTicked carries a tick of everything over to the entries
 * still unread.
 */
#include "platform/ui/ListBox.h"

#include "platform/grid/GridModel.h"

#include <QScrollBar>

namespace ui {

ListBox::ListBox(QWidget* parent, Mode mode) : QListWidget(parent)
{
    setSortingEnabled(false);
    setMode(mode);
    connect(this, &QListWidget::currentRowChanged, this, [this] { Q_EMIT chosen(); });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_mode == Mode::Ticks)
            Q_EMIT ticked(row(item));
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == verticalScrollBar()->maximum() && hasMore())
            readMore();
    });
}

// Reads nothing itself: the first page comes with readMore() or a scroll to the end. Ticking
// everything under an earlier source does not carry over to this one.
void ListBox::setMore(More more)
{
    m_more = std::move(more);
    m_restTicked = false;
}

void ListBox::readMore()
{
    if (!hasMore())
        return;
    const int screen = grid::GridModel::PageRows;
    const QList<core::ListEntry> page = m_more.next(screen);
    // A short page ends the source. With a screen of 50, 120 entries come as 50, 50 and 20; 100
    // entries take a third, empty page before hasMore() turns false.
    if (page.size() < screen)
        m_more = {};
    // addEntry() puts back the blocking it found, so signals stay off through the whole loop and
    // entries arriving ticked emit no ticked().
    const bool blocked = blockSignals(true);
    for (const core::ListEntry& e : page)
        setTicked(addEntry(e.text, e.key), m_restTicked);
    blockSignals(blocked);
}

// Unticking a single held entry leaves m_restTicked set, so the unread ones still count as ticked.
QList<core::ListEntry> ListBox::tickedRest() const
{
    return m_restTicked && hasMore() ? m_more.rest() : QList<core::ListEntry>{};
}

void ListBox::setMode(Mode mode)
{
    m_mode = mode;
    setSelectionMode(mode == Mode::Extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    const bool blocked = blockSignals(true);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (mode == Mode::Ticks) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // Without a check state an entry draws no tick box, so it starts Unchecked; a state it
            // already has is kept.
            it->setCheckState(it->data(Qt::CheckStateRole).isValid() ? it->checkState() : Qt::Unchecked);
        }
    }
    blockSignals(blocked);
}

int ListBox::addEntry(const QString& text, const QVariant& key)
{
    auto* it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, key);
    if (m_mode == Mode::Ticks) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    const bool blocked = blockSignals(true);
    addItem(it);
    blockSignals(blocked);
    return count() - 1;
}

QString ListBox::text(int i) const
{
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

QVariant ListBox::key(int i) const
{
    const QListWidgetItem* it = item(i);
    return it ? it->data(Qt::UserRole) : QVariant();
}

int ListBox::indexOfText(const QString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == text)
            return i;
    return -1;
}

int ListBox::indexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(Qt::UserRole) == key)
            return i;
    return -1;
}

void ListBox::removeAt(int i)
{
    // takeItem() gives up ownership, so the entry is deleted here; an index out of range yields
    // null, which delete ignores.
    delete takeItem(i);
}

bool ListBox::isSelected(int i) const
{
    const QListWidgetItem* it = item(i);
    return it && it->isSelected();
}

void ListBox::setSelected(int i, bool selected)
{
    if (QListWidgetItem* it = item(i))
        it->setSelected(selected);
}

QList<int> ListBox::selectedRows() const
{
    QList<int> out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << i;
    return out;
}

bool ListBox::isTicked(int i) const
{
    const QListWidgetItem* it = item(i);
    return it && it->checkState() == Qt::Checked;
}

void ListBox::setTicked(int i, bool on)
{
    if (QListWidgetItem* it = item(i))
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void ListBox::setAllTicked(bool on)
{
    for (int i = 0; i < count(); ++i)
        setTicked(i, on);
    m_restTicked = on;
}

QStringList ListBox::tickedTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (isTicked(i))
            out << item(i)->text();
    // Unread entries come after the held ones, which keeps list order.
    for (const core::ListEntry& e : tickedRest())
        out << e.text;
    return out;
}

QList<QVariant> ListBox::tickedKeys() const
{
    QList<QVariant> out;
    for (int i = 0; i < count(); ++i)
        if (isTicked(i))
            out << item(i)->data(Qt::UserRole);
    for (const core::ListEntry& e : tickedRest())
        out << e.key;
    return out;
}

} // namespace ui
