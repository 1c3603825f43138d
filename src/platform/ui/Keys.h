#pragma once

#include <QChar>
#include <QKeySequence>
#include <QList>
#include <functional>

class QAbstractButton;
class QWidget;

// The keys a window answers besides typing: the standard keys of its
// commands, and Enter where a box finishes a piece of work.
//
// A window binds each command it has to the standard key a desktop program
// uses for it, where one exists, in its constructor:
//
//   ui::shortcut(btnSave, QKeySequence::Save);        // Ctrl+S: "Save and Close"
//   ui::shortcut(btnPrint, QKeySequence::Print);      // Ctrl+P, where the window prints
//   ui::shortcut(btnFind, QKeySequence::Find);        // Ctrl+F
//   ui::shortcut(btnRefresh, QKeySequence::Refresh);  // F5
//   ui::shortcut(this, QKeySequence::Refresh, [this] { Refresh(); });  // F5 without a button
//   ui::shortcut(btnExit, QKeySequence::Close);       // Ctrl+W, closing as Escape does
//   ui::enterPresses(txtQty, btnInsert);              // Enter in the line's last box inserts it
//
// A key works while the focus is anywhere in the button's window (its
// ui::Form; in the workspace every window has its own keys, so the same key
// in two windows is no conflict) and presses the button as a click does
// (press()). Close is the workspace's own: its child window closes on it as
// on the title bar's ×, through the form's closing (Escape's way), so the
// window's "Exit" shows the key and binds nothing. The button's tooltip
// shows its keys: "Save and Close (Ctrl+S)".
// Escape presses the form's cancel button (Form::setCancelButton), whose
// tooltip shows "Esc" too.
namespace ui {

// Presses a button as a click does: the focus moves to it first, so the
// leave check of the box the focus was in runs (and a refusal there stops
// the press), then the button clicks. A hidden or disabled button does
// nothing.
void press(QAbstractButton* button);

// Binds every key sequence of the standard key (QKeySequence::Save …) to
// the button within its window, and shows them in its tooltip.
void shortcut(QAbstractButton* button, QKeySequence::StandardKey key);

// Binds the standard key to work the window does without a button of its
// own (F5 reading a navigator's list again), within `window`'s form; what
// `run` throws is shown as a handler's is.
void shortcut(QWidget* window, QKeySequence::StandardKey key, std::function<void()> run);

// Enter (Return or the keypad's Enter) in `box` presses `button`.
void enterPresses(QWidget* box, QAbstractButton* button);
// Enter in `box` runs `commit` (what the clerk's Enter settles in the box)
// and goes no further: it presses no button of the window.
void enterRuns(QWidget* box, std::function<void()> commit);

// Adds `keys` to the keys the button's tooltip shows.
void showKeyInTooltip(QAbstractButton* button, const QKeySequence& keys);

// The access key a caption marks with a single '&' ("Save && &New": N),
// upper case; a null QChar where it marks none.
QChar accessKey(const QString& caption);
// Gives each button of `buttons` that has no access key the first letter of
// its caption that no other of them has taken, so that Alt and the letter
// press each one.
void giveAccessKeys(const QList<QAbstractButton*>& buttons);

} // namespace ui
