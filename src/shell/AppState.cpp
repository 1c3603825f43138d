/*
 * Defines the program-wide state and binds type-ahead to it by address.
 */
#include "shell/AppState.h"

namespace shell {

ProgramState AppState;

void bindTypeAheadToProgramState()
{
    ui::bindTypeAhead(&AppState.TypeAheadState, &AppState.KeyPressDelay);
}

} // namespace shell
