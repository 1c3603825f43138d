#pragma once

namespace shell {

// Binds the shell's own menu items: the company settings, log-off, exit.
void registerMenuActions();

} // namespace shell
