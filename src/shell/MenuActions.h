#pragma once

#include "platform/ui/Workspace.h"

#include <QString>
#include <functional>

namespace shell {

// What each menu item does, bound by its command name (the control's
// objectName in the menu tree). Each subsystem binds its own items from a
// registerMenuActions() of its folder, which the program's wiring calls.
class MenuActions {
public:
    using Action = std::function<void()>;

    // Binds (or re-binds) an item; a name the menu does not hold is a
    // programming error and stops the program at wiring time.
    static void bind(const QString& command, Action action);
    // Binds an item to loading the single instance of window class F.
    template <typename F>
    static void bindWindow(const QString& command)
    {
        bind(command, [] { ui::Workspace::open<F>(); });
    }
    static bool isBound(const QString& command);
    // Forgets every binding (tests start from a known set).
    static void unbindAll();

    // The item chosen: its permission test and refusal, then its action; an
    // item nothing is bound to yet says its screen is not available.
    static void choose(const QString& command);
};

// The message of an item whose screen this version does not have.
QString notAvailableText();

} // namespace shell
