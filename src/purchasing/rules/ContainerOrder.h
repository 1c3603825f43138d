#pragma once

#include "orders/rules/OrderLine.h"

#include <QList>

namespace db {
class Connection;
}

namespace purchasing {

// "Create Sales Order": the lines of a new container sales order for stored
// purchase order `po`, in its line order. Each keeps the purchase line's
// number, yards and weight each, costs the purchase price each and is priced
// at the item's FOB price, with the item's name, part number, description
// and category; nothing shipped, no yards per roll, dates or status. A line
// whose item row is missing is left out; a NULL figure counts as 0. The
// extensions are worked out by the order window from these.
QList<orders::OrderLine> containerOrderLines(db::Connection& c, int po);

} // namespace purchasing
