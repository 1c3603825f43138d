#pragma once

namespace purchasing {

// Provides the menu items of the purchasing windows (shell::menuCommand).
void registerMenuActions();

} // namespace purchasing
