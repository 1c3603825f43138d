#include "shipping/ShippingSchema.h"

#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "shell/ShellSchema.h"

using namespace Qt::StringLiterals;

namespace shipping {

namespace {

void declareShipments(db::Schema& s)
{
    auto shipment = s.table(u"Shipment"_s);
    shipment.id()
        .integer(u"OrderID"_s)
        .text(u"Customer"_s)
        .text(u"EnteredBy"_s)
        .date(u"ShipDate"_s)
        .text(u"FOB"_s)
        .money(u"Freight"_s)
        .money(u"Miscellaneous"_s)
        .text(u"Location"_s) // shipped from
        .text(u"ShipMethod"_s)
        .text(u"ShipTo"_s);
    shell::addressColumns(shipment, u"ShipTo"_s, false).text(u"BillTo"_s);
    shell::addressColumns(shipment, u"BillTo"_s, false)
        .text(u"TrackNumber"_s, 500)
        .text(u"Memo"_s, 254)
        .quantity(u"TaxPercent"_s)
        .quantity(u"DiscountPercent"_s)
        .money(u"SubTotal"_s)
        .money(u"Total"_s)
        .quantity(u"Weight"_s)
        .money(u"TotalCost"_s)
        .text(u"Skids"_s) // the number of skids as typed; empty when none
        .integer(u"Revision"_s)
        .flag(u"Invoiced"_s)
        .date(u"InvoiceDate"_s)
        .integer(u"ReversalOf"_s) // a reversal: the shipment it undoes, which nothing undoes twice
        .version() // covers its lines and rolls: an edit of a shipment saved since is refused
        .unique(u"ux_shipment_reversalof"_s, {u"ReversalOf"_s})
        .where(u"ReversalOf IS NOT NULL"_s)
        // By order, each order's shipments in the lists' order, with the
        // ship date: a list's count of the shipments of orders from a date
        // on reads this index and a narrow one of the orders, never the
        // wide rows of either.
        .index(u"ix_shipment_orderdate"_s, {u"OrderID"_s, u"ID"_s, u"ShipDate"_s})
        // The navigator reads the few shipments without an order apart.
        .index(u"ix_shipment_orderless"_s, {u"ID"_s})
        .where(u"OrderID IS NULL"_s)
        .nullsFirst()
        .index(u"ix_shipment_shipdate"_s, {u"ShipDate"_s})
        .index(u"ix_shipment_customer"_s, {u"Customer"_s})
        .index(u"ix_shipment_location"_s, {u"Location"_s})
        // By ID, with the location: the stock rebuild reads every shipment's
        // without reading the wide rows.
        .index(u"ix_shipment_idlocation"_s, {u"ID"_s, u"Location"_s})
        .postgresOnly();

    // Version 28: the index by order carries the ID and the ship date and
    // takes the place of the one without them.
    s.upgrade(28, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_shipment_orderid"_s); });

    // One row per order line shipped; Qty is negative in a reversal.
    s.table(u"ShipmentItems"_s)
        .integer(u"ShipmentID"_s)
        .integer(u"OrderID"_s)
        .integer(u"OrderLineItem"_s) // the order line's ItemNumber
        .integer(u"Item"_s)
        .text(u"ItemName"_s)
        .figure(u"Qty"_s)
        .money(u"CostExt"_s)
        .primaryKey({u"ShipmentID"_s, u"OrderLineItem"_s})
        // The rebuild writes the yards in place on PostgreSQL, where no
        // index holds them (FigurePageFill).
        .fillFactor(db::FigurePageFill)
        // By order line, with the yards: SQLite's rebuild sums each line's
        // shipped yards from the index alone.
        .index(u"ix_shipmentitems_lineqty"_s, {u"OrderID"_s, u"OrderLineItem"_s, u"Qty"_s})
        .sqliteOnly()
        // By order line, without them on PostgreSQL.
        .index(u"ix_shipmentitems_line"_s, {u"OrderID"_s, u"OrderLineItem"_s})
        .postgresOnly()
        // Each order's shipments, one entry a line: the rebuild reads which
        // shipments each order's lines left in, in order of the orders, to
        // find the few that left from another location than the order's.
        .index(u"ix_shipmentitems_ordershipment"_s, {u"OrderID"_s, u"ShipmentID"_s})
        .postgresOnly()
        .index(u"ix_shipmentitems_item"_s, {u"Item"_s});

    // The rolls of a shipped line, in ID order.
    s.table(u"ShipmentItemsDetail"_s)
        .id()
        .integer(u"ShipmentID"_s)
        .integer(u"OrderID"_s)
        .integer(u"OrderLineItem"_s)
        .quantity(u"Rolls"_s)
        .quantity(u"YardsPerRoll"_s)
        .text(u"RollNumber"_s)
        .text(u"PONumber"_s)
        // By shipment line, with the yards: the stock rebuild counts each
        // line's rolls from the index alone.
        .index(u"ix_shipmentitemsdetail_lineyards"_s, {u"ShipmentID"_s, u"OrderLineItem"_s, u"Rolls"_s, u"YardsPerRoll"_s})
        .index(u"ix_shipmentitemsdetail_rollnumber"_s, {u"RollNumber"_s});

    // Version 13: the indexes by line carry the yards and take the place
    // of those without them.
    s.upgrade(13, [](db::Connection& c) {
        c.execDirect(u"DROP INDEX IF EXISTS ix_shipmentitems_orderline"_s);
        c.execDirect(u"DROP INDEX IF EXISTS ix_shipmentitemsdetail_line"_s);
    });
    // Version 26: on PostgreSQL the shipment lines' indexes hold no yards
    // (ix_shipmentitems_line takes the place of the one with them), and
    // their pages gain their room.
    s.upgrade(26, [](db::Connection& c) {
        c.execDirect(u"DROP INDEX IF EXISTS ix_shipmentitems_keyqty"_s);
        if (c.dialect().isPostgres())
            c.execDirect(u"DROP INDEX IF EXISTS ix_shipmentitems_lineqty"_s);
        db::applyFillFactor(c, u"ShipmentItems"_s, db::FigurePageFill);
    });

    // Rolls scanned at the scan station for an order, until a shipment takes them.
    s.table(u"BCScanShipment"_s)
        .integer(u"OrderID"_s)
        .integer(u"OrderRow"_s)
        .bigint(u"SN"_s)
        .dateTime(u"ScannedDate"_s)
        .text(u"ScannedBy"_s)
        .text(u"Scanner"_s)
        .flag(u"Deleted"_s)
        .index(u"ix_bcscanshipment_orderid"_s, {u"OrderID"_s, u"Deleted"_s})
        .index(u"ix_bcscanshipment_sn"_s, {u"SN"_s})
        // A roll is scanned for one order at a time, also by two stations at once.
        .unique(u"ux_bcscanshipment_livesn"_s, {u"SN"_s})
        .where(u"Deleted = 0"_s);

    // Version 8: a database whose stations recorded one roll twice keeps the
    // newest of its live scans (the latest, and of those the last stored);
    // the older ones count as cleared, so that the index above can be made.
    s.upgrade(8, [](db::Connection& c) {
        const QString row = c.dialect().rowAddress();
        db::exec(c, u"UPDATE BCScanShipment SET Deleted = 1 WHERE Deleted = 0 AND %1 <> "
                    "(SELECT newest.%1 FROM BCScanShipment newest WHERE newest.SN = BCScanShipment.SN "
                    "AND newest.Deleted = 0 ORDER BY newest.ScannedDate DESC NULLS LAST, newest.%1 DESC LIMIT 1)"_s
                        .arg(row));
    });
}

void declareInvoices(db::Schema& s)
{
    // A shipment's one invoice. Tax, Discount and TermDiscount are percents.
    s.table(u"Invoice"_s)
        .id()
        .integer(u"Shipment"_s)
        .integer(u"OrderID"_s)
        .text(u"Customer"_s)
        .date(u"InvoiceDate"_s)
        .date(u"DueDate"_s)
        .text(u"TermName"_s)
        .integer(u"TermDueDays"_s)
        .integer(u"TermDiscountDays"_s)
        .quantity(u"TermDiscount"_s)
        .money(u"Freight"_s)
        .money(u"Miscellaneous"_s)
        .quantity(u"Tax"_s)
        .quantity(u"Discount"_s)
        .money(u"Subtotal"_s)
        .money(u"Total"_s)
        .money(u"TotalCost"_s)
        .text(u"MemoField"_s, 254)
        .figure(u"Revision"_s, db::ColumnType::Int) // raised by one at every re-pricing
        .flag(u"Printed"_s)
        .defaultValue(u"0"_s)
        .figure(u"Paid"_s, db::ColumnType::Money) // receipts add and remove amounts
        .unique(u"ux_invoice_shipment"_s, {u"Shipment"_s})
        .index(u"ix_invoice_orderid"_s, {u"OrderID"_s})
        // By customer and date, with the total: what a customer was invoiced
        // before a statement's period is summed from the index alone, not
        // from a row read for each of its invoices.
        .index(u"ix_invoice_customertotal"_s, {u"Customer"_s, u"InvoiceDate"_s, u"Total"_s})
        // The navigator's list order, read a screen at a time; with the due
        // date and the total, a customer's balance (summed over every invoice
        // it ever had, at each Find for the customers of the screen) is read
        // from the index's few pages, not from a row for each invoice.
        .index(u"ix_invoice_listbalance"_s, {u"Customer"_s, u"ID"_s, u"DueDate"_s, u"Total"_s})
        .nullsFirst()
        .index(u"ix_invoice_invoicedate"_s, {u"InvoiceDate"_s})
        .index(u"ix_invoice_duedate"_s, {u"DueDate"_s});

    // Version 23: the list order's index carries what a balance reads and
    // takes the place of the one without it.
    s.upgrade(23, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_invoice_list"_s); });
    // Version 27: the index by customer and date carries the total and takes
    // the place of the one without it.
    s.upgrade(27, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_invoice_customer"_s); });
}

} // namespace

void declareSchema(db::Schema& s)
{
    declareShipments(s);
    declareInvoices(s);
}

} // namespace shipping
