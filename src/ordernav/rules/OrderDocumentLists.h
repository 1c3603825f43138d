#pragma once

#include "platform/core/ListEntry.h"
#include "platform/db/BoundStatement.h"
#include "platform/db/Keyset.h"

#include <QDate>
#include <QList>
#include <optional>

namespace db {
class Connection;
}

namespace ordernav {

// The orders the document dialogs offer: the IDs of those dated from
// `accessDate` on, newest first, as a list read a screen at a time.
db::KeysetList documentOrdersList(const QDate& accessDate);
// The first order of the list after the one numbered `after` (a dialog
// holds the list down to it) that is the order `id`, or whose number begins
// with `digits`; none when no order further down is.
std::optional<int> documentOrderAfter(db::Connection& c, const QDate& accessDate, int after, int id);
std::optional<int> documentOrderAfter(db::Connection& c, const QDate& accessDate, int after, const QString& digits);

// The order's lines by line number, each shown "ItemNumber - ItemName -
// Quantity" (NULL as empty) and keyed by its line number.
QList<core::ListEntry> pickTicketLines(db::Connection& c, int orderId);

} // namespace ordernav
