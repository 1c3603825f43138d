#include "ledger/OpenOrderWeights.h"

#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace ledger {

void UpdateOpenOrderWeights(db::Connection& c)
{
    db::exec(c, u"UPDATE OrderItems SET "
                "WeightEach = (SELECT i.Weight FROM Item i WHERE i.ID = OrderItems.Item), "
                "WeightExt = (SELECT i.Weight FROM Item i WHERE i.ID = OrderItems.Item) * OrderItems.Quantity, "
                "YardsPerRoll = (SELECT i.YardsPerRoll FROM Item i WHERE i.ID = OrderItems.Item) "
                "WHERE OrderID IN (SELECT o.ID FROM Orders o WHERE o.Status IN ('Open', 'Partially Shipped'))"_s);
}

void ClearPreviousInventoryScans(db::Connection& c)
{
    db::exec(c, u"UPDATE InventoryCountRoll SET Deleted = 1"_s);
}

} // namespace ledger
