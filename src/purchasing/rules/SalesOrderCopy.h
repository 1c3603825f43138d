#pragma once

#include "purchasing/rules/PurchaseOrderLine.h"

#include <QList>

namespace db {
class Connection;
}

namespace purchasing {

// What a sales order gives a purchase order ("Create PO").
struct SalesOrderCopy {
    // One line per sales order line whose item exists, in line order, under
    // the sales order's line number: the item's name and part number, the
    // yards ordered, nothing received, the item's factory cost and weight
    // each with their extensions; no due date, note or ETA. A NULL yards,
    // cost or weight counts as 0.
    QList<PurchaseOrderLine> lines;
    // The numbers of the sales order lines left out: their item row is missing.
    QList<int> missingItems;
};
SalesOrderCopy salesOrderCopy(db::Connection& c, int orderId);

} // namespace purchasing
