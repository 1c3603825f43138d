/*
 * Builds the input controls and labels of screens, and fills or changes them afterwards. A widget
 * made here belongs to its Qt parent, which deletes it; the caller gets a plain pointer to lay
 * out. The list helpers work through ComboBox, whose choose() and chooseIndex() emit chosen() even
 * when the entry stays. Helpers that must not start change handling hold a QSignalBlocker while
 * they work; fill, chooseOrNone and showInList hold none.
 */
#include "platform/ui/Controls.h"

#include "platform/format/NumberFormat.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FieldWidths.h"
#include "platform/ui/NumberBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace ui {

namespace {

// A text box of a limited column is preferably as wide as the column is long
// (up to the cap of every field); one without a limit keeps Qt's width.
class TextBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QSize sizeHint() const override
    {
        QSize s = QLineEdit::sizeHint();
        if (m_columnLength > 0) {
            // A column of 2 asks for room for 6 characters, one of 40 for 40, unless fieldTextCap
            // is narrower.
            const int chars = std::max(m_columnLength, MinimumChars);
            s.setWidth(textBoxWidthFor(this, std::min(charsWidth(this, chars), fieldTextCap(this))));
        }
        return s;
    }

    void setColumnLength(int length)
    {
        m_columnLength = length;
        setMaxLength(length);
    }

private:
    static constexpr int MinimumChars = 6;
    // 0 means no limit. QLineEdit's own maxLength() has a default, so it cannot tell that no limit
    // was set.
    int m_columnLength = 0;
};

} // namespace

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new TextBox(parent);
    box->setObjectName(name);
    // A limit of 0 must not reach setMaxLength, which would then let no character in.
    if (maxLength > 0)
        box->setColumnLength(maxLength);
    return box;
}

QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    if (maxLength <= 0)
        return box;
    // The signal comes after the edit, so the tail is cut wherever the new characters went in:
    // with a limit of 5, "abcdefg" becomes "abcde".
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength)
            return;
        // Without the blocker setPlainText would emit textChanged and run this handler again from
        // within itself.
        const QSignalBlocker block(box);
        box->setPlainText(text.left(maxLength));
        // setPlainText leaves the cursor at the start; typing goes on at the end.
        box->moveCursor(QTextCursor::End);
    });
    return box;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

ComboBox* pickList(QWidget* parent, const QString& name, bool typeAhead)
{
    auto* list = new ComboBox(parent);
    list->setObjectName(name);
    list->setTypeAhead(typeAhead);
    return list;
}

ComboBox* nameBox(QWidget* parent, const QString& name)
{
    auto* box = new ComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Only after setEditable(true), which makes the line edit and gives it a completer; before
    // that there is none to take away.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

ListBox* listBox(QWidget* parent, const QString& name, ListBox::Mode mode)
{
    auto* list = new ListBox(parent, mode);
    list->setObjectName(name);
    return list;
}

NumberBox* moneyBox(QWidget* parent, const QString& name)
{
    NumberBox* box = NumberBox::money(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

NumberBox* moneyBox(QWidget* parent, const QString& name, const format::NumberField& field)
{
    NumberBox* box = moneyBox(parent, name);
    box->setField(field);
    return box;
}

NumberBox* numberBox(QWidget* parent, const QString& name, const format::NumberField& field, bool numbersOnly)
{
    auto* box = new NumberBox(parent);
    box->setObjectName(name);
    box->setField(field, numbersOnly ? NumberBox::NotNumber::Refused : NumberBox::NotNumber::LeftToWindow);
    // Shown as its kind of figure is everywhere while it is not edited:
    // money as money, yards as quantities, a weight with its two decimals;
    // a count and a percent as typed.
    if (field.limit.figure == format::Figure::Money)
        box->setDisplayFormat(QString::fromUtf16(format::MoneyBoxFormat));
    else if (field.limit.figure == format::Figure::Weight)
        box->setDisplayFormat(QString::fromUtf16(format::WeightFormat));
    else if (field.limit.figure == format::Figure::Quantity && !field.limit.whole)
        box->setDisplayFormat(QString::fromUtf16(format::GridQuantityFormat));
    return box;
}

NumberBox* shownNumber(QWidget* parent, const QString& name, bool money)
{
    NumberBox* box = money ? NumberBox::money(parent) : new NumberBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Read-only alone would still let Tab or a click bring the focus here.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    return box;
}

NumberBox* shownWeight(QWidget* parent, const QString& name)
{
    NumberBox* box = shownNumber(parent, name, false);
    box->setDisplayFormat(QString::fromUtf16(format::WeightFormat));
    return box;
}

DatePicker* datePicker(QWidget* parent, const QString& name, const QString& field)
{
    auto* picker = new DatePicker(parent);
    picker->setObjectName(name);
    picker->setFieldName(field);
    return picker;
}

DatePicker* dateTextBox(QWidget* parent, const QString& name, const QString& field)
{
    DatePicker* box = datePicker(parent, name, field);
    // A new DatePicker holds today's date, and setNull() does nothing until the box is nullable,
    // so this comes first.
    box->setNullable(true);
    box->setNull();
    return box;
}

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    QLabel* l = label(parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(l->sizeHint().height() + 4);
    return l;
}

QVBoxLayout* captioned(const QString& caption, QWidget* list)
{
    // The layout has no parent yet: the caller puts it into a layout or widget, which then owns
    // it.
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, list->parentWidget()));
    column->addWidget(list);
    return column;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* columnCaption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return l;
}

void fill(ComboBox* list, const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

void fill(ComboBox* list, const QList<core::ListEntry>& entries)
{
    list->clear();
    for (const core::ListEntry& e : entries)
        list->addItem(e.text, e.key);
}

void offerFirstEntry(ComboBox* list, const QString& entry, bool offered)
{
    // Already as asked: a repeated call adds no second entry and removes no other one.
    const bool there = list->count() > 0 && list->itemText(0) == entry;
    if (there == offered)
        return;
    const QSignalBlocker block(list);
    // Read before the list changes, since the other rows move by one: entry 2 becomes 3 when the
    // entry is offered, and 3 becomes 2 when it goes.
    const int chosen = list->currentIndex();
    const QString text = list->currentText();
    if (offered) {
        list->insertItem(0, entry);
        list->setCurrentIndex(chosen < 0 ? -1 : chosen + 1);
    } else {
        list->removeItem(0);
        // The entry taken away was the one chosen: nothing is.
        list->setCurrentIndex(chosen <= 0 ? -1 : chosen - 1);
    }
    // Choosing none blanks an editable box, so typed text is put back, unless it belonged to the
    // entry just removed.
    if (list->isEditable() && list->currentIndex() < 0)
        list->setEditText(chosen == 0 && !offered ? QString() : text);
}

void setQuietly(QLineEdit* box, const QString& text)
{
    // The blocker silences the box's own listeners too: a DatePicker set this way would show the
    // text but keep the date it held.
    const QSignalBlocker block(box);
    box->setText(text);
}

void setQuietly(ComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    box->setEditText(text);
}

void refillNameBox(ComboBox* box, const QStringList& names)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void refillKeepingChoice(ComboBox* list, const QStringList& entries)
{
    // Read before clear() takes the choice away; it is carried over by text, not by key.
    const QString chosen = chosenText(list);
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    if (chosen.isEmpty())
        list->setCurrentIndex(-1);
    else if (!list->choose(chosen))
        list->setCurrentIndex(list->ensureItem(chosen));
}

void chooseOrNone(ComboBox* list, const QString& text)
{
    // choose() changes nothing when it fails, so the old entry has to be dropped here; chosen() is
    // emitted either way.
    if (text.isEmpty() || !list->choose(text))
        list->chooseIndex(-1);
}

void showInList(ComboBox* list, const QString& text)
{
    // An entry added here has no key, so chosenKey() is then an invalid QVariant.
    if (!list->choose(text))
        list->chooseIndex(list->ensureItem(text));
}

QString chosenText(const ComboBox* list)
{
    // Not currentText(), which in an editable box is what was typed rather than an entry.
    return list->currentIndex() >= 0 ? list->itemText(list->currentIndex()) : QString();
}

} // namespace ui
