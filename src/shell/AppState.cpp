#include "shell/AppState.h"

namespace shell {

ProgramState AppState;

} // namespace shell
