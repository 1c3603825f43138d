#pragma once

#include "records/NameChange.h"

namespace items {

// The rename of the item the editor loaded (`row`), shown under `oldName`, to the typed name without
// its outer blanks. Order, purchase order and shipment lines refer to the
// item by ID and keep its name as well: their names follow it, in one
// transaction. Receipts, rolls and requisition lines keep the name they were
// made with. An item name may hold an apostrophe.
records::NameChange itemNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                   const QString& oldName, const QString& newName);

} // namespace items
