#include "purchasing/PurchasingSchema.h"

#include "platform/db/Schema.h"
#include "shell/ShellSchema.h"

using namespace Qt::StringLiterals;

namespace purchasing {

void declareSchema(db::Schema& s)
{
    auto po = s.table(u"PurchaseOrder"_s);
    po.id(u"PO"_s)
        .text(u"Status"_s) // "Open", "Closed" or "Void"
        .text(u"Vendor"_s)
        .date(u"PODate"_s)
        .date(u"ShipDate"_s)
        .text(u"ETA"_s) // as typed; empty when none
        .text(u"TrackNumber"_s)
        .text(u"ShipToLocation"_s)
        .text(u"ShipTo"_s);
    shell::addressColumns(po, u"ShipTo"_s, false)
        .money(u"Freight"_s)
        .money(u"Misc"_s)
        .money(u"SubTotal"_s)
        .money(u"Total"_s)
        .quantity(u"TotalWeight"_s)
        .quantity(u"TotalCubes"_s)
        .text(u"Memo"_s, 200)
        .date(u"EntryDate"_s)
        .text(u"EnteredBy"_s)
        .version() // every save raises it: two workstations never overwrite each other's order
        // The navigator's list order, read a screen at a time.
        .index(u"ix_purchaseorder_list"_s, {u"Vendor"_s, u"PO"_s})
        .nullsFirst()
        .index(u"ix_purchaseorder_status"_s, {u"Status"_s})
        .index(u"ix_purchaseorder_podate"_s, {u"PODate"_s})
        .index(u"ix_purchaseorder_shiptolocation"_s, {u"ShipToLocation"_s});

    // Version 11: the list order's index takes the place of the one by vendor.
    s.upgrade(11, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_purchaseorder_vendor"_s); });

    s.table(u"PurchaseOrderItems"_s)
        .integer(u"PO"_s)
        .integer(u"ItemNumber"_s)
        .text(u"ItemName"_s)
        .text(u"VendorPartNumber"_s)
        .quantity(u"Quantity"_s)
        .figure(u"Received"_s) // received so far; receipts and roll receiving add to it
        .money(u"PriceEach"_s)
        .money(u"PriceExt"_s)
        .quantity(u"WeightEach"_s)
        .quantity(u"WeightExt"_s)
        .integer(u"Item"_s)
        .text(u"DueDate"_s, 100) // free text
        .text(u"Note"_s, 250)
        .date(u"DueDate2"_s)
        .primaryKey({u"PO"_s, u"ItemNumber"_s})
        .fillFactor(db::FigurePageFill)
        .index(u"ix_purchaseorderitems_item"_s, {u"Item"_s});
    // Version 26: the purchase order lines' pages gain their room.
    s.upgrade(26, [](db::Connection& c) { db::applyFillFactor(c, u"PurchaseOrderItems"_s, db::FigurePageFill); });

    // One row per line and receipt; PODateCount numbers the receipts of one day.
    s.table(u"PurchaseOrderReceiptHistory"_s)
        .integer(u"PO"_s)
        .date(u"ReceiptDate"_s)
        .integer(u"PODateCount"_s)
        .integer(u"ItemNumber"_s)
        .text(u"ItemName"_s)
        .text(u"VendorPartNumber"_s)
        .integer(u"Item"_s)
        .quantity(u"Received"_s) // the change; negative when a receipt is reduced
        .money(u"PriceEach"_s)
        .money(u"PriceExt"_s)
        .quantity(u"WeightEach"_s)
        .quantity(u"WeightExt"_s)
        .text(u"ReceiverNumber"_s)
        .primaryKey({u"PO"_s, u"ReceiptDate"_s, u"PODateCount"_s, u"ItemNumber"_s})
        .index(u"ix_poreceipthistory_line"_s, {u"PO"_s, u"ItemNumber"_s})
        .index(u"ix_poreceipthistory_item"_s, {u"Item"_s})
        .index(u"ix_poreceipthistory_receiptdate"_s, {u"ReceiptDate"_s});
}

} // namespace purchasing
