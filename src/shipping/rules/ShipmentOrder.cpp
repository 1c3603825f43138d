/*
 * Reads a sales order for a shipment: its header, its lines as grid rows, the charges its other
 * shipments billed, and the list of a customer's orders still to ship. A number typed or scanned
 * goes through typedOrder, which parses it, loads the header and checks status and customer; the
 * result then gives typedOrderText and typedOrderTitle their message. The functions keep no state
 * between calls and only read the database, so what they return is the order as it stood at that
 * moment.
 */
#include "shipping/rules/ShipmentOrder.h"

#include "ledger/Barcodes.h"
#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/format/Dates.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace shipping {

// The open-order list and ShipmentOrder::entryText both build their text here, so an order loaded
// by itself reads the same as its entry in the list.
QString orderEntryText(const QString& orderNumber, const QDate& orderDate)
{
    return orderNumber + u" - "_s + format::shortDate(orderDate);
}

QString ShipmentOrder::entryText() const
{
    return orderEntryText(OrderNumber, OrderDate);
}

bool ShipmentOrder::isShippable() const
{
    return orders::orderShippable(Status);
}

std::optional<ShipmentOrder> loadShipmentOrder(db::Connection& c, int orderId)
{
    // The fields are filled by column name, so the order of this list is free, but each name read
    // below must be in it.
    db::Query q(c, u"SELECT ID, Customer, OrderNumber, OrderDate, Status, Location, FOB, ShipTo, ShipToAddress1, "
                   "ShipToAddress2, ShipToCity, ShipToState, ShipToZip, BillTo, BillToAddress1, BillToAddress2, "
                   "BillToCity, BillToState, BillToZip, DiscountPercent, TaxPercent, ShipMethod, Terms, Freight, "
                   "Miscellaneous, Memo FROM Orders WHERE ID = ?"_s);
    q.exec({orderId});
    if (!q.next())
        return std::nullopt;
    ShipmentOrder o;
    o.ID = q.toInt(u"ID"_s);
    o.Customer = q.text(u"Customer"_s);
    o.OrderNumber = q.text(u"OrderNumber"_s);
    o.OrderDate = q.date(u"OrderDate"_s);
    o.Status = q.text(u"Status"_s);
    o.Location = q.text(u"Location"_s);
    o.FOB = q.text(u"FOB"_s);
    o.ShipTo = q.text(u"ShipTo"_s);
    o.ShipToAddress1 = q.text(u"ShipToAddress1"_s);
    o.ShipToAddress2 = q.text(u"ShipToAddress2"_s);
    o.ShipToCity = q.text(u"ShipToCity"_s);
    o.ShipToState = q.text(u"ShipToState"_s);
    o.ShipToZip = q.text(u"ShipToZip"_s);
    o.BillTo = q.text(u"BillTo"_s);
    o.BillToAddress1 = q.text(u"BillToAddress1"_s);
    o.BillToAddress2 = q.text(u"BillToAddress2"_s);
    o.BillToCity = q.text(u"BillToCity"_s);
    o.BillToState = q.text(u"BillToState"_s);
    o.BillToZip = q.text(u"BillToZip"_s);
    o.DiscountPercent = q.optionalMoney(u"DiscountPercent"_s);
    o.TaxPercent = q.optionalMoney(u"TaxPercent"_s);
    o.ShipMethod = q.text(u"ShipMethod"_s);
    o.Terms = q.text(u"Terms"_s);
    o.Freight = q.optionalMoney(u"Freight"_s);
    o.Miscellaneous = q.optionalMoney(u"Miscellaneous"_s);
    o.Memo = q.text(u"Memo"_s);
    return o;
}

QList<core::ListEntry> loadOpenOrders(db::Connection& c, const QString& customer)
{
    // Orders without a number come first, and orders sharing a number follow their ID, which keeps
    // their sequence fixed. This list picks by two statuses, while typedOrder asks
    // orders::orderShippable: a new shippable status concerns both.
    db::Query q(c, u"SELECT OrderNumber, ID, OrderDate FROM Orders WHERE Customer = ? AND Status IN (?, ?) "
                   "ORDER BY OrderNumber NULLS FIRST, ID"_s);
    q.exec({db::nameKey(customer), QString::fromLatin1(StatusOpen), QString::fromLatin1(StatusPartiallyShipped)});
    QList<core::ListEntry> out;
    while (q.next())
        out.append({orderEntryText(q.text(u"OrderNumber"_s), q.date(u"OrderDate"_s)), q.toInt(u"ID"_s)});
    return out;
}

// The checks run in a fixed order and the first that fails decides: a closed order of another
// customer is reported as NotShippable, not as OtherCustomer.
TypedOrder typedOrder(db::Connection& c, QStringView typed, const QString& chosenCustomer)
{
    const std::optional<qint64> number = ledger::readOrderNumber(typed);
    if (!number)
        return {};
    // Orders.ID is a whole number of 32 bits: a longer number names none.
    std::optional<ShipmentOrder> order;
    // Without this test the cast could wrap round to another order: 4294967298 would become 2 and
    // load order 2.
    if (*number <= std::numeric_limits<int>::max())
        order = loadShipmentOrder(c, int(*number));
    if (!order)
        return {TypedOrderCheck::NoSuchOrder, std::nullopt};
    if (!order->isShippable())
        return {TypedOrderCheck::NotShippable, std::move(order)};
    // With no customer chosen, an order of any customer passes. Both names go through db::nameKey,
    // and letter case is ignored, so a difference in case alone does not refuse the order.
    if (!chosenCustomer.isEmpty() && db::nameKey(order->Customer).compare(db::nameKey(chosenCustomer), Qt::CaseInsensitive) != 0)
        return {TypedOrderCheck::OtherCustomer, std::move(order)};
    return {TypedOrderCheck::Ok, std::move(order)};
}

QString typedOrderText(const TypedOrder& t, QStringView typed, const QString& chosenCustomer)
{
    switch (t.check) {
    case TypedOrderCheck::Ok:
    case TypedOrderCheck::NoOrderNumber:
        return {};
    case TypedOrderCheck::NoSuchOrder:
        return u"There is no order %1."_s.arg(typed.trimmed());
    case TypedOrderCheck::NotShippable:
        // This case and the next read t.order unchecked. typedOrder fills it for both results, and
        // a TypedOrder built elsewhere must do so too.
        return orders::cannotShipText(t.order->Status);
    case TypedOrderCheck::OtherCustomer:
        // The three values go in by one arg call, so a customer name that itself contains %3 is
        // not taken for a placeholder.
        return u"Order %1 is an order of %2, not of %3."_s.arg(QString::number(t.order->ID), t.order->Customer,
                                                                chosenCustomer);
    }
    return {};
}

QString typedOrderTitle(TypedOrderCheck check)
{
    switch (check) {
    case TypedOrderCheck::NoSuchOrder:
        return u"Order Not Found"_s;
    case TypedOrderCheck::NotShippable:
        return orders::cannotShipTitle();
    case TypedOrderCheck::OtherCustomer:
        return u"Invalid Selection"_s;
    default:
        return {};
    }
}

ShipmentRow orderLineRow(const orders::OrderLine& line)
{
    ShipmentRow row;
    row.ItemNumber = line.ItemNumber;
    row.ItemName = line.ItemName;
    row.VendorPartNumber = line.VendorPartNumber;
    row.Category = line.Category;
    row.Quantity = line.Quantity;
    row.Shipped = line.Shipped;
    row.Rolls = Money();
    row.YardsPerRoll = line.YardsPerRoll;
    row.ThisShipment = Money();
    row.PriceEach = line.PriceEach;
    // Worked out from the yards shipped, not those ordered: a line of 100 with 40 shipped is
    // extended on 40.
    row.PriceExt = orders::extension(line.Shipped, line.PriceEach);
    row.WeightEach = line.WeightEach;
    row.WeightExt = orders::extension(line.Shipped, line.WeightEach);
    row.Item = line.Item;
    row.ItemDescription = line.ItemDescription;
    row.CostEach = line.CostEach;
    row.CostExt = Money();
    row.MainRow = QString::fromLatin1(MainRowMark);
    return row;
}

QList<ShipmentRow> loadOrderLineRows(db::Connection& c, int orderId)
{
    QList<ShipmentRow> rows;
    for (const orders::OrderLine& line : orders::loadOrderLines(c, orderId))
        rows.append(orderLineRow(line));
    return rows;
}

BilledCharges loadBilledCharges(db::Connection& c, int orderId, std::optional<int> except)
{
    // Added up here, exactly, rather than by the engine.
    db::Query q(c, u"SELECT Freight, Miscellaneous FROM Shipment WHERE OrderID = ? AND ID <> ?"_s);
    // With nothing to leave out, 0 is bound rather than NULL: ID <> NULL holds for no row, and
    // both sums would come out 0.
    q.exec({orderId, except.value_or(0)});
    BilledCharges billed;
    while (q.next()) {
        billed.freight += q.money(u"Freight"_s);
        billed.miscellaneous += q.money(u"Miscellaneous"_s);
    }
    return billed;
}

} // namespace shipping
