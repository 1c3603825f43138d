#pragma once

namespace partner {

// Binds the menu item "Zurove Data" (mnuZuroveData), which opens the partner
// transfer window without testing a permission.
void registerMenuActions();

} // namespace partner
