/*
 * Ties four menu commands to the window each opens; of the two stock counts, AdjustInventory opens
 * the one by item quantity and mnuAdjustInventoryRoll the one by roll, so exchanging the two types
 * would swap the counts.
 */
#include "rolls/RollsMenu.h"

#include "rolls/frmInventoryAdjustment.h"
#include "rolls/frmInventoryAdjustmentNew.h"
#include "rolls/frmRollNavigator.h"
#include "rolls/frmRollSplit.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace rolls {

void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"mnuRollNavigator"_s).provide(shell::windowCommand<frmRollNavigator>());
    shell::menuCommand(u"mnuRollSplit"_s).provide(shell::windowCommand<frmRollSplit>());
    shell::menuCommand(u"AdjustInventory"_s).provide(shell::windowCommand<frmInventoryAdjustment>());
    shell::menuCommand(u"mnuAdjustInventoryRoll"_s).provide(shell::windowCommand<frmInventoryAdjustmentNew>());
}

} // namespace rolls
