#include "purchasing/PurchasingMenu.h"

#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"PurchaseOrderEntry"_s).provide(shell::windowCommand<frmPurchaseOrderEntry>());
    shell::menuCommand(u"PurhcaseOrderNavigator"_s).provide(shell::windowCommand<frmPurchaseOrderNavigator>());
}

} // namespace purchasing
