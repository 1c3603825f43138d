#pragma once

namespace rolls {

// Provides the menu items that open the roll and stock-taking windows.
void registerMenuActions();

} // namespace rolls
