#pragma once

#include <QString>

class QComboBox;

namespace ui {

// The incremental search shared by every drop-down list: one record for all
// lists of all windows (the program keeps it in AppState.TypeAheadState).
struct TypeAheadState {
    double LastKeyTime = 0;              // clock seconds (core::Clock) of the last key handled
    QString SearchText;                  // the search text built so far
    const void* LastComboHwnd = nullptr; // the list that received the last key
};

// The record and the key-press delay (seconds) the search uses; the program
// binds AppState's when it is wired (app::wireProgram). Unbound, a record of the platform's own and a
// delay of 0 are used. Returns the binding it replaces.
struct TypeAheadBinding {
    TypeAheadState* state = nullptr;
    const double* keyPressDelay = nullptr;
};
TypeAheadBinding bindTypeAhead(TypeAheadState* state, const double* keyPressDelay);
TypeAheadState& typeAheadState();

// One key typed into a drop-down list: a new search starts when the key goes
// to another list than the last one or at least KeyPressDelay seconds have
// passed, else the key's character is added to the search text; the first
// entry that begins with the search text (letter case ignored) is chosen as
// if the user picked it. The key is always used up (`keyAscii` becomes 0),
// Backspace included, so nothing is typed into the list itself.
// The search of a list also starts afresh when the list is cleared, left
// (another control takes the focus) or given another entry than by the
// search, whatever the delay.
void ComboTypeAhead(QComboBox* list, int& keyAscii);

// The next key typed into `list` starts a new search (when the search
// record was last used by it).
void restartTypeAhead(const QComboBox* list);

} // namespace ui
