/*
 * Connects menu commands, looked up by their string keys, to commands for the master data windows,
 * one statement per pair.
 */
#include "masterdata/MasterDataMenu.h"

#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "masterdata/frmCustomerPriceHistory.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmShipMethodEntry.h"
#include "masterdata/frmTermsEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace masterdata {

// The window type in each pair is checked by the compiler, but the key is plain text, so a
// misspelt key still compiles. A key must therefore change together with the menu that uses it.
void registerMenuActions()
{
    shell::menuCommand(u"CustomerEntry"_s).provide(shell::windowCommand<frmCustomerEntry>());
    shell::menuCommand(u"VendorEntry"_s).provide(shell::windowCommand<frmVendorEntry>());
    shell::menuCommand(u"LocationEntry"_s).provide(shell::windowCommand<frmLocationEntry>());
    shell::menuCommand(u"CustomerPriceHistory"_s).provide(shell::windowCommand<frmCustomerPriceHistory>());
    // Key and window are named differently here: the cross reference item opens the customer part
    // number window.
    shell::menuCommand(u"mnuItemCustomerCrossReference"_s).provide(shell::windowCommand<frmCustomerPartNumber>());
    shell::menuCommand(u"TermsEntry"_s).provide(shell::windowCommand<frmTermsEntry>());
    shell::menuCommand(u"ShipMethodEntry"_s).provide(shell::windowCommand<frmShipMethodEntry>());
    shell::menuCommand(u"CategoryEntry"_s).provide(shell::windowCommand<frmCategoryEntry>());
    shell::menuCommand(u"CustomerTypeEntry"_s).provide(shell::windowCommand<frmCustomerTypeEntry>());
    // This key carries the "mnu" prefix, unlike those of the neighbouring lookup editors.
    shell::menuCommand(u"mnuOrderTypeEntry"_s).provide(shell::windowCommand<frmOrderTypeEntry>());
    shell::menuCommand(u"PaymentMethodEntry"_s).provide(shell::windowCommand<frmPaymentMethodEntry>());
    // The short key belongs to the container product categories, not to the item categories bound
    // to "CategoryEntry" above.
    shell::menuCommand(u"ProductCategory"_s).provide(shell::windowCommand<frmProductCategoryForContainerEntry>());
    shell::menuCommand(u"StateEntry"_s).provide(shell::windowCommand<frmStateEntry>());
    shell::menuCommand(u"TerritoryEntry"_s).provide(shell::windowCommand<frmTerritoryEntry>());
    shell::menuCommand(u"ZoneEntry"_s).provide(shell::windowCommand<frmZoneEntry>());
}

} // namespace masterdata
