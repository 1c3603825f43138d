#include "masterdata/MasterDataMenu.h"

#include "masterdata/LookupListEditor.h"
#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmCustomerPartNumber.h"
#include "masterdata/frmCustomerPriceHistory.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmShipMethodEntry.h"
#include "masterdata/frmTermsEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "shell/MenuActions.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void registerMenuActions()
{
    shell::MenuActions::bindWindow<frmCustomerEntry>(u"CustomerEntry"_s);
    shell::MenuActions::bindWindow<frmVendorEntry>(u"VendorEntry"_s);
    shell::MenuActions::bindWindow<frmLocationEntry>(u"LocationEntry"_s);
    shell::MenuActions::bindWindow<frmCustomerPriceHistory>(u"CustomerPriceHistory"_s);
    shell::MenuActions::bindWindow<frmCustomerPartNumber>(u"mnuItemCustomerCrossReference"_s);
    shell::MenuActions::bindWindow<frmTermsEntry>(u"TermsEntry"_s);
    shell::MenuActions::bindWindow<frmShipMethodEntry>(u"ShipMethodEntry"_s);
    shell::MenuActions::bindWindow<frmCategoryEntry>(u"CategoryEntry"_s);
    shell::MenuActions::bindWindow<frmCustomerTypeEntry>(u"CustomerTypeEntry"_s);
    shell::MenuActions::bindWindow<frmOrderTypeEntry>(u"mnuOrderTypeEntry"_s);
    shell::MenuActions::bindWindow<frmPaymentMethodEntry>(u"PaymentMethodEntry"_s);
    shell::MenuActions::bindWindow<frmProductCategoryForContainerEntry>(u"ProductCategory"_s);
    shell::MenuActions::bindWindow<frmStateEntry>(u"StateEntry"_s);
    shell::MenuActions::bindWindow<frmTerritoryEntry>(u"TerritoryEntry"_s);
    shell::MenuActions::bindWindow<frmZoneEntry>(u"ZoneEntry"_s);
}

} // namespace masterdata
