#include "purchasing/PurchasingMenu.h"

#include "purchasing/frmPurchaseOrderEntry.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void registerMenuActions()
{
    // The menu tests "Purchase Order Entry" before it opens the window.
    shell::menuCommand(u"PurchaseOrderEntry"_s).provide(shell::windowCommand<frmPurchaseOrderEntry>());
}

} // namespace purchasing
