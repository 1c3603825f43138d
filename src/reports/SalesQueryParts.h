#pragma once

#include "platform/db/BoundStatement.h"

#include <QDate>
#include <QString>

namespace report {
class Report;
}

// What the sales analyses' queries and layouts share.
namespace reports::sales {

// The invoice as the invoice analyses list it, after its customer, number and date.
inline constexpr auto InvoiceAmounts = "Invoice.Subtotal, Invoice.Freight, Invoice.Miscellaneous, Invoice.Discount, "
                                       "Invoice.Tax, Invoice.Total, Invoice.OrderID AS \"Order\", Invoice.Shipment, "
                                       "Invoice.TotalCost, ";

// The lines of the invoice's order with their lines on shipments; the
// condition InvoiceShipmentLine keeps those of the invoice's own shipment.
inline constexpr auto OrderLinesShipped = " LEFT JOIN OrderItems ON Invoice.OrderID = OrderItems.OrderID"
                                          " LEFT JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID"
                                          " AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem";
inline constexpr auto InvoiceShipmentLine = "Invoice.Shipment = ShipmentItems.ShipmentID";

// An invoice, its order, the order's lines and each line's line on the
// invoice's own shipment (the condition InvoiceShipmentLine makes the outer
// joins matches).
inline constexpr auto InvoicedLines = " FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"
                                      " LEFT JOIN OrderItems ON Orders.ID = OrderItems.OrderID"
                                      " LEFT JOIN ShipmentItems ON OrderItems.OrderID = ShipmentItems.OrderID"
                                      " AND OrderItems.ItemNumber = ShipmentItems.OrderLineItem";

// A shipped row's amount: its own yards at its order line's `unit` (price or
// cost each), to cents per row as an invoice line is rounded
// (format::lineAmount), so that the rows of an invoice add up to its subtotal.
QString shippedAmount(const QString& unit);

// An invoiced line's shipped quantity, its order line's cost and price, the
// row's own amounts at them and its invoice, after the line's customer,
// state, item, name, description and vendor.
QString invoicedLineFigures();
// The invoiced lines with their items.
inline constexpr auto InvoicedItems = " LEFT JOIN Item ON ShipmentItems.Item = Item.ID";

// A line's shipped quantity with its order line's prices and the row's own amounts.
QString shippedLineColumns();

// The sum of `what` over the rows invoiced in the period, named `name`.
db::BoundStatement periodSum(const QDate& from, const QDate& to, const QString& what, const char* name);

// " WHERE " and the conditions (none: nothing).
db::BoundStatement where(const db::BoundStatement& conditions);
// A condition without values.
inline db::BoundStatement condition(const char* sql) { return {QString::fromLatin1(sql), {}}; }

// The period texts of a layout: the start date (as clamped) and the end date.
void setPeriod(report::Report& report, const QDate& from, const QDate& to);

} // namespace reports::sales
