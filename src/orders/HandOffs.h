#pragma once

#include "platform/core/HandOff.h"
#include "shell/PermissionNames.h"

#include <QString>
#include <functional>

// The windows of other subsystems that order entry reaches
// (docs/HANDOFFS.md). Each tests the permission its menu item tests.
namespace orders {

// "(Add New Customer)": the customer editor, whose save hands the customer
// back (masterdata::customerToOrderEntry).
struct CustomerEntryWindow {
    std::function<void()> openForNewCustomer;
};
inline handoff::Slot<CustomerEntryWindow> customerEntryWindow{handoff::Kind::Screen};

// "(Add New Item)": the item editor, whose save hands the item back
// (items::newItemToOrderEntry).
struct ItemEntryWindow {
    std::function<void()> openForNewItem;
};
inline handoff::Slot<ItemEntryWindow> itemEntryWindow{handoff::Kind::Screen, perm::ItemEntry};

// "Save and Ship": shipment entry, after the order was saved, with the
// stored order's customer and the order ("OrderNumber - M/d/yyyy") chosen
// and filled from it (FillOrder), without the past-due question.
struct ShipmentEntryWindow {
    std::function<void(int orderId)> shipSavedOrder;
};
inline handoff::Slot<ShipmentEntryWindow> shipmentEntryWindow{handoff::Kind::Screen, perm::ShipmentEntry};

} // namespace orders
