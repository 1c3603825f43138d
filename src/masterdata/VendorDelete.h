#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace masterdata {

// Deletes the vendor the editor loaded (`loaded`, at the version loaded), or
// for a typed name no vendor had, what carries that name, in one
// transaction: its purchase orders and items move to the vendor "Other"
// first, then its row goes. Rolls keep the deleted vendor's name. The vendor
// "Other" itself is refused (returns false, nothing written); a blank name
// writes nothing. Throws db::RecordChanged when the vendor was changed or
// deleted since it was loaded (or a vendor of the typed name was stored
// since), db::Error for other failures; either way nothing is written.
bool deleteVendor(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name);

} // namespace masterdata
