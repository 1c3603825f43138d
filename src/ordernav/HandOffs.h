#pragma once

#include "platform/core/HandOff.h"
#include "reports/NavigatorLists.h"

#include <QList>
#include <QString>
#include <functional>

// The report procedures the order navigator and the order document dialogs
// print with (docs/HANDOFFS.md); the entry windows they open are reached
// through the item screens' slots (items/HandOffs.h), which the same owners
// provide. No permission is tested at the hand-off: the print selection and
// the dialogs test their own.
namespace ordernav {

// Each answers whether its report was shown or printed (a failure it showed
// itself answers false).
struct OrderReports {
    // The sales order (an empty title) or, titled "ACKNOWLEDGEMENT", the
    // acknowledgement: shown, or `copies` printed without a dialog.
    std::function<bool(int orderId, int copies, bool preview, const QString& title)> PrintSalesOrder;
    // The pick ticket of the order, or of the chosen lines (ItemNumber) only;
    // the order is marked as having its pick ticket printed, after a preview too.
    std::function<bool(int orderId, bool preview, int copies)> PrintPickTicket;
    std::function<bool(int orderId, bool preview, int copies, const QList<int>& lines)> PrintPickTicketLines;
    // The order with what its shipments took of each line, always shown.
    std::function<bool(int orderId)> PrintSalesOrderBackOrder;
    // The orders the navigator's criteria find, with their lines (long) or
    // their shipments (short, without location and order type).
    std::function<bool(const reports::OrderNavigatorCriteria& criteria)> PrintOrderNavigatorList;
    std::function<bool(const reports::OrderNavigatorCriteria& criteria)> PrintOrderNavigatorShortList;
};
inline handoff::Slot<OrderReports> orderReports{handoff::Kind::Report};

} // namespace ordernav
