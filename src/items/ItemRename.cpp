#include "items/ItemRename.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace items {

RenameCheck checkNewItemName(db::Connection& c, const QString& typedName)
{
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return RenameCheck::Required;
    if (db::exists(c, u"SELECT ID FROM Item WHERE Name = ?"_s, {name}))
        return RenameCheck::NameExists;
    return RenameCheck::Ok;
}

bool renameItem(db::Connection& c, int id, const QString& typedName)
{
    const QString name = typedName.trimmed();
    db::Transaction tx(c);
    if (db::exec(c, u"UPDATE Item SET Name = ? WHERE ID = ?"_s, {name, id}) == 0)
        return false;
    // Receipts, rolls and requisition lines keep the name they were made with.
    db::exec(c, u"UPDATE OrderItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
    db::exec(c, u"UPDATE PurchaseOrderItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
    db::exec(c, u"UPDATE ShipmentItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
    tx.commit();
    return true;
}

} // namespace items
