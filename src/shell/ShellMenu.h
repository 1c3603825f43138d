#pragma once

namespace shell {

// Binds the shell's own menu items: the company settings, log-off, exit, the About box.
void registerMenuActions();

} // namespace shell
