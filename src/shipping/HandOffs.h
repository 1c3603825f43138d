#pragma once

#include "platform/core/HandOff.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The report procedures the shipment windows print with
// (docs/HANDOFFS.md), provided by the reports library when the program is
// wired; until then a call says that the report is not available in this
// version. Each answers whether its report was shown or printed (a failure
// it showed itself answers false). No permission is tested at the hand-off:
// the windows test their own.
namespace shipping {

// What the navigator's result lists filter by: its customer, order number,
// ship date range (when used) as they stand; the lists raise the start to
// the user's access date themselves.
struct ShipmentListCriteria {
    QString customer;    // empty: every customer
    QString orderNumber; // found anywhere in the order number, taken literally
    bool useShipDate = false;
    QDate fromDate;
    QDate toDate;
};

struct ShippingReports {
    // The packing slip of one shipment: shown, or `copies` printed without a dialog.
    std::function<bool(int shipmentId, bool preview, int copies)> PrintPackingSlip;
    // One bill of lading for the shipments, in their order.
    std::function<bool(const QList<int>& shipments, bool preview, int copies)> PrintBillOfLading;
    // The shipment's invoice, marked printed once shown or printed.
    std::function<bool(int invoiceId, bool preview, int copies)> PrintInvoice;
    // The shipments the criteria find, with their lines; the short list adds
    // the orders' requested dates. Always shown.
    std::function<bool(const ShipmentListCriteria& criteria)> PrintShipmentNavigatorList;
    std::function<bool(const ShipmentListCriteria& criteria)> PrintShipmentNavigatorShortList;
};
inline handoff::Slot<ShippingReports> shippingReports{handoff::Kind::Report};

} // namespace shipping
