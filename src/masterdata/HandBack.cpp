/*
 * Keeps the registered customer and vendor receivers in file-level pointers, and opens the two
 * editors for the order windows. The opening functions pass nothing to the editor directly; they
 * leave a flag in the shared AppState.
 */
#include "masterdata/HandBack.h"

#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "platform/ui/Workspace.h"
#include "shell/AppState.h"

namespace masterdata {

namespace {
// Not owned: a later registration replaces the pointer without deleting the old object.
CustomerHandBack* g_customerHandBack = nullptr;
VendorHandBack* g_vendorHandBack = nullptr;
} // namespace

void setCustomerHandBack(CustomerHandBack* handBack) { g_customerHandBack = handBack; }
CustomerHandBack* customerHandBack() { return g_customerHandBack; }
void setVendorHandBack(VendorHandBack* handBack) { g_vendorHandBack = handBack; }
VendorHandBack* vendorHandBack() { return g_vendorHandBack; }

void OpenCustomerEntryFromOrderEntry()
{
    // Set before the editor opens, so the flag is already true while the window loads.
    shell::AppState.CustomerEntryFromOrderEntry = true;
    ui::Workspace::open<frmCustomerEntry>();
}

void OpenVendorEntryFromPurchaseOrder()
{
    shell::AppState.VendorEntryFromPurchaseOrder = true;
    ui::Workspace::open<frmVendorEntry>();
}

} // namespace masterdata
