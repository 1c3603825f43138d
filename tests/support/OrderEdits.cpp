/*
 * Loads a stored order into the document that a save takes, and edits it in memory; the database
 * is not written here. Line numbers count from 1 and are not checked against the list.
 */
#include "OrderEdits.h"

#include "orders/rules/OrderLine.h"
#include "orders/rules/OrderRecord.h"

#include <gtest/gtest.h>

namespace testing_support {

orders::OrderDocument openedOrder(db::Connection& c, int orderId)
{
    const std::optional<orders::StoredOrder> stored = orders::loadOrder(c, orderId);
    EXPECT_TRUE(stored) << "no order " << orderId;
    orders::OrderDocument d;
    d.orderId = orderId;
    if (stored) {
        d.loadedVersion = stored->Version;
        d.fields = stored->fields;
    }
    d.lines = d.savedLines = orders::loadOrderLines(c, orderId);
    d.loadedLocation = d.fields.Location;
    return d;
}

void setLineQuantity(orders::OrderDocument& d, int line, const Money& yards)
{
    orders::OrderLine& l = d.lines[line - 1];
    l.Quantity = yards;
    l = orders::withExtensions(l);
}

void removeLine(orders::OrderDocument& d, int line)
{
    d.removedLines.append(d.savedLines.takeAt(line - 1));
    d.lines.removeAt(line - 1);
    for (qsizetype i = line - 1; i < d.lines.size(); ++i)
        d.lines[i].ItemNumber = int(i) + 1;
}

} // namespace testing_support
