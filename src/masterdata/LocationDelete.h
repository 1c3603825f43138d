#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace masterdata {

// The location name that documents and stock movements of a deleted
// location receive; no Location row has it.
inline constexpr auto DeletedLocation = "DELETED";

// Deletes the location of the typed name in one transaction: its shipments,
// purchase orders (ship-to), orders and stock movements (Adjustments) move to
// "DELETED", its stock rows (ItemLocation) go, then its row goes. Rolls keep
// the deleted name. A blank name writes nothing. Throws db::Error.
void deleteLocation(db::Connection& c, const QString& name);

} // namespace masterdata
