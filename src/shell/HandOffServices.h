#pragma once

#include "platform/core/HandOff.h"
#include "platform/ui/ReportDialog.h"

namespace shell {

// What the hand-offs use of the program (handoff::setServices): the one
// permission test of every way into a window or report (requirePermission,
// refusing with "You do not have permission to view this screen." or "…this
// report.", titled "Invalid Permission"), the one window check of every way
// into a window (mayOpenWindow), and the message service's OK box.
handoff::Services handOffServices();

// What the report option dialogs use of the program
// (ui::ReportDialog::setServices): the program's connection, and the
// permission test at their OK, refusing with "You do not have permission to
// run this report." titled "Invalid Permission".
ui::ReportDialog::Services reportDialogServices();

} // namespace shell
