#pragma once

namespace app {

// Connects the subsystems: the menu's actions and the windows start-up opens.
// Called once before start-up, by the program and by tests of the whole program.
void wireProgram();

} // namespace app
