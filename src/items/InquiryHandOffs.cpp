/*
 * Connects the item inquiries to the entry windows and report procedures through four registered
 * interface pointers kept for the whole program. The open functions go through one template, which
 * tests the permission, then whether an opener is registered, and only then makes the call. The
 * print functions test just the registered pointer. Where nothing is registered, the user gets a
 * message and the call ends there.
 */
#include "items/InquiryHandOffs.h"

#include "platform/core/HandOff.h"
#include "platform/ui/Messages.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

using namespace Qt::StringLiterals;

namespace items {

namespace {
// Borrowed pointers: nothing here deletes them. A setter replaces the earlier pointer without a
// word, and passing nullptr takes the registration back.
OrderEntryOpener* g_orderOpener = nullptr;
ShipmentEntryOpener* g_shipmentOpener = nullptr;
PurchaseOrderEntryOpener* g_purchaseOrderOpener = nullptr;
ItemInquiryReports* g_inquiryReports = nullptr;

// The permission test of a hand-off, then the opener, or the word that the
// window is not in this version.
template <typename Opener, typename Call>
bool handOff(const char* permission, Opener* opener, Call call)
{
    // The permission comes first, so a user without it gets the refusal even when no opener is
    // registered, and never both messages.
    if (!shell::RequirePermission(QString::fromUtf8(permission), shell::Refusal::Screen))
        return false;
    if (!opener) {
        ui::Messages::ok(handoff::notAvailableText(handoff::Kind::Screen));
        return false;
    }
    call(*opener);
    return true;
}
} // namespace

void setOrderEntryOpener(OrderEntryOpener* opener) { g_orderOpener = opener; }
OrderEntryOpener* orderEntryOpener() { return g_orderOpener; }
void setShipmentEntryOpener(ShipmentEntryOpener* opener) { g_shipmentOpener = opener; }
ShipmentEntryOpener* shipmentEntryOpener() { return g_shipmentOpener; }
void setPurchaseOrderEntryOpener(PurchaseOrderEntryOpener* opener) { g_purchaseOrderOpener = opener; }
PurchaseOrderEntryOpener* purchaseOrderEntryOpener() { return g_purchaseOrderOpener; }
void setItemInquiryReports(ItemInquiryReports* reports) { g_inquiryReports = reports; }
ItemInquiryReports* itemInquiryReports() { return g_inquiryReports; }

QString reportNotAvailableText() { return handoff::notAvailableText(handoff::Kind::Report); }

bool openOrderFromInquiry(int orderId)
{
    // Capturing by reference is enough because handOff runs the lambda before it returns and does
    // not keep it.
    return handOff(perm::OrderEntry, g_orderOpener, [&](OrderEntryOpener& o) { o.openOrder(orderId); });
}

bool openShipmentFromInquiry(const QString& shipmentId)
{
    return handOff(perm::ShipmentEntry, g_shipmentOpener, [&](ShipmentEntryOpener& o) { o.openShipment(shipmentId); });
}

bool openPurchaseOrderFromInquiry(int po)
{
    return handOff(perm::PurchaseOrderEntry, g_purchaseOrderOpener,
                   [&](PurchaseOrderEntryOpener& o) { o.openPurchaseOrder(po); });
}

void printPickTicketFromInquiry(const QString& orderId)
{
    if (!g_inquiryReports) {
        ui::Messages::ok(reportNotAvailableText());
        return;
    }
    // Always one copy straight to the printer: the print quantities are not used here.
    g_inquiryReports->PrintPickTicket(orderId, false, 1);
}

void printItemOpenOrdersFromInquiry(int itemId, const QString& itemName)
{
    if (!g_inquiryReports) {
        ui::Messages::ok(reportNotAvailableText());
        return;
    }
    g_inquiryReports->PrintItemOpenOrders(itemId, itemName);
}

} // namespace items
