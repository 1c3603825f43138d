#include "orders/OrdersSchema.h"

#include "platform/db/Schema.h"
#include "shell/ShellSchema.h"

using namespace Qt::StringLiterals;

namespace orders {

void declareSchema(db::Schema& s)
{
    auto orders = s.table(u"Orders"_s);
    orders.id()
        .text(u"Status"_s)
        .text(u"EnteredBy"_s)
        .dateTime(u"EnteredDate"_s)
        .text(u"EditedBy"_s)
        .dateTime(u"EditedDate"_s)
        .text(u"Customer"_s)
        .text(u"Location"_s)
        .text(u"FOB"_s)
        .text(u"OrderNumber"_s) // the customer's PO reference; may repeat
        .text(u"Terms"_s)
        .text(u"SalesType"_s)
        .integer(u"SalesRep"_s)
        .date(u"OrderDate"_s)
        // Kept as text "M/d/yyyy": empty until the first shipment is saved.
        .text(u"ShipDate"_s)
        .date(u"RequestedShipDate"_s)
        // Texts as the user typed them.
        .text(u"RequestedDeliveryDate"_s)
        .text(u"ETA"_s)
        .text(u"OrderType"_s)
        .text(u"ShipTo"_s);
    shell::addressColumns(orders, u"ShipTo"_s, true).text(u"BillTo"_s);
    shell::addressColumns(orders, u"BillTo"_s, true)
        .text(u"FreightTerms"_s)
        .text(u"TPBillTo"_s)
        .text(u"TPBillToA1"_s)
        .text(u"TPBillToA2"_s)
        .text(u"TPBillToCity"_s)
        .text(u"TPBillToState"_s, 20)
        .text(u"TPBillToZip"_s)
        .text(u"TPContact"_s)
        .text(u"TPPhone"_s)
        .text(u"TPFax"_s)
        .text(u"TPAcctNo"_s)
        .date(u"DateAdded"_s)
        .text(u"ShipMethod"_s)
        .money(u"Freight"_s)
        .money(u"Miscellaneous"_s)
        .quantity(u"DiscountPercent"_s)
        .quantity(u"TaxPercent"_s)
        .money(u"SubTotal"_s)
        .money(u"Total"_s)
        .text(u"Memo"_s, 1000)
        .text(u"Memo2"_s, 500)
        .text(u"InvoiceMemo"_s, 500)
        .money(u"TotalCost"_s)
        .text(u"ProductCategory"_s)
        .flag(u"DirectSale"_s)
        .text(u"ShipFrom"_s)
        .text(u"ShipFromAddress"_s)
        .text(u"ShipFromCity"_s)
        .text(u"ShipFromState"_s, 20)
        .text(u"ShipFromZip"_s)
        // The navigator lists orders whose pick ticket is not printed (= 0).
        .flag(u"PickTicketPrinted"_s)
        .notNull(u"0"_s)
        // New orders start unflagged; rows from elsewhere may hold NULL.
        .flag(u"Flagged"_s)
        .defaultValue(u"0"_s)
        // Every writer of the order or its lines raises it: a save from a
        // window that loaded an older version is refused.
        .version()
        // The navigator's list order, read a screen at a time.
        .index(u"ix_orders_list"_s, {u"Customer"_s, u"OrderNumber"_s, u"ID"_s})
        .nullsFirst()
        .index(u"ix_orders_ordernumber"_s, {u"OrderNumber"_s})
        .index(u"ix_orders_orderdate"_s, {u"OrderDate"_s})
        .index(u"ix_orders_status"_s, {u"Status"_s})
        .index(u"ix_orders_location"_s, {u"Location"_s})
        // By ID, with the status and the location: the stock rebuild reads
        // every order for them without reading the wide rows.
        .index(u"ix_orders_idstatuslocation"_s, {u"ID"_s, u"Status"_s, u"Location"_s})
        .postgresOnly()
        .index(u"ix_orders_salesrep"_s, {u"SalesRep"_s})
        .index(u"ix_orders_ordertype"_s, {u"OrderType"_s});

    // Version 11: the list order's index takes the place of the one by
    // customer and order number.
    s.upgrade(11, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_orders_customer"_s); });

    // Lines numbered 1, 2, 3 … per order.
    s.table(u"OrderItems"_s)
        .integer(u"OrderID"_s)
        .integer(u"ItemNumber"_s)
        .text(u"ItemName"_s)
        .text(u"VendorPartNumber"_s)
        .text(u"ItemDescription"_s, 250)
        .quantity(u"Quantity"_s)
        .figure(u"Shipped"_s) // shipment postings add to it
        .money(u"PriceEach"_s)
        .money(u"PriceExt"_s)
        .quantity(u"WeightEach"_s)
        .quantity(u"WeightExt"_s)
        .integer(u"Item"_s)
        .money(u"CostEach"_s)
        .money(u"CostExt"_s)
        .text(u"Category"_s)
        .quantity(u"YardsPerRoll"_s)
        .date(u"PromiseDate"_s)
        .text(u"ItemStatus"_s)
        .date(u"ExpectedShipDate"_s)
        .primaryKey({u"OrderID"_s, u"ItemNumber"_s})
        // Shipment postings and the rebuild write the shipped yards in
        // place: no index holds them, and each page keeps room for a new
        // version of every row it holds (FigurePageFill).
        .fillFactor(db::FigurePageFill)
        .index(u"ix_orderitems_item"_s, {u"Item"_s});

    // Version 21: the index by key with the shipped yards carries the item
    // too and takes the place of the one without it.
    s.upgrade(21, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_orderitems_keyshipped"_s); });
    // Version 26: the indexes that held the shipped yards go (one by key for
    // the rebuild on PostgreSQL, one of the open lines), and the lines'
    // pages gain their room.
    s.upgrade(26, [](db::Connection& c) {
        c.execDirect(u"DROP INDEX IF EXISTS ix_orderitems_keyshippeditem"_s);
        c.execDirect(u"DROP INDEX IF EXISTS ix_orderitems_open"_s);
        db::applyFillFactor(c, u"OrderItems"_s, db::FigurePageFill);
    });

    // A shipment save turns one pending down payment (MovedToPayment = 0) of
    // the order into a received payment, so an order may have several rows.
    s.table(u"SODownPayment"_s)
        .id()
        .integer(u"OrderID"_s)
        .money(u"Amount"_s)
        .text(u"PaymentMethod"_s)
        .text(u"CheckNo"_s)
        .flag(u"MovedToPayment"_s)
        .notNull(u"0"_s)
        .index(u"ix_sodownpayment_orderid"_s, {u"OrderID"_s, u"MovedToPayment"_s});
}

} // namespace orders
