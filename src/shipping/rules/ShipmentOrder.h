#pragma once

#include "platform/core/ListEntry.h"
#include "platform/format/Money.h"
#include "shipping/rules/ShipmentLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}
namespace orders {
struct OrderLine;
}

// The sales order a shipment ships, as the shipment entry window reads it:
// its header, its lines as order-line rows, what its shipments billed, and
// the orders of a customer that can be shipped.
namespace shipping {

// The order statuses these rules read.
inline constexpr auto StatusOpen = "Open";
inline constexpr auto StatusPartiallyShipped = "Partially Shipped";

// The Orders row of a shipment's order: what the window copies from it.
// An empty column is an empty text or nothing.
struct ShipmentOrder {
    int ID = 0;
    QString Customer;
    QString OrderNumber;
    QDate OrderDate;
    QString Status;
    QString Location;
    QString FOB;
    QString ShipTo;
    QString ShipToAddress1;
    QString ShipToAddress2;
    QString ShipToCity;
    QString ShipToState;
    QString ShipToZip;
    QString BillTo;
    QString BillToAddress1;
    QString BillToAddress2;
    QString BillToCity;
    QString BillToState;
    QString BillToZip;
    std::optional<Money> DiscountPercent;
    std::optional<Money> TaxPercent;
    QString ShipMethod;
    QString Terms;
    std::optional<Money> Freight;
    std::optional<Money> Miscellaneous;
    QString Memo;

    // The entry of the window's order list: order number, " - ", order date.
    QString entryText() const;
    // A void or closed order is never shipped.
    bool isShippable() const;
};

std::optional<ShipmentOrder> loadShipmentOrder(db::Connection& c, int orderId);

// The entry "OrderNumber - M/d/yyyy" of an order in the window's order list.
QString orderEntryText(const QString& orderNumber, const QDate& orderDate);

// The customer's orders still to ship ("Open" or "Partially Shipped"), by
// order number: their entries keyed by order ID.
QList<core::ListEntry> loadOpenOrders(db::Connection& c, const QString& customer);

// An order typed or scanned into the window's Order Number box: its number
// as the pick ticket prints it ("Order No. PT10002", scanned "PT10002") or
// the number alone (ledger::readOrderNumber); the list's entries show the
// customer's own order references, which the box's type-ahead finds.
enum class TypedOrderCheck {
    Ok,            // an order that can be shipped, of the customer chosen (or none is chosen)
    NoOrderNumber, // the text is no order number: nothing to take
    NoSuchOrder,
    NotShippable,  // a void or closed order
    OtherCustomer, // an order of another customer than the one chosen
};
struct TypedOrder {
    TypedOrderCheck check = TypedOrderCheck::NoOrderNumber;
    std::optional<ShipmentOrder> order; // the order found, whatever the check
};
TypedOrder typedOrder(db::Connection& c, QStringView typed, const QString& chosenCustomer);
// Why the box does not take the order typed (empty for Ok and NoOrderNumber).
QString typedOrderText(const TypedOrder& t, QStringView typed, const QString& chosenCustomer);
QString typedOrderTitle(TypedOrderCheck check);

// An order line as its order-line row: "Rolls", "This Shipment" and "Cost
// Ext" 0, the price and weight extensions provisional (of the yards shipped
// so far) until the totals are worked out.
ShipmentRow orderLineRow(const orders::OrderLine& line);
// The order's lines (orders::loadOrderLines) as order-line rows, by line number.
QList<ShipmentRow> loadOrderLineRows(db::Connection& c, int orderId);

// What the order's shipments billed so far, reversals (negative) included; a
// missing charge counts 0. `except` leaves out one shipment (the one shown).
struct BilledCharges {
    Money freight;
    Money miscellaneous;
};
BilledCharges loadBilledCharges(db::Connection& c, int orderId, std::optional<int> except = std::nullopt);

} // namespace shipping
