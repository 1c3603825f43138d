#pragma once

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// Whether another stored order carries the customer's PO number (letter
// case and trailing blanks aside); `ownOrderId` leaves out the order the
// window shows. An empty number is no number and matches nothing.
bool orderNumberInUse(db::Connection& c, const QString& orderNumber, std::optional<int> ownOrderId);

} // namespace orders
