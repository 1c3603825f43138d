#pragma once

#include "orders/rules/OrderSave.h"

namespace db {
class Connection;
}

namespace testing_support {

// A stored order as the order window loads it on workstation `c` (its
// header, its lines as shown and as loaded, its location and version), to
// be changed as a user changes it and handed to orders::saveOrder.
orders::OrderDocument openedOrder(db::Connection& c, int orderId);

// Line `line` (from 1) ordered `yards`, its extensions worked out again.
void setLineQuantity(orders::OrderDocument& d, int line, const Money& yards);

// Line `line` deleted as the window deletes it: the stored line goes to the
// removed lines, and the lines after it are numbered on from it.
void removeLine(orders::OrderDocument& d, int line);

} // namespace testing_support
