#pragma once

#include <QString>

class QLineEdit;

namespace ui {

class ComboBox;

// Names travel between the windows and the documents as they are, and some
// boxes take no apostrophe (customer, vendor, location and user names). A
// change that brings one character, an apostrophe, typed anywhere: the text
// loses characters from its end, `message` titled "Invalid Input" shown once
// for each, until no apostrophe is left. A change that brings several
// characters at once (a paste): its apostrophes are taken out, with the
// message shown once. `before` is the text the change started from. Returns
// true when the text was cut.
bool cutApostrophes(QString& text, const QString& before, const QString& message);

// The same guard on a box, run from its change handling: its text is cut as
// above and set again without running that handling a second time. The box
// remembers the text it was left with, the start of its next change.
void guardApostrophes(ComboBox* box, const QString& message);
void guardApostrophes(QLineEdit* box, const QString& message);

} // namespace ui
