#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

// The order-status file: the state of the partner's order lines, as texts.
namespace partner {

// The twelve columns, in the file's order.
const QStringList& orderStatusColumns();

// The heading row first (the partner's column headings, as data), then one
// row per line of the contract customer's orders that is still open (more
// ordered than shipped, on an "Open" order) or has a shipment dated `today`:
// the line with each of its shipment lines, or alone when it has none. Rows
// alike in all twelve texts are given once; they come by order number and
// line number, each compared as text ("1", "10", "2"). Dates are mm/dd/yyyy.
QList<QStringList> loadOrderStatusRows(db::Connection& c, const QDate& today);

} // namespace partner
