/*
 * Turns database rows into plain values: a RollSN row into a StoredRoll, and an Item row into the
 * defaults a roll takes from it. Both loads look up one ID and return nothing when no row has it,
 * which is not the same as a row whose columns are NULL. The in-stock rule works on a StoredRoll
 * already loaded and runs no query of its own.
 */
#include "rolls/rules/RollRecord.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace rolls {

qint64 typedRollNumber(const format::NumberField& field, const QString& typed)
{
    // Scale units make one whole, so 45 typed is 45 * Scale units and comes back as 45. The
    // division alone would turn 2.5 into 2; the refusal of fractions comes from the field.
    return format::typedValueOrZero(field, typed).units() / Money::Scale;
}

std::optional<StoredRoll> loadRoll(db::Connection& c, qint64 id)
{
    db::Query q(c, u"SELECT ID, ALU, ItemID, ItemName, Description, CategoryName, Vendor, VendorPartNumber, Weight, "
                   "CostPerYard, Yards, ReceiverNumber, POID, PORow, Location, WarehouseLocation, PrintedDate, PrintedBy, "
                   "Received, ReceivedDate, ReceivedBy, Shipped, ShipmentID, ShipDate, Deleted, DeletedBy, DeletedDate, "
                   "WarehouseScannedDate, WarehouseScannedBy, Version FROM RollSN WHERE ID = ?"_s);
    q.exec({id});
    // A roll marked deleted is still a row and is returned, so callers test Deleted themselves.
    if (!q.next())
        return std::nullopt;
    StoredRoll r;
    r.ID = q.toInt64(u"ID"_s);
    r.ALU = q.text(u"ALU"_s);
    r.ItemID = q.optionalInt(u"ItemID"_s);
    r.ItemName = q.text(u"ItemName"_s);
    r.Description = q.text(u"Description"_s);
    r.CategoryName = q.text(u"CategoryName"_s);
    r.Vendor = q.text(u"Vendor"_s);
    r.VendorPartNumber = q.text(u"VendorPartNumber"_s);
    r.Weight = q.optionalMoney(u"Weight"_s);
    r.CostPerYard = q.optionalMoney(u"CostPerYard"_s);
    r.Yards = q.optionalMoney(u"Yards"_s);
    r.ReceiverNumber = q.text(u"ReceiverNumber"_s);
    r.POID = q.optionalInt(u"POID"_s);
    r.PORow = q.optionalInt(u"PORow"_s);
    r.Location = q.text(u"Location"_s);
    r.WarehouseLocation = q.text(u"WarehouseLocation"_s);
    r.PrintedDate = q.dateTime(u"PrintedDate"_s);
    r.PrintedBy = q.text(u"PrintedBy"_s);
    r.Received = q.flag(u"Received"_s);
    r.ReceivedDate = q.dateTime(u"ReceivedDate"_s);
    r.ReceivedBy = q.text(u"ReceivedBy"_s);
    r.Shipped = q.flag(u"Shipped"_s);
    r.ShipmentID = q.optionalInt(u"ShipmentID"_s);
    r.ShipDate = q.date(u"ShipDate"_s);
    r.Deleted = q.flag(u"Deleted"_s);
    r.DeletedBy = q.text(u"DeletedBy"_s);
    r.DeletedDate = q.dateTime(u"DeletedDate"_s);
    r.WarehouseScannedDate = q.dateTime(u"WarehouseScannedDate"_s);
    r.WarehouseScannedBy = q.text(u"WarehouseScannedBy"_s);
    // Read in the same statement as the values, so loadedRow() names the version these values
    // belong to.
    r.Version = q.toInt64(u"Version"_s);
    return r;
}

bool isOnHand(const StoredRoll& roll)
{
    return roll.Received && !roll.Shipped && !roll.Deleted;
}

std::optional<RollItemDefaults> loadRollItemDefaults(db::Connection& c, int itemId)
{
    db::Query q(c, u"SELECT Description, Category, YardsPerRoll FROM Item WHERE ID = ?"_s);
    q.exec({itemId});
    if (!q.next())
        return std::nullopt;
    return RollItemDefaults{q.text(u"Description"_s), q.text(u"Category"_s), q.optionalMoney(u"YardsPerRoll"_s)};
}

} // namespace rolls
