/*
 * Ties seven menu items to the purchasing windows they open.
 */
#include "purchasing/PurchasingMenu.h"

#include "purchasing/PurchasingReportDialogs.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "purchasing/frmPurchaseOrderNavigator.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace purchasing {

// Looks up each command by its name and gives it one made from the window's type. A new purchasing
// window needs a line here and its header included above.
void registerMenuActions()
{
    // The menu tests each item's permission before it opens the window.
    shell::menuCommand(u"PurchaseOrderEntry"_s).provide(shell::windowCommand<frmPurchaseOrderEntry>());
    // The text is the item's name as the menu knows it; respelling it here alone would break the
    // match.
    shell::menuCommand(u"PurhcaseOrderNavigator"_s).provide(shell::windowCommand<frmPurchaseOrderNavigator>());
    shell::menuCommand(u"POReport"_s).provide(shell::windowCommand<frmPurchaseOrderReport>());
    shell::menuCommand(u"POReceiptReport"_s).provide(shell::windowCommand<frmPurchaseOrderReceiptPrint>());
    shell::menuCommand(u"mnuOpenPOReport"_s).provide(shell::windowCommand<frmOpenPOReport>());
    shell::menuCommand(u"mnuPurchasesByVendor"_s).provide(shell::windowCommand<frmVendorPurchaseReport>());
    shell::menuCommand(u"mnuPurchasingReport"_s).provide(shell::windowCommand<frmPurchasingReport>());
}

} // namespace purchasing
