#pragma once

#include <QString>

namespace masterdata {

// Names travel between the windows and the documents as they are, and no
// customer, vendor or location name may hold an apostrophe: a box that
// receives one loses characters from its end, with `message` titled
// "Invalid Input" shown once for each, until none is left. Returns true when
// the text was cut.
bool cutApostrophes(QString& text, const QString& message);

} // namespace masterdata
