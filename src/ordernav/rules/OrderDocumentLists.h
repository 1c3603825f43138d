#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/EntryList.h"

#include <QDate>
#include <QList>
#include <optional>

namespace db {
class Connection;
}

namespace ordernav {

// The orders the document dialogs offer: the IDs of those dated from
// `accessDate` on, newest first, as a list read a screen at a time.
db::EntryList documentOrdersList(const QDate& accessDate);

// The order's lines by line number, each shown "ItemNumber - ItemName -
// Quantity" (NULL as empty) and keyed by its line number.
QList<core::ListEntry> pickTicketLines(db::Connection& c, int orderId);

} // namespace ordernav
