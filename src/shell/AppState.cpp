#include "shell/AppState.h"

namespace shell {

ProgramState AppState;

namespace {
// Every drop-down list searches with the program's record and key-press delay.
[[maybe_unused]] const bool g_typeAheadBound = (ui::bindTypeAhead(&AppState.TypeAheadState, &AppState.KeyPressDelay), true);
} // namespace

} // namespace shell
