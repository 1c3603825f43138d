#include "rolls/RollsSchema.h"

#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace rolls {

namespace {

// Percent of a page of rolls that new rows fill.
constexpr int RollPageFill = 50;

} // namespace

void declareSchema(db::Schema& s)
{
    // One physical roll; its ID is the serial number. The flags stay nullable:
    // rows written by other programs may leave them NULL.
    //
    // A roll's row is changed a few times over its life, often with the rolls
    // beside it on the page (a receipt's rolls received together, a
    // location's counted together), and most of those changes touch no
    // indexed column: half of each page is left free on PostgreSQL, so that
    // the new rows stay on their page and no index gains an entry.
    s.table(u"RollSN"_s)
        .fillFactor(RollPageFill)
        .id()
        .text(u"ALU"_s)
        .integer(u"ItemID"_s)
        .text(u"ItemName"_s)
        .text(u"Description"_s, 500)
        .text(u"CategoryName"_s)
        .text(u"Vendor"_s)
        .text(u"VendorPartNumber"_s)
        .quantity(u"Weight"_s)
        .money(u"CostPerYard"_s)
        .quantity(u"Yards"_s)
        .text(u"ReceiverNumber"_s, 50)
        .integer(u"POID"_s)
        .integer(u"PORow"_s)
        .text(u"Location"_s)
        .text(u"WarehouseLocation"_s, 500)
        .dateTime(u"PrintedDate"_s)
        .text(u"PrintedBy"_s)
        .flag(u"Received"_s)
        .dateTime(u"ReceivedDate"_s)
        .text(u"ReceivedBy"_s)
        .flag(u"Shipped"_s)
        .integer(u"ShipmentID"_s)
        .date(u"ShipDate"_s)
        .flag(u"Deleted"_s)
        .text(u"DeletedBy"_s)
        .dateTime(u"DeletedDate"_s)
        .dateTime(u"WarehouseScannedDate"_s)
        .text(u"WarehouseScannedBy"_s)
        // The yards the roll put on its purchase order line when a receipt
        // took it in: what un-receiving takes off that line again, whatever
        // the roll measures since (a split, a correction that moved no
        // stock). NULL for a roll no receipt took in.
        .quantity(u"ReceivedYards"_s)
        .version()
        .index(u"ix_rollsn_item"_s, {u"ItemID"_s, u"Location"_s})
        .index(u"ix_rollsn_poline"_s, {u"POID"_s, u"PORow"_s})
        .index(u"ix_rollsn_poreceiver"_s, {u"POID"_s, u"ReceiverNumber"_s})
        // The navigator's list order, read a screen at a time, of every
        // location and of one.
        .index(u"ix_rollsn_list"_s, {u"ItemName"_s, u"WarehouseLocation"_s, u"ID"_s})
        .nullsFirst()
        .index(u"ix_rollsn_locationlist"_s, {u"Location"_s, u"ItemName"_s, u"WarehouseLocation"_s, u"ID"_s})
        .nullsFirst()
        .index(u"ix_rollsn_shipmentid"_s, {u"ShipmentID"_s})
        .index(u"ix_rollsn_receivernumber"_s, {u"ReceiverNumber"_s});

    // Version 11: the list order's index of one location takes the place of
    // the one by location.
    s.upgrade(11, [](db::Connection& c) { c.execDirect(u"DROP INDEX IF EXISTS ix_rollsn_location"_s); });
    // Version 16: the rolls already stored get the free room too.
    s.upgrade(16, [](db::Connection& c) { db::applyFillFactor(c, u"RollSN"_s, RollPageFill); });
    // Version 24: the rolls received on a purchase order before kept no
    // record of what their receipt took in; their yards now are the best
    // there is, and what un-receiving took off until then.
    s.upgrade(24, [](db::Connection& c) {
        c.execDirect(u"UPDATE RollSN SET ReceivedYards = Yards WHERE Received = 1 AND POID IS NOT NULL AND POID <> 0"_s);
    });

    // Serial numbers scanned during a roll count by another program.
    s.table(u"InventoryCountRoll"_s)
        .bigint(u"SN"_s)
        .flag(u"Deleted"_s)
        .index(u"ix_inventorycountroll_deleted"_s, {u"Deleted"_s, u"SN"_s});

    // Kept for the other program that counts by barcode; this one neither
    // reads nor writes it.
    s.table(u"InventoryCountBC"_s)
        .date(u"CountDate"_s)
        .integer(u"ItemID"_s)
        .text(u"ItemName"_s)
        .quantity(u"Qty"_s);
}

} // namespace rolls
