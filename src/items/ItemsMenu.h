#pragma once

namespace items {

// Binds the menu items that open the item catalogue's windows.
void registerMenuActions();

} // namespace items
