#pragma once

#include "platform/core/HandOff.h"

namespace shell {

// What the hand-offs use of the program (handoff::setServices): the one
// permission test of every way into a window or report (requirePermission,
// refusing with "You do not have permission to view this screen." or "…this
// report.", titled "Invalid Permission"), and the message service's OK box.
handoff::Services handOffServices();

} // namespace shell
