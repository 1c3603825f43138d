#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace masterdata {

// The location name that documents and stock movements of a deleted
// location receive; no Location row has it.
inline constexpr auto DeletedLocation = "DELETED";

// Deletes the location the editor loaded (`loaded`, at the version loaded),
// or for a typed name no location had, what carries that name, in one
// transaction: its shipments, purchase orders (ship-to), orders and stock
// movements (Adjustments) move to "DELETED", its stock rows (ItemLocation)
// go, then its row goes. Rolls keep the deleted name. A blank name writes
// nothing. Throws db::RecordChanged when the location was changed or deleted
// since it was loaded (or one of the typed name was stored since), db::Error
// for other failures; either way nothing is written.
void deleteLocation(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name);

} // namespace masterdata
