#pragma once

namespace app {

// Connects the subsystems: the services every hand-off uses, the drop-down
// lists' type-ahead on the program's state, the menu's items and the
// hand-offs between subsystems (docs/HANDOFFS.md). Called once
// before start-up, by the program and by tests of the whole program.
void wireProgram();

} // namespace app
