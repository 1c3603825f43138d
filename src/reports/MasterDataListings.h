#pragma once

namespace reports {

// The listings of the master data and the user rights, called straight from
// the "Administrative" report menu. Each tests its own permission, lists its
// table with the company header and shows it in the report viewer.

// Every customer with contact and address details, by name; `activeOnly`
// leaves out inactive customers.
void ShowCustomerContactReport(bool activeOnly);
// Every customer, active ones first, then by name; `includeInactive` 0 lists
// active customers only (the opposite sense of the contact list's switch).
void ShowCustomerListingReport(int includeInactive);
void ShowVendorListingReport();
// Users of type "Sales Rep", active ones first.
void ShowSalesRepListingReport();
void ShowCategoryListingReport();
void ShowLocationListingReport();
void ShowTermsListingReport();
void ShowSalesTypeListingReport();
// Every user who is no sales rep with each permission granted (one row
// without a permission for a user who holds none), by user and permission.
void ShowUserPrivilegeReport();

} // namespace reports
