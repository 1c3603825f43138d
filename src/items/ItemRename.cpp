#include "items/ItemRename.h"

using namespace Qt::StringLiterals;

namespace items {

records::NameChange itemNameChange(db::Connection& c, int id, const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Item"_s;
    rule.copies = {{"OrderItems", "ItemName", "Item"},
                   {"PurchaseOrderItems", "ItemName", "Item"},
                   {"ShipmentItems", "ItemName", "Item"}};
    rule.apostropheAllowed = true;
    return records::NameChange(c, std::move(rule), id, oldName, newName);
}

} // namespace items
