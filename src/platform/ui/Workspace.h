#pragma once

#include "platform/ui/Refused.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QWidget>
#include <functional>

namespace ui {

// The main window's workspace: every screen is a child window in it, one
// instance per form class. Opening a form that is open already leaves it as
// it is (not reloaded, not brought to the front).
//
// Every way into a window (its menu item, a hand-off, a double-click, another
// window's button) opens it through open<F>(), which first asks the program's
// one window check (the gate) whether the signed-in user may open it.
class Workspace {
public:
    static void setArea(QMdiArea* area);
    static QMdiArea* area();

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
        if (F* existing = find<F>())
            return {existing, false};
        auto* f = new F(std::forward<Args>(args)...);
        addChild(f);
        return {f, true};
    }

    // Puts a widget into the workspace as a child window and shows it. A
    // ui::Form runs its Form_Load first (a database error there is shown and
    // the window still opens). The window opens at least at its design size:
    // the size the form was given and the size its layout asks for, within
    // the workspace.
    static QMdiSubWindow* addChild(QWidget* form);
    // Enables or disables every open child window (log-off keeps them open but idle).
    static void setChildrenEnabled(bool enabled);
    // A user has logged in: every child window that user may not open closes
    // (its Form_Unload runs), and the others are enabled and run their
    // Form_UserChanged, so that they serve the new user.
    static void followNewUser();
    // Closes every child window, each running its own unload handling (the
    // main window closing).
    static void closeAll();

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
