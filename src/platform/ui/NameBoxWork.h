#pragma once

namespace ui {

class ComboBox;
class Form;

// The editors whose name box shows the record it names as the clerk types
// or chooses (customers, vendors, locations, terms, kits, users) ask this
// before the name box's new text replaces what the window shows, once they
// know whether the text names a stored record.
//
// Nothing typed beside the name: Show, as always. A new record with work
// typed: the clerk is spelling its name (or a stored name typed in passing),
// so the work Stays as typed; choosing a stored record from the list asks as
// closing does. A stored record with changes: any other name asks "Save the
// changes to vendor ACME?" with the name box showing ACME again, so Save
// stores ACME under its own name; Cancel keeps ACME and the changes (Stay),
// Discard and a save that took show the new name.
enum class NameChange { Show, Stay };
NameChange beforeAnotherName(Form& form, ComboBox* nameBox, bool stored, bool chosen);

} // namespace ui
