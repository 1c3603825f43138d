#pragma once

class QComboBox;

namespace testing_support {

// How a drop-down shows its entries, in pixels of text: the width of its
// widest entry, the room its own text area gives, and the room its popup's
// list gives (the popup shown and hidden again).
int widestEntry(const QComboBox* box);
int shownTextRoom(const QComboBox* box);
int popupTextRoom(QComboBox* box);

} // namespace testing_support
