#pragma once

#include "platform/core/ListEntry.h"
#include "platform/format/Limits.h"
#include "platform/ui/ListBox.h"

// Its makers answer labels that every caller places in a layout.
#include <QLabel>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace ui {

class ComboBox;
class DatePicker;
class NumberBox;

// The controls every screen is made of, each created under the name the
// screen gives it (its objectName), so tests and accessibility tools find it.

// A text box; maxLength 0: no limit. A limited box is preferably as wide as
// its column is long, up to FieldCapChars (platform/ui/FieldWidths.h).
QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength = 0);
// A text box of several lines (a memo, notes) that takes at most
// `maxLength` characters (0: no limit): typed or pasted text beyond it is
// cut off. Tab moves on to the next field, as from every other box.
QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maxLength = 0);
// A label the code writes to (`lbl…`).
QLabel* label(QWidget* parent, const QString& name, const QString& caption = {});
// A command button. It never becomes the default button by taking the focus:
// Enter presses only the button a screen names as its default.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
// A list that accepts only its entries; with type-ahead, typed keys search it.
ComboBox* pickList(QWidget* parent, const QString& name, bool typeAhead = true);
// A name box: a list of names that also takes typed text. Typed text is
// never completed from the list: what is typed is the name looked up.
ComboBox* nameBox(QWidget* parent, const QString& name);
ListBox* listBox(QWidget* parent, const QString& name, ListBox::Mode mode = ListBox::Mode::Single);
// An amount typed by the user (`txtFreight`, `txtPriceEach`): a money box,
// right-aligned.
NumberBox* moneyBox(QWidget* parent, const QString& name);
// The same for a field with a limit: what the field does not take is refused
// where it is typed (NumberBox::setField).
NumberBox* moneyBox(QWidget* parent, const QString& name, const format::NumberField& field);
// A quantity, percent or count typed by the user (`txtQty`,
// `txtDiscountPercent`): the plain number text as typed, refused as the
// field says (NumberBox::setField).
// Text that is no number is refused too where the window has no rule of
// its own for it (`numbersOnly`).
NumberBox* numberBox(QWidget* parent, const QString& name, const format::NumberField& field,
                     bool numbersOnly = false);
// A figure the window works out and the user only reads (a total, an
// extension): read-only, out of the tab order, right-aligned; a money one
// shows as the money boxes do.
NumberBox* shownNumber(QWidget* parent, const QString& name, bool money);
// The same for a weight (a total weight, a weight extension): shown with
// two decimals ("188.00"), its text the plain number.
NumberBox* shownWeight(QWidget* parent, const QString& name);
// A date box (`dtOrderDate`); `field` names it in its refusal (by default the
// words of its name: "Order Date").
DatePicker* datePicker(QWidget* parent, const QString& name, const QString& field = {});
// A box that holds a date as text (`txtShipDate`, `txtETA`): a date box that
// may also be empty. Save its text: the rules store it in the one form
// "M/d/yyyy" and refuse what is no date (format::dateText).
DatePicker* dateTextBox(QWidget* parent, const QString& name, const QString& field);
// A caption the code writes (`lblStatus`, `lblItem`), framed and sunken so
// that it reads as a value.
QLabel* valueLabel(QWidget* parent, const QString& name);

// A list with its caption above it.
QVBoxLayout* captioned(const QString& caption, QWidget* list);
// A field's caption at its left, right-aligned towards it.
QLabel* caption(const QString& text, QWidget* parent);
// The caption of a column of fields, centred over it.
QLabel* columnCaption(const QString& text, QWidget* parent);

// Fills a list with the rows of a query of the lists (records/Lists.h):
// their texts, or their texts with their keys. No entry is chosen.
void fill(ComboBox* list, const QStringList& entries);
void fill(ComboBox* list, const QList<core::ListEntry>& entries);

// Sets a box's text without running its change handling.
void setQuietly(QLineEdit* box, const QString& text);
void setQuietly(ComboBox* box, const QString& text);
// Refills a name box with `names`, nothing chosen and its text emptied,
// without running its change handling.
void refillNameBox(ComboBox* box, const QStringList& names);

// Offers `entry` ("(Add New Customer)") as the list's first entry or takes it
// away, leaving the chosen entry and the text as they are and running no
// change handling (a user logged in while the list was shown).
void offerFirstEntry(ComboBox* list, const QString& entry, bool offered);

// Fills a pick-only list again with `entries` (the list's table changed),
// the entry chosen staying chosen, added when no longer listed, as
// showInList does; no choice handling runs.
void refillKeepingChoice(ComboBox* list, const QStringList& entries);

// Chooses the entry with this text, or none when the text is empty or not listed.
void chooseOrNone(ComboBox* list, const QString& text);
// Shows a stored value in a pick-only list, adding it when the list lacks it
// (a category or vendor deleted since, a customer made inactive).
void showInList(ComboBox* list, const QString& text);
// The chosen entry's text, "" when none is chosen.
QString chosenText(const ComboBox* list);

} // namespace ui
