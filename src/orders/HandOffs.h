#pragma once

#include "platform/core/HandOff.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The windows of other subsystems that order entry reaches
// (docs/HANDOFFS.md). Each tests the permission its menu item tests.
namespace orders {

// "(Add New Customer)": the customer editor, whose save hands the customer
// back (masterdata::customerToOrderEntry).
struct CustomerEntryWindow {
    std::function<void()> openForNewCustomer;
};
inline handoff::Slot<CustomerEntryWindow> customerEntryWindow{handoff::Opens{"frmCustomerEntry"}};

// "(Add New Item)": the item editor, whose save hands the item back
// (items::newItemToOrderEntry).
struct ItemEntryWindow {
    std::function<void()> openForNewItem;
};
inline handoff::Slot<ItemEntryWindow> itemEntryWindow{handoff::Opens{"frmItemEntry"}};

// "Save and Ship": shipment entry, after the order was saved, with the
// stored order's customer and the order ("OrderNumber - M/d/yyyy") chosen
// and filled from it (FillOrder), without the past-due question.
struct ShipmentEntryWindow {
    std::function<void(int orderId)> shipSavedOrder;
};
inline handoff::Slot<ShipmentEntryWindow> shipmentEntryWindow{handoff::Opens{"frmShipmentEntry"}};

// The invoice document, printed for a direct sale once its save is committed.
struct OrderReports {
    std::function<void(int invoiceId, bool preview, int copies)> PrintInvoice;
};
inline handoff::Slot<OrderReports> orderReports{handoff::Kind::Report};

// The past-due question of receivables, asked about a customer by order entry
// (its customer box left) and by shipment entry (a shipment of an order
// started by "Ship Order"). It answers at once (true) when no invoice of the
// customer is past due; otherwise it asks, and answers true for "Yes" and
// false for "No" or a window closed otherwise. The question is not modal:
// the asking window disables itself until the answer comes (askPastDue).
struct PastDueQuestion {
    std::function<void(const QString& customer, std::function<void(bool ok)> answer)> loadCustomer;
};
inline handoff::Slot<PastDueQuestion> pastDueQuestion{handoff::Kind::HandBack};

// Asks the past-due question about `customer` for `window`, which stays
// disabled until the answer: then it is enabled again, the focus back in the
// field that had it (disabling the window took it away, and the clerk who
// tabbed out of the customer box goes on from where Tab took them), and the
// answer handed to `continueWith` (ContinueWithOrder, ContinueWithShipment).
// While receivables provides no question, the answer is yes at once. A
// window closed meanwhile gets nothing.
template <typename Window>
void askPastDue(Window* window, const QString& customer, void (Window::*continueWith)(bool))
{
    QWidget* focused = window->focusWidget();
    const QPointer<QWidget> field(focused && window->isAncestorOf(focused) ? focused : nullptr);
    window->setEnabled(false);
    const QPointer<Window> asking(window);
    auto answer = [asking, field, continueWith](bool ok) {
        if (!asking)
            return;
        asking->setEnabled(true);
        if (field && field->isEnabled() && !field->hasFocus())
            field->setFocus(Qt::OtherFocusReason);
        (asking.data()->*continueWith)(ok);
    };
    if (!pastDueQuestion.call(&PastDueQuestion::loadCustomer, customer, answer))
        answer(true);
}

} // namespace orders
