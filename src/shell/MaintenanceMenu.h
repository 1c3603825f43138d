#pragma once

namespace shell {

// The maintenance commands of the "Inventory" and "Administrative" menus.
// The menu item tests the permission of its row before it calls one of these
// (chooseMenuItem); each then asks its question, where it has one, runs
// under the hourglass and ends without a message. A database error is shown
// and leaves everything as it was.
void RebuildInventoryNumbers_Click();
void UpdateInvoiceTotalsMnu_Click();
void mnuUpdateInvoicePayments_Click();
void UpdateWeights_Click();
void mnuClearPrevInventoryScans_Click();

// Binds the five items to the commands above.
void registerMaintenanceMenu();

} // namespace shell
