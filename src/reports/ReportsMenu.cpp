/*
 * Ties report menu items to the procedures that show them: each item is looked up by its text key
 * and handed a callable, so no report is called while the items are being bound.
 */
#include "reports/ReportsMenu.h"

#include "reports/InventoryReports.h"
#include "reports/MasterDataListings.h"
#include "reports/PurchasingReports.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace reports {

void registerMenuActions()
{
    using shell::menuCommand;
    // "Administrative": each item passes the switch that matches its caption.
    menuCommand(u"CustomerContact"_s).provide({[] { ShowCustomerContactReport(false); }});
    menuCommand(u"mnuCustomerContactInfoActive"_s).provide({[] { ShowCustomerContactReport(true); }});
    // The switch runs differently from the contact report's: the Active item passes 0 here but
    // true there, so the two reports' arguments cannot be swapped.
    menuCommand(u"CustomerListing"_s).provide({[] { ShowCustomerListingReport(-1); }});
    menuCommand(u"CustomerListingActive"_s).provide({[] { ShowCustomerListingReport(0); }});
    // Procedures that need no argument are handed over by name; a lambda is needed only where a
    // switch must be fixed.
    menuCommand(u"VendorListing"_s).provide({ShowVendorListingReport});
    menuCommand(u"SalesRepListing"_s).provide({ShowSalesRepListingReport});
    menuCommand(u"CategoryListing"_s).provide({ShowCategoryListingReport});
    menuCommand(u"LocationListing"_s).provide({ShowLocationListingReport});
    menuCommand(u"TermsListing"_s).provide({ShowTermsListingReport});
    menuCommand(u"SalesTypeListing"_s).provide({ShowSalesTypeListingReport});
    menuCommand(u"UserPrivilegeListing"_s).provide({ShowUserPrivilegeReport});
    // "Inventory Reports": the listings that need no options.
    menuCommand(u"ItemListing"_s).provide({ShowItemDetailReport});
    menuCommand(u"ItemListingDetailReport2"_s).provide({ShowItemDetailReport2});
    menuCommand(u"DiscontinuedItemDetailReport"_s).provide({ShowDiscontinuedItemDetailReport});
    // The other procedures of PurchasingReports.h take a vendor, period or location, so they
    // cannot be bound by name like this one.
    menuCommand(u"mnuRollInventoryByVendor"_s).provide({ShowRollInventoryByVendorReport});
}

} // namespace reports
