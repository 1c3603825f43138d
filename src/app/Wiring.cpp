#include "app/Wiring.h"

namespace app {

void wireProgram()
{
}

} // namespace app
