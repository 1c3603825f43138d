#pragma once

#include "platform/core/HandOff.h"

#include <QString>
#include <functional>

// The windows of other subsystems that the master-data editors reach
// (docs/HANDOFFS.md).
namespace masterdata {

// Order entry and purchase order entry open the customer and vendor editors
// to add a customer or vendor while a document is being written
// (openCustomerEntryFromOrderEntry, openVendorEntryFromPurchaseOrder); the
// editor's save hands the saved name back to the window that asked.

// What order entry does with the customer saved for its "(Add New
// Customer)": open order entry again when it was closed meanwhile, refill its
// customer list (BindCustomers) and choose `name` in it (as stored; a customer
// saved as inactive is not in the list and is then not chosen).
struct CustomerHandBack {
    std::function<void(const QString& name)> customerSaved;
};
inline handoff::Slot<CustomerHandBack> customerToOrderEntry{handoff::Kind::HandBack};

// What purchase order entry does with the vendor saved for its "(Add New
// Vendor)": refill its vendor lists (BindVendors) and choose `name` (as
// stored) in its vendor list, which runs that list's choice handling.
struct VendorHandBack {
    std::function<void(const QString& name)> vendorSaved;
};
inline handoff::Slot<VendorHandBack> vendorToPurchaseOrder{handoff::Kind::HandBack};

// The windows that offer the payment methods (Receive Payment and Adjust
// Invoice) take the list again, as the Payment Method editor left it after
// a save or a delete.
struct PaymentMethodsHandBack {
    std::function<void()> paymentMethodsChanged;
};
inline handoff::Slot<PaymentMethodsHandBack> paymentMethodsToReceipts{handoff::Kind::HandBack};

} // namespace masterdata
