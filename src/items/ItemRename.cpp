#include "items/ItemRename.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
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

RenameResult renameItem(db::Connection& c, int id, const QString& typedName)
{
    const QString name = typedName.trimmed();
    const int outer = c.transactionDepth();
    try {
        db::Transaction tx(c);
        if (db::exec(c, u"UPDATE Item SET Name = ? WHERE ID = ?"_s, {name, id}) == 0)
            return RenameResult::NoSuchItem;
        // Receipts, rolls and requisition lines keep the name they were made with.
        db::exec(c, u"UPDATE OrderItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
        db::exec(c, u"UPDATE PurchaseOrderItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
        db::exec(c, u"UPDATE ShipmentItems SET ItemName = ? WHERE Item = ?"_s, {name, id});
        tx.commit();
        return RenameResult::Renamed;
    } catch (const db::Error& e) {
        // The unique name index refused the name: inside a caller's
        // transaction the failed statement spoils it, so only there it is thrown on.
        if (e.isUniqueViolation() && outer == 0)
            return RenameResult::NameExists;
        throw;
    }
}

} // namespace items
