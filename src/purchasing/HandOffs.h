#pragma once

#include "platform/core/HandOff.h"
#include "shell/PermissionNames.h"

#include <QString>
#include <functional>

// The windows of other subsystems that purchase order entry reaches
// (docs/HANDOFFS.md). Each tests the permission its menu item tests.
namespace purchasing {

// "(Add New Vendor)": the vendor editor, whose save hands the vendor back
// (masterdata::vendorToPurchaseOrder).
struct VendorEntryWindow {
    std::function<void()> openForNewVendor;
};
inline handoff::Slot<VendorEntryWindow> vendorEntryWindow{handoff::Kind::Screen};

// "(Add New Item)": the item editor with the order's vendor fixed, whose save
// hands the item back (items::newItemToPurchaseOrder).
struct ItemEntryWindow {
    std::function<void(const QString& vendor)> openForNewItem;
};
inline handoff::Slot<ItemEntryWindow> itemEntryWindow{handoff::Kind::Screen, perm::ItemEntry};

} // namespace purchasing
