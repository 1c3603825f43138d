#pragma once

class QWidget;

namespace ui {

// Asks the desktop's window manager to give a top-level window (a message
// box) no minimise and no maximise button. Call it when the window is
// about to show (its showEvent), before the window manager maps it.
//
// Qt already leaves both out of the window's Motif hints, and most window
// managers honour those (a fixed-size box cannot be maximised anyway). Openbox
// does not: it keeps "iconify" for every normal and dialog window whatever
// the Motif hints say, and leaves it out only for toolbar and menu windows.
// Under openbox the box therefore names itself a toolbar first and a dialog
// second (openbox takes the first type it knows); under any other window
// manager, and off X, nothing is changed.
void withoutMinimiseButton(QWidget* window);

} // namespace ui
