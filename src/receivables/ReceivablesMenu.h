#pragma once

namespace receivables {

// Provides the menu items of the receivables windows (shell::menuCommand).
void registerMenuActions();

} // namespace receivables
