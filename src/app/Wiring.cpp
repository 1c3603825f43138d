#include "app/Wiring.h"

#include "items/ItemsMenu.h"
#include "masterdata/MasterDataMenu.h"
#include "platform/core/HandOff.h"
#include "reports/ReportsMenu.h"
#include "shell/AdminMenu.h"
#include "shell/HandOffServices.h"
#include "shell/MaintenanceMenu.h"
#include "shell/ShellMenu.h"

namespace app {

void wireProgram()
{
    handoff::setServices(shell::handOffServices());

    // Each subsystem provides the menu items that reach its windows, reports
    // and commands; an item nobody provides says its screen or report is not
    // available in this version.
    shell::registerMenuActions();
    shell::registerAdminMenuActions();
    shell::registerMaintenanceMenu();
    masterdata::registerMenuActions();
    items::registerMenuActions();
    reports::registerMenuActions();
}

} // namespace app
