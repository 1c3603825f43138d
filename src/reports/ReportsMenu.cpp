#include "reports/ReportsMenu.h"

#include "reports/MasterDataListings.h"
#include "shell/MenuActions.h"

using namespace Qt::StringLiterals;

namespace reports {

void registerMenuActions()
{
    using shell::MenuActions;
    // "Administrative": each item passes the switch that matches its caption.
    MenuActions::bind(u"CustomerContact"_s, [] { ShowCustomerContactReport(false); });
    MenuActions::bind(u"mnuCustomerContactInfoActive"_s, [] { ShowCustomerContactReport(true); });
    MenuActions::bind(u"CustomerListing"_s, [] { ShowCustomerListingReport(-1); });
    MenuActions::bind(u"CustomerListingActive"_s, [] { ShowCustomerListingReport(0); });
    MenuActions::bind(u"VendorListing"_s, ShowVendorListingReport);
    MenuActions::bind(u"SalesRepListing"_s, ShowSalesRepListingReport);
    MenuActions::bind(u"CategoryListing"_s, ShowCategoryListingReport);
    MenuActions::bind(u"LocationListing"_s, ShowLocationListingReport);
    MenuActions::bind(u"TermsListing"_s, ShowTermsListingReport);
    MenuActions::bind(u"SalesTypeListing"_s, ShowSalesTypeListingReport);
    MenuActions::bind(u"UserPrivilegeListing"_s, ShowUserPrivilegeReport);
}

} // namespace reports
