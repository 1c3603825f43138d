#include "items/ItemsSchema.h"

#include "platform/db/Schema.h"

using namespace Qt::StringLiterals;

namespace items {

void declareSchema(db::Schema& s)
{
    s.table(u"Item"_s)
        .id()
        .text(u"Name"_s)
        .text(u"Category"_s)
        .text(u"Vendor"_s)
        .text(u"VendorPartNumber"_s)
        .text(u"Description"_s)
        .money(u"FactoryCost"_s)
        .money(u"LandedCost"_s)
        .money(u"FOBPrice"_s)
        .money(u"WarehousePrice"_s)
        .quantity(u"Weight"_s) // per yard
        .quantity(u"YardsPerRoll"_s)
        .quantity(u"ReorderPoint"_s)
        .flag(u"Inactive"_s)
        .flag(u"NonInventory"_s)
        .flag(u"Discontinued"_s)
        .text(u"BinLocation"_s)
        .memo(u"Notes"_s)
        .text(u"Image"_s)
        .blob(u"ImageBlob"_s)
        .date(u"DateEntered"_s)
        .text(u"EnteredBy"_s)
        .version()
        .uniqueName(u"Name"_s)
        // The inquiries' list order, read a screen at a time.
        .index(u"ix_item_list"_s, {u"Name"_s, u"ID"_s})
        .nullsFirst()
        .index(u"ix_item_category"_s, {u"Category"_s})
        .index(u"ix_item_vendor"_s, {u"Vendor"_s});

    // Where an imported partner line names no known item, the line points here.
    s.seed(u"Item"_s, {u"ID"_s},
           {{u"ID"_s, 3833},
            {u"Name"_s, u"Zurove Item Not Found"_s},
            {u"Category"_s, u"OTHER"_s},
            {u"Vendor"_s, u"Other"_s},
            {u"FactoryCost"_s, 0},
            {u"LandedCost"_s, 0},
            {u"FOBPrice"_s, 0},
            {u"WarehousePrice"_s, 0},
            {u"Weight"_s, 0},
            {u"YardsPerRoll"_s, 0},
            {u"Inactive"_s, 0},
            {u"NonInventory"_s, 0},
            {u"Discontinued"_s, 0}});

    // Start and end are kept as the user typed them: nothing compares them.
    s.table(u"ItemContinuity"_s)
        .id()
        .integer(u"ItemID"_s)
        .text(u"Customer"_s)
        .text(u"StartDate"_s)
        .text(u"EndDate"_s)
        .text(u"Notes"_s)
        .text(u"EnteredBy"_s)
        .dateTime(u"EnteredDate"_s)
        .text(u"EditedBy"_s)
        .dateTime(u"EditedDate"_s)
        .index(u"ix_itemcontinuity_itemid"_s, {u"ItemID"_s})
        .index(u"ix_itemcontinuity_customer"_s, {u"Customer"_s});

    s.table(u"Kit"_s)
        .text(u"KitName"_s)
        .text(u"Status"_s) // "Active" or "InActive"
        .date(u"DateAdded"_s)
        .version() // its members' too: a save rewrites them all
        .primaryKey({u"KitName"_s})
        .uniqueName(u"KitName"_s);

    // No key: a kit may list the same item twice.
    s.table(u"KitItems"_s)
        .text(u"KitName"_s)
        .integer(u"ItemID"_s)
        .index(u"ix_kititems_kitname"_s, {u"KitName"_s});
}

} // namespace items
