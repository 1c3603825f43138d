#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace masterdata {

// The ship methods that orders and shipments carry by name
// (Orders.ShipMethod, Shipment.ShipMethod); their list is ShipMethodNames (Lists.h).

enum class ShipMethodSaveResult {
    Saved,
    NameRequired, // the new name is empty or blank
    NameExists,   // another ship method has the new name
};

// Adds a ship method (`selected` empty) or gives the selected one the new
// name, carrying it to every order and shipment that holds the old one, all
// in one transaction. The new name is stored without surrounding blanks and
// may not be another ship method's (a change of letter case of the selected
// one is no other's). A selected name that no row has any more is added.
// Throws db::Error.
ShipMethodSaveResult saveShipMethod(db::Connection& c, const QString& selected, const QString& newName);

// Blanks the ship method on every order and shipment that carries it and
// deletes it, in one transaction. Throws db::Error.
void deleteShipMethod(db::Connection& c, const QString& name);

} // namespace masterdata
