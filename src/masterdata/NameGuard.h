#pragma once

#include <QString>

class QLineEdit;

namespace ui {
class ComboBox;
}

namespace masterdata {

// Names travel between the windows and the documents as they are, and no
// customer, vendor or location name may hold an apostrophe: a box that
// receives one loses characters from its end, with `message` titled
// "Invalid Input" shown once for each, until none is left. Returns true when
// the text was cut.
bool cutApostrophes(QString& text, const QString& message);

// The same guard on a box: its text is cut as above and set again without
// running the box's change handling a second time.
void guardApostrophes(ui::ComboBox* box, const QString& message);
void guardApostrophes(QLineEdit* box, const QString& message);

} // namespace masterdata
