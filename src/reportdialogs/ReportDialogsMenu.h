#pragma once

namespace reportdialogs {

// Binds the menu items that open the report option dialogs; the menu tree
// holds their permissions and refusals.
void registerMenuActions();

} // namespace reportdialogs
