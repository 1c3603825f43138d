#include "ledger/OpenOrderWeights.h"

#include "ledger/SaveLocks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace ledger {

void UpdateOpenOrderWeights(db::Connection& c)
{
    const db::BoundStatement toShip{u"Status IN ('Open', 'Partially Shipped')"_s, {}};
    db::Transaction tx(c);
    // The lines are their orders' own rows: the orders are locked first, in
    // the order every save takes them, so a save of one of them under way
    // ends first and the lines it wrote are the ones brought up to date.
    SaveLocks(c).ordersWhere(toShip);
    db::exec(c, u"UPDATE OrderItems SET "
                "WeightEach = (SELECT i.Weight FROM Item i WHERE i.ID = OrderItems.Item), "
                "WeightExt = (SELECT i.Weight FROM Item i WHERE i.ID = OrderItems.Item) * OrderItems.Quantity, "
                "YardsPerRoll = (SELECT i.YardsPerRoll FROM Item i WHERE i.ID = OrderItems.Item) "
                "WHERE OrderID IN (SELECT ID FROM Orders WHERE "_s
                    + toShip + u")"_s);
    tx.commit();
}

void ClearPreviousInventoryScans(db::Connection& c)
{
    db::exec(c, u"UPDATE InventoryCountRoll SET Deleted = 1"_s);
}

} // namespace ledger
