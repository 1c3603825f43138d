#pragma once

#include "platform/core/HandOff.h"
#include "shell/PermissionNames.h"

#include <QDate>
#include <QString>
#include <functional>

// The windows and report procedures of other subsystems that purchase order
// entry reaches (docs/HANDOFFS.md). Each window tests the permission its menu
// item tests; the report procedures test their own.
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

// The purchasing documents of the reports library.
struct PurchasingReports {
    // Receipt `poDateCount` of `receiptDate` of the order: shown, or one copy
    // printed without a dialog. A user without "Purchase Order Report" is
    // refused by the procedure, and the caller goes on.
    std::function<void(int po, const QDate& receiptDate, int poDateCount, bool preview)> PrintPurchaseOrderReceipt;
};
inline handoff::Slot<PurchasingReports> purchasingReports{handoff::Kind::Report};

// "Create Sales Order": sales order entry opened with a new container order
// of the lines of the purchase order just saved. Nothing it does can undo
// the stored purchase order.
struct ContainerSalesOrder {
    std::function<void(int po)> CreateContainerSalesOrder;
};
inline handoff::Slot<ContainerSalesOrder> containerSalesOrder{handoff::Kind::Screen};

// "Print Roll Labels": the roll label window, opened at line `line` of the
// stored order `po` (LoadItem).
struct RollLabelWindow {
    std::function<void(int po, int line)> LoadItem;
};
inline handoff::Slot<RollLabelWindow> rollLabelWindow{handoff::Kind::Screen};

} // namespace purchasing
