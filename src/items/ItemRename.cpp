/*
 * Describes an item's rename to records::NameChange: the table that holds the name and the line
 * tables that repeat it.
 */
#include "items/ItemRename.h"

using namespace Qt::StringLiterals;

namespace items {

records::NameChange itemNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                   const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Item"_s;
    // Tables holding the name beside the item's ID; a further one follows a rename only when
    // listed here.
    rule.copies = {{"OrderItems", "ItemName", "Item", {"Orders", "ID", "OrderID"}},
                   {"PurchaseOrderItems", "ItemName", "Item", {"PurchaseOrder", "PO", "PO"}},
                   {"ShipmentItems", "ItemName", "Item", {"Shipment", "ID", "ShipmentID"}}};
    rule.apostropheAllowed = true;
    return records::NameChange(c, std::move(rule), row, oldName, newName);
}

} // namespace items
