#pragma once

#include "platform/core/HandOff.h"
#include "platform/ui/Workspace.h"

#include <QString>
#include <functional>

namespace shell {

// The main window's menu reaches the windows, reports and commands of every
// subsystem through hand-offs (docs/HANDOFFS.md): each item of the menu tree
// has a slot, named by its command name (the control's objectName). The
// subsystem that owns what an item reaches provides it from a
// register…MenuActions() of its folder, which the program's wiring calls.
struct MenuCommand {
    std::function<void()> run;
};

// The slot of a window, report or command item. A name the menu does not
// hold as such an item is a programming error and stops the program.
handoff::Slot<MenuCommand>& menuCommand(const QString& name);

// The command that loads the single instance of window class F.
template <typename F>
MenuCommand windowCommand()
{
    return {[] { ui::Workspace::open<F>(); }};
}

// The item chosen: the permission test and refusal of its row, then its slot;
// an item nothing provides says that its screen or report is not available in
// this version.
void chooseMenuItem(const QString& name);

// Withdraws what every item was provided with (tests start from a known set).
void withdrawMenuCommands();

} // namespace shell
