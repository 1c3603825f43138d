/*
 * Builds the editors' controls and holds small helpers to fill, set and read them. A builder
 * passes the parent to the new control, and Qt deletes it with that parent, so callers hold plain
 * pointers and free nothing.
 */
#include "masterdata/FormParts.h"

#include "platform/ui/ComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace masterdata {

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // With 0 or less, Qt's own default limit of 32767 characters stays.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

ui::ComboBox* pickList(QWidget* parent, const QString& name, bool typeAhead)
{
    auto* list = new ui::ComboBox(parent);
    list->setObjectName(name);
    list->setTypeAhead(typeAhead);
    return list;
}

ui::ComboBox* nameBox(QWidget* parent, const QString& name)
{
    auto* box = new ui::ComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // An editable QComboBox comes with a completer that finishes typed text from the list; nullptr
    // removes it.
    box->setCompleter(nullptr);
    // By default, Enter in an editable combo box adds the typed text as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, a push button is auto-default, so Enter could press whichever one has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

void fill(ui::ComboBox* list, const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

void setQuietly(QLineEdit* box, const QString& text)
{
    // The blocker lasts until the function returns, then restores the box's earlier blocking
    // state.
    const QSignalBlocker block(box);
    box->setText(text);
}

void setQuietly(ui::ComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    box->setEditText(text);
}

void chooseOrNone(ui::ComboBox* list, const QString& text)
{
    if (text.isEmpty() || !list->choose(text))
        list->chooseIndex(-1);
}

QString chosenText(const ui::ComboBox* list)
{
    return list->currentIndex() >= 0 ? list->itemText(list->currentIndex()) : QString();
}

} // namespace masterdata
