#pragma once

#include <QWidget>
#include <functional>
#include <initializer_list>

namespace ui {

// The one focus filter of the program: what runs when a control of a form
// receives or loses the focus.
//
// A leave check (a `txtX_LostFocus` handler) runs when the focus moves from
// its control to another control of the same form, also when the text did
// not change. It runs deferred, after the focus has moved, so a message box
// inside it cannot start it again, and it always runs before the mouse click
// or key press that comes next: when the check refused the text and put the
// focus back (focusBack), that click or key press is dropped, so a button
// clicked away from a refused box does not act. Focus moving to another
// window, a menu, a drop-down or a message box is no leave; coming back to
// the same control is none either.
//
// Forms connect their handlers here; tests call the handlers directly.
class FocusChecks {
public:
    // `check` runs when `control` is left for another control of its form.
    static void onLeave(QWidget* control, std::function<void()> check);
    // `guard` runs first when `control` is left, before its leave check: a
    // guard that refuses (returns false, having said why and put the focus
    // back) stops the leave check. The number boxes guard their field's
    // limit so (ui::NumberBox::setField).
    static void guardLeave(QWidget* control, std::function<bool()> guard);
    // `handler` runs (deferred) each time `control` receives the focus.
    static void onEnter(QWidget* control, std::function<void()> handler);
    // Boxes that select their whole text each time they receive the focus.
    static void selectAllOnFocus(std::initializer_list<QWidget*> controls);

    // Gives the focus back to a box whose check refused it and selects its
    // text; the move starts no leave check of the control it comes from.
    static void focusBack(QWidget* control);
    // Runs a leave check that is still waiting; true when none refused.
    static bool flush();
    // Runs what leaving `control` runs (its guard, then its leave check), as
    // if the focus had just left it; true when nothing refused. Tests leave a
    // box through it.
    static bool leave(QWidget* control);
};

} // namespace ui
