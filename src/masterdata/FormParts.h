#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class ComboBox;
}

namespace masterdata {

// The controls of the master-data editors, each named as the screens name it.

// A text box; maxLength 0: no limit.
QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength = 50);
// A list that accepts only its entries; with type-ahead, typed keys search it.
ui::ComboBox* pickList(QWidget* parent, const QString& name, bool typeAhead);
// A name box: a list of names that also takes typed text. Typed text is
// never completed from the list: what is typed is the name looked up.
ui::ComboBox* nameBox(QWidget* parent, const QString& name);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption);

// Fills a list with `entries` (no entry chosen).
void fill(ui::ComboBox* list, const QStringList& entries);

// Sets a box's text without running its change handling.
void setQuietly(QLineEdit* box, const QString& text);
void setQuietly(ui::ComboBox* box, const QString& text);

// Chooses the entry with this text, or none when the text is empty or not listed.
void chooseOrNone(ui::ComboBox* list, const QString& text);
// The chosen entry's text, "" when none is chosen.
QString chosenText(const ui::ComboBox* list);

} // namespace masterdata
