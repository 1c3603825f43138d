#pragma once

#include "platform/ui/Refused.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

namespace ui {

// The main window's workspace: every screen is a child window in it, one
// instance per form class. Opening a form that is open already brings it to
// the front as it is (not reloaded).
//
// A window that does not place itself in Form_Load opens centred over the
// window it belongs to: the child window in front when it opens, or the
// workspace when the main window's menu opens it (MenuChoice) or none is
// open. Message boxes centre over the child window in front the same way.
// Closing a window brings back the one that was in front before it, and a
// maximised window leaves the next one at its own size.
//
// Every way into a window (its menu item, a hand-off, a double-click, another
// window's button) opens it through open<F>(), which first asks the program's
// one window check (the gate) whether the signed-in user may open it.
class Workspace {
public:
    static void setArea(QMdiArea* area);
    static QMdiArea* area();

    // Where each child window was left, kept between runs for each user of
    // the program: its size and place in the workspace and its splitters'
    // positions, written when it closes, under the name `owner` answers (the
    // signed-in user's) and the window's, in the settings file beside the
    // main window's place ($XDG_CONFIG_HOME/selvage/window.ini). A window
    // that opens again takes them, as far as they lie within the workspace
    // now, instead of the place its form gives it. Nobody signed in (an
    // empty name), nothing is kept. The program installs it when it is
    // wired; without one (the tests) windows open where their forms place
    // them.
    static void keepPlacesFor(std::function<QString()> owner);
    static QString placesFile();
    // Writes where the child window holding `form` is (Form::closeEvent does as it closes).
    static void keepPlace(const QWidget* form);

    // The program's window check: whether the signed-in user may open the
    // window of that class name ("frmItemEntry"), showing the refusal when
    // `say` is true. The shell installs it when the program is wired;
    // without one every window opens.
    using Gate = std::function<bool(const QString& window, bool say)>;
    static void setGate(Gate gate);
    static bool mayOpen(const QString& window, bool say);

    // A form's window name: its class name without its namespace.
    static QString windowName(const QMetaObject& form);
    template <typename F>
    static QString windowName()
    {
        return windowName(F::staticMetaObject);
    }

    // The open instance of a form class, or nullptr.
    template <typename F>
    static F* find()
    {
        if (!area())
            return nullptr;
        for (QMdiSubWindow* sub : area()->subWindowList())
            if (auto* f = qobject_cast<F*>(sub->widget()))
                return f;
        return nullptr;
    }

    // Opens the single instance of F; returns {form, true} when it was created
    // now. Tested every time, also when it is open already: a user who may
    // not open F is shown the refusal and ui::Refused is thrown, which stops
    // the handler (ui::guarded says nothing more), so nothing after the
    // opening runs.
    template <typename F, typename... Args>
    static std::pair<F*, bool> open(Args&&... args)
    {
        if (!mayOpen(windowName<F>(), true))
            throw Refused();
        if (F* existing = find<F>()) {
            toFront(existing);
            return {existing, false};
        }
        auto* f = new F(std::forward<Args>(args)...);
        addChild(f);
        return {f, true};
    }

    // Puts a widget into the workspace as a child window, shows it and
    // brings it to the front. A ui::Form runs its Form_Load first (a
    // database error there is shown and the window still opens) and opens
    // with the focus in its first field (Form::focusFirstField). The window
    // opens at least at its design size: the size the form was given, the
    // size its layout asks for and the width its whole caption needs, within
    // the workspace. A form whose layout needs more room than the workspace
    // has scrolls its page (Form::scrollOwnLayout) instead of being crushed;
    // a navigator widens to show its lists' columns (Form::placeNavigator).
    static QMdiSubWindow* addChild(QWidget* form);
    // Brings the child window holding `form` to the front: restored when
    // minimised, active and on top.
    static void toFront(QWidget* form);

    // While one lives, the windows opened belong to the workspace: the main
    // window's menu is opening them, whatever child window is in front.
    class MenuChoice {
    public:
        MenuChoice();
        ~MenuChoice();
        MenuChoice(const MenuChoice&) = delete;
        MenuChoice& operator=(const MenuChoice&) = delete;
    };

    // The width a child window needs to show its whole caption.
    static int captionWidth(const QMdiSubWindow* sub);

    // The Window menu: the open windows in the order they were opened (the
    // first is the one opened first), and the three arrangements.
    static QList<QMdiSubWindow*> openWindows();
    static void cascade();
    static void tile();
    // The window opened after the one in front (after the last, the first).
    static void showNext();

    // Where a dialog or message box shown now centres, in screen
    // coordinates: another top-level window in front (a progress or print
    // dialog), else the child window in front, else the workspace, else the
    // screen. `shown` is the box itself, which is never its own owner.
    static QRect ownerGeometry(const QWidget* shown = nullptr);
    // Moves a top-level window to the centre of ownerGeometry(), kept on
    // its screen.
    static void centreOverOwner(QWidget* window);
    // Enables or disables every open child window (log-off keeps them open but idle).
    static void setChildrenEnabled(bool enabled);
    // A user has logged in: every child window that user may not open closes
    // (its Form_Unload runs), and the others are enabled and run their
    // Form_UserChanged, so that they serve the new user.
    static void followNewUser();
    // Closes every child window, each running its own unload handling (the
    // main window closing).
    static void closeAll();
    // Before the program ends or its user logs off: each child window whose
    // work changed is asked about it in turn, in the order they were opened,
    // brought to the front (Form::askToKeepWork). Save saves it there and
    // then; Cancel, or a save refused, stops with every window left open as
    // it was (one answered Discard too) and answers false. Once every one is
    // answered, those answered Discard close without storing anything.
    static bool settleChangedWork();

    // The main window holding the workspace (nullptr without one).
    static QWidget* mainWindow();
    // Says something on the main window's status bar (what long work finished).
    static void showStatus(const QString& text);
    // The main window's outer size (frame, title and menu bar included) in twips.
    static QSize mainSizeTwips();
    // The room the workspace gives its child windows, in pixels.
    static QSize roomPixels();

    // Twips (1/1440 inch) and pixels, by the logical DPI of the main window's
    // screen (the primary screen without a main window).
    static double dotsPerInch();
    static int toPixels(double twips);
    static int toTwips(int pixels);
};

} // namespace ui
