#include "platform/ui/ComboBox.h"

#include "platform/ui/FieldWidths.h"
#include "platform/ui/TypeAhead.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    // With a placeholder, Qt does not choose the first entry of a filled
    // list by itself; the blank shows "nothing chosen".
    setPlaceholderText(QStringLiteral(" "));
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    // Fusion pops a list that cannot be typed into up as a menu as tall as
    // the screen, whatever the visible items; as a list it shows 20.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // Its width comes from its entries, measured here and capped (fitted());
    // Qt's own measure would follow the longest entry without a cap once shown.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    watchModel();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        ++m_changes;
        if (m_contentChanging == 0)
            Q_EMIT chosen();
    });
    connect(this, &QComboBox::activated, this, [this] {
        // The user picked the entry that was chosen already: still a click.
        if (m_changes == m_changesAtInteraction)
            Q_EMIT chosen();
        m_changesAtInteraction = m_changes;
    });
}

void ComboBox::watchModel()
{
    QAbstractItemModel* m = model();
    auto begin = [this] { ++m_contentChanging; };
    auto end = [this] {
        m_contentChanging = std::max(0, m_contentChanging - 1);
        entriesChanged();
    };
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(m, &QAbstractItemModel::rowsInserted, this, end);
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(m, &QAbstractItemModel::rowsRemoved, this, end);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(m, &QAbstractItemModel::modelReset, this, end);
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { entriesChanged(); });
}

void ComboBox::entriesChanged()
{
    m_longest = -1;
    updateGeometry();
}

void ComboBox::setEntries(QAbstractItemModel* entries)
{
    setModel(entries);
    watchModel();
    entriesChanged();
}

namespace {

// A long list's widest text, from the widths of its characters: laying out
// a hundred thousand texts one by one takes longer than reading them. The
// sum, rounded up, is never less than the text laid out without kerning;
// texts beyond Latin script are laid out as they are.
int widestByCharacters(const QComboBox* list, const QFontMetrics& exact)
{
    const QFontMetricsF fm(list->font());
    std::array<qreal, 0x250> advance{};
    advance.fill(-1);
    qreal widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->itemText(i);
        qreal width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= advance.size()) {
                width = exact.horizontalAdvance(text);
                break;
            }
            if (advance[u] < 0)
                advance[u] = fm.horizontalAdvance(ch);
            width += advance[u];
        }
        widest = std::max(widest, width);
    }
    return int(std::ceil(widest)) + 1;
}

} // namespace

int ComboBox::longestEntryWidth() const
{
    if (m_longest < 0) {
        const QFontMetrics fm = fontMetrics();
        m_longest = 0;
        if (count() >= LongList) {
            m_longest = widestByCharacters(this, fm);
        } else {
            for (int i = 0; i < count(); ++i)
                m_longest = std::max(m_longest, fm.horizontalAdvance(itemText(i)));
        }
    }
    return m_longest;
}

QSize ComboBox::fitted(QSize base) const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize text(std::min(longestEntryWidth(), fieldTextCap(this)), fontMetrics().height());
    const QSize needed = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
    base.setWidth(std::max(base.width(), needed.width()));
    return base;
}

QSize ComboBox::minimumSizeHint() const
{
    return fitted(QComboBox::minimumSizeHint());
}

QSize ComboBox::sizeHint() const
{
    return fitted(QComboBox::sizeHint());
}

void ComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        entriesChanged();
    QComboBox::changeEvent(event);
}

bool ComboBox::choose(const QString& text)
{
    const int i = findText(text, Qt::MatchFixedString);
    if (i < 0)
        return false;
    chooseIndex(i);
    return true;
}

void ComboBox::chooseIndex(int i)
{
    if (i < -1 || i >= count())
        return;
    if (i == currentIndex()) {
        if (i < 0 && isEditable())
            setEditText(QString());
        Q_EMIT chosen();
        return;
    }
    setCurrentIndex(i);
}

bool ComboBox::chooseKey(const QVariant& key)
{
    const int i = findData(key);
    if (i < 0)
        return false;
    chooseIndex(i);
    return true;
}

int ComboBox::ensureItem(const QString& text, const QVariant& key)
{
    const int i = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        return i;
    addItem(text, key);
    return count() - 1;
}

void ComboBox::deselectKeepText()
{
    const QString typed = currentText();
    const bool blocked = blockSignals(true);
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(typed);
    blockSignals(blocked);
}

void ComboBox::showPopup()
{
    m_changesAtInteraction = m_changes;
    // Qt makes the popup of an editable list only as wide as the box and
    // elides the entries in the middle; the longest entry sets its width.
    QAbstractItemView* list = view();
    const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    // The list's own cells may ask for more than the text (a style's least
    // width of a menu entry, for short entries): they get it.
    const int text = longestEntryWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
    // A long list's cells are not asked one by one.
    const int cells = count() >= LongList ? 0 : list->sizeHintForColumn(0);
    list->setMinimumWidth(std::max(text, cells) + frame);
    QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    m_changesAtInteraction = m_changes;
    ++m_keying;
    const auto keyed = qScopeGuard([this] { --m_keying; });
    if (m_usesEnter && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    if (m_typeAhead && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString text = event->text();
        const bool backspace = event->key() == Qt::Key_Backspace;
        if (backspace || (text.size() == 1 && text[0].isPrint())) {
            int key = backspace ? 8 : text[0].unicode();
            ComboTypeAhead(this, key);
            event->accept();
            return;
        }
    }
    // A list read as it is shown reads on before a key moves past what it
    // holds; End, to its end.
    if (QAbstractItemModel* entries = model(); entries && entries->canFetchMore(rootModelIndex())) {
        const int key = event->key();
        if (key == Qt::Key_End) {
            while (entries->canFetchMore(rootModelIndex()))
                entries->fetchMore(rootModelIndex());
        } else if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && currentIndex() + PageStep >= count()) {
            entries->fetchMore(rootModelIndex());
        }
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ui
