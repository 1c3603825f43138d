#pragma once

namespace ordernav {

// Provides the menu items of the order navigators (and, with them, the
// order document dialogs) to the shell's menu; called by the wiring.
void registerMenuActions();

} // namespace ordernav
