#pragma once

#include <QString>
#include <functional>

namespace ui {

class ComboBox;
class Form;

// The editors whose name box shows the record it names (customers, vendors,
// locations, terms, kits, users) show another record only when the clerk
// commits to the name in the box: a pick from its list (the window's own
// `cmbX_Click`), Enter, or leaving the box. While the clerk types, nothing is
// looked up, loaded or asked, and the box keeps every key as typed.
//
// `commit` is the window's handler of a typed name (its `cmbX_LostFocus`):
// it runs on Enter and on leaving the box, and only while the box names
// something other than the document the window shows. Enter that commits a
// name goes no further (it presses no default button); a question asked on
// leaving keeps the focus in the box and drops the click that left it, so
// a button clicked away from the box does not act on what the answer showed.
void commitNameOnEnterOrLeave(Form& form, ComboBox* nameBox, std::function<void()> commit);

// A save, delete or rename started while the box holds a name not committed
// yet (its shortcut key, or a test calling the handler): the name is
// committed first, as leaving the box for the button would commit it. True
// when the command may go on: nothing was asked (an answer the clerk gave
// ends the command, as it drops the click that left the box). A save that
// answers the closing question stores the document the question named: a
// new one under the name typed, a stored one under its own name.
bool nameSettled(Form& form, ComboBox* nameBox);

// Asked by the window's commit before the name box's text replaces what the
// window shows, once it knows whether the text names a stored record.
//
// Nothing typed beside the name: Show, as always. A new record with work
// typed: a name no record has is the new record's name, and the work Stays;
// a stored name asks "Save the new customer?" as closing does. A stored
// record with changes: its own name (letter case and trailing blanks aside)
// Stays; any other name asks "Save the changes to vendor ACME?" with the
// name box showing ACME again, so Save stores ACME under its own name;
// Cancel keeps ACME and the changes (Stay), Discard and a save that took
// show the new name.
enum class NameChange { Show, Stay };
NameChange beforeAnotherName(Form& form, ComboBox* nameBox, bool stored);

// The stored record `stored` shown for the box's text `typed`: the stored
// spelling replaces the typed one only when the record was picked from the
// list (`chosen`) or the whole typed text is its name but for letter case.
// Anything else (a trailing blank the clerk typed) stays as typed; the save
// trims it.
void showStoredSpelling(ComboBox* nameBox, const QString& typed, const QString& stored, bool chosen);

} // namespace ui
