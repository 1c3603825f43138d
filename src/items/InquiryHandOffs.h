#pragma once

#include <QString>

namespace items {

// The item inquiries open documents in their entry windows and print through
// report procedures of other subsystems. Those windows and procedures
// implement these interfaces and register them when the program is wired;
// the inquiries know nothing more of them. While nothing is registered the
// inquiry says the screen or report is not available in this version.

// Order entry: open its one window (loading it when it is not open) and load
// the stored order with that ID into it (OpenOrder).
class OrderEntryOpener {
public:
    virtual ~OrderEntryOpener() = default;
    virtual void openOrder(int orderId) = 0;
};

// Shipment entry: open its one window and show the stored shipment (OpenShipment).
class ShipmentEntryOpener {
public:
    virtual ~ShipmentEntryOpener() = default;
    virtual void openShipment(const QString& shipmentId) = 0;
};

// Purchase order entry: open its one window and load the purchase order (OpenPurchaseOrder).
class PurchaseOrderEntryOpener {
public:
    virtual ~PurchaseOrderEntryOpener() = default;
    virtual void openPurchaseOrder(int po) = 0;
};

// The report procedures the item navigator prints with.
class ItemInquiryReports {
public:
    virtual ~ItemInquiryReports() = default;
    // The order's pick ticket: previewed, or `copies` printed without a
    // dialog; either way the order is marked as having its pick ticket printed.
    virtual void PrintPickTicket(const QString& orderId, bool preview, int copies) = 0;
    // The item's open sales orders in the report viewer, the item's name in the heading.
    virtual void PrintItemOpenOrders(int itemId, const QString& itemName) = 0;
};

// The registration points (nullptr: nothing registered). A registered
// object must outlive its registration.
void setOrderEntryOpener(OrderEntryOpener* opener);
OrderEntryOpener* orderEntryOpener();
void setShipmentEntryOpener(ShipmentEntryOpener* opener);
ShipmentEntryOpener* shipmentEntryOpener();
void setPurchaseOrderEntryOpener(PurchaseOrderEntryOpener* opener);
PurchaseOrderEntryOpener* purchaseOrderEntryOpener();
void setItemInquiryReports(ItemInquiryReports* reports);
ItemInquiryReports* itemInquiryReports();

// The hand-offs of the inquiry lists: each tests the entry window's
// permission first ("Order Entry", "Shipment Entry", "Purchase Order Entry";
// a refusal says "You do not have permission to view this screen." titled
// "Invalid Permission") and then opens the document. Answers whether the
// document was handed over.
bool openOrderFromInquiry(int orderId);
bool openShipmentFromInquiry(const QString& shipmentId);
bool openPurchaseOrderFromInquiry(int po);

// The printouts; no permission is tested (the procedures test none).
void printPickTicketFromInquiry(const QString& orderId);
void printItemOpenOrdersFromInquiry(int itemId, const QString& itemName);

// What a printout says while its report procedure is not in this version.
QString reportNotAvailableText();

} // namespace items
