#pragma once

#include <QString>

namespace masterdata {

// Order entry and purchase order entry open the customer and vendor editors
// to add a customer or vendor while a document is being written; the editor's
// save hands the saved name back to the window that asked. Those windows
// implement these interfaces and register them when the program is wired;
// the editors know nothing more of them.

// What order entry does with the customer saved for its "(Add New Customer)":
// open order entry again when it was closed meanwhile, refill its customer
// list (BindCustomers) and choose `name` in it (as stored; a customer saved
// as inactive is not in the list and is then not chosen).
class CustomerHandBack {
public:
    virtual ~CustomerHandBack() = default;
    virtual void customerSaved(const QString& name) = 0;
};

// What purchase order entry does with the vendor saved for its "(Add New
// Vendor)": refill its vendor lists (BindVendors) and choose `name` (as
// stored) in its vendor list, which runs that list's choice handling.
class VendorHandBack {
public:
    virtual ~VendorHandBack() = default;
    virtual void vendorSaved(const QString& name) = 0;
};

// The registration points (nullptr: nothing registered). The registered
// object must outlive its registration.
void setCustomerHandBack(CustomerHandBack* handBack);
CustomerHandBack* customerHandBack();
void setVendorHandBack(VendorHandBack* handBack);
VendorHandBack* vendorHandBack();

// What order entry and purchase order entry call for their "(Add New …)"
// entry: set the program-wide flag (AppState.CustomerEntryFromOrderEntry,
// VendorEntryFromPurchaseOrder) and open the editor; an open editor is left
// as it is but still hands its next save back. Closing the editor clears the flag.
void OpenCustomerEntryFromOrderEntry();
void OpenVendorEntryFromPurchaseOrder();

} // namespace masterdata
