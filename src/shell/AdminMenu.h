#pragma once

namespace shell {

// Binds the menu items of the user administration.
void registerAdminMenuActions();

} // namespace shell
