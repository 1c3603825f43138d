#include "masterdata/MasterDataMenu.h"

#include "masterdata/frmCustomerEntry.h"
#include "masterdata/frmLocationEntry.h"
#include "masterdata/frmVendorEntry.h"
#include "shell/MenuActions.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void registerMenuActions()
{
    shell::MenuActions::bindWindow<frmCustomerEntry>(u"CustomerEntry"_s);
    shell::MenuActions::bindWindow<frmVendorEntry>(u"VendorEntry"_s);
    shell::MenuActions::bindWindow<frmLocationEntry>(u"LocationEntry"_s);
}

} // namespace masterdata
