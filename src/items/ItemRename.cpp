#include "items/ItemRename.h"

using namespace Qt::StringLiterals;

namespace items {

records::NameChange itemNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                   const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Item"_s;
    rule.copies = {{"OrderItems", "ItemName", "Item"},
                   {"PurchaseOrderItems", "ItemName", "Item"},
                   {"ShipmentItems", "ItemName", "Item"}};
    rule.apostropheAllowed = true;
    return records::NameChange(c, std::move(rule), row, oldName, newName);
}

} // namespace items
