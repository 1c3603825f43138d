#pragma once

#include "platform/core/HandOff.h"

#include <QString>
#include <functional>

// The windows and report procedures of other subsystems that the item
// screens reach (docs/HANDOFFS.md). Their owners provide them when the
// program is wired; until then a call says that the screen or report is not
// available in this version.
namespace items {

// The inquiries' double-clicks open a document in its entry window. Each
// tests the entry window's permission first ("You do not have permission to
// view this screen." titled "Invalid Permission"). The hand-off neither
// clears an entry window that was open nor brings it to the front: the
// function loads the document into it.

// Order entry: opens its one window and loads the stored order (OpenOrder);
// opens it as it is (a closed window starts a new order); or fills it with
// a new order from a requisition (LoadRequisition), answering whether an
// order was filled (at least one line taken in). Used by the item inquiries
// and the order navigators.
struct OrderEntryWindow {
    std::function<void(int orderId)> openOrder;
    std::function<void()> open;
    std::function<bool(int reqId)> loadRequisition;
};
inline handoff::Slot<OrderEntryWindow> orderEntryWindow{handoff::Opens{"frmOrderEntry"}};

// Shipment entry: opens its one window and shows the stored shipment
// (OpenShipment); opens it as it is; or starts a shipment of the order there
// (NewShipment, with the past-due question). Used by the item history and
// the order navigator.
struct ShipmentEntryWindow {
    std::function<void(const QString& shipmentId)> openShipment;
    std::function<void()> open;
    std::function<void(int orderId)> newShipment;
};
inline handoff::Slot<ShipmentEntryWindow> shipmentEntryWindow{handoff::Opens{"frmShipmentEntry"}};

// Purchase order entry: opens its one window and loads the purchase order
// (OpenPurchaseOrder), or adds the lines of a sales order to the order it
// shows (CopySalesOrder). Used by the item inquiries and the order navigator.
struct PurchaseOrderEntryWindow {
    std::function<void(int po)> openPurchaseOrder;
    std::function<void(const QString& salesOrderId)> copySalesOrder;
};
inline handoff::Slot<PurchaseOrderEntryWindow> purchaseOrderEntryWindow{handoff::Opens{"frmPurchaseOrderEntry"}};

// The report procedures the item navigator prints with; no permission is
// tested at the hand-off (the procedures test none).
struct ItemInquiryReports {
    // The order's pick ticket: previewed, or `copies` printed without a
    // dialog; either way the order is marked as having its pick ticket printed.
    std::function<void(const QString& orderId, bool preview, int copies)> PrintPickTicket;
    // The item's open sales orders in the report viewer, the item's name in the heading.
    std::function<void(int itemId, const QString& itemName)> PrintItemOpenOrders;
};
inline handoff::Slot<ItemInquiryReports> itemInquiryReports{handoff::Kind::Report};

// The item editor opened for "(Add New Item)" of order entry or purchase
// order entry (openItemEntryFromOrderEntry, openItemEntryFromPurchaseOrder)
// hands the saved item back to the window that asked, then closes. That
// window refills its item list (BindItems) and puts the new item into it as
// its own rule says; when it was closed meanwhile it does nothing.
struct NewItemHandBack {
    std::function<void(const QString& itemName)> itemSaved;
};
inline handoff::Slot<NewItemHandBack> newItemToOrderEntry{handoff::Kind::HandBack};
inline handoff::Slot<NewItemHandBack> newItemToPurchaseOrder{handoff::Kind::HandBack};

} // namespace items
