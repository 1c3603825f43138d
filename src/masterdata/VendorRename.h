#pragma once

#include "records/NameChange.h"

namespace masterdata {

// Gives an existing vendor a new name, rewritten in one transaction in
// Vendor.Name, Item.Vendor and PurchaseOrder.Vendor. Rolls (RollSN.Vendor)
// keep the name they were received under. The vendor "Other" keeps its name.
// `row` is the vendor as the editor loaded it (none for a name not stored).
records::NameChange vendorNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                     const QString& oldName, const QString& newName);

} // namespace masterdata
