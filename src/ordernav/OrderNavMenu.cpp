#include "ordernav/OrderNavMenu.h"

#include "ordernav/OrderDocumentDialogs.h"
#include "ordernav/frmOrderNavigator.h"
#include "ordernav/frmOrderReqNavigator.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace ordernav {

void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"OrderNavigator"_s).provide(shell::windowCommand<frmOrderNavigator>());
    shell::menuCommand(u"ReqNav"_s).provide(shell::windowCommand<frmOrderReqNavigator>());
    // Opened without a test; each tests its permission as it runs its document.
    shell::menuCommand(u"SalesOrder"_s).provide(shell::windowCommand<frmSalesOrderRpt>());
    shell::menuCommand(u"PickTicket"_s).provide(shell::windowCommand<frmPickTicketRpt>());
    shell::menuCommand(u"SalesOrderBO"_s).provide(shell::windowCommand<frmSalesOrderBORpt>());
}

} // namespace ordernav
