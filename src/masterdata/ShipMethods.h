#pragma once

#include "platform/db/RowVersion.h"

#include <QString>
#include <optional>

namespace masterdata {

// The ship methods that orders and shipments carry by name
// (Orders.ShipMethod, Shipment.ShipMethod); their list is ShipMethodNames (Lists.h).
// A ship method is keyed by its name, which its editor changes in place.

// The ship method of that name as the editor keeps it when it is chosen:
// its name as stored and its version; none when there is no such row.
std::optional<db::LoadedRow> loadShipMethod(db::Connection& c, const QString& name);

enum class ShipMethodSaveResult {
    Saved,
    NameRequired, // the new name is empty or blank
    NameExists,   // another ship method has the new name
};

// Adds a ship method (`selected` none) or gives the selected one, over the
// version chosen, the new name, carrying it to every order and shipment that
// holds the old one, all in one transaction. The new name is stored without
// surrounding blanks and may not be another ship method's (a change of
// letter case of the selected one is no other's). Throws db::RecordChanged
// when the selected one was renamed or deleted on another workstation since
// it was chosen, db::Error for other failures; either way nothing is written.
ShipMethodSaveResult saveShipMethod(db::Connection& c, const std::optional<db::LoadedRow>& selected,
                                    const QString& newName);

// Blanks the ship method chosen (at the version chosen) on every order and
// shipment that carries it and deletes it, in one transaction. Throws
// db::RecordChanged when it was renamed or deleted since it was chosen,
// db::Error for other failures.
void deleteShipMethod(db::Connection& c, const db::LoadedRow& selected);

} // namespace masterdata
