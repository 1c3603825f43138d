#include "masterdata/ShipMethods.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/NameCopies.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// The documents that carry a ship method's name.
const std::vector<records::NameCopy> shipMethodCopies = {{"Orders", "ShipMethod"}, {"Shipment", "ShipMethod"}};

bool shipMethodExists(db::Connection& c, const QString& name)
{
    return db::exists(c, u"SELECT 1 FROM ShipMethod WHERE Name = ?"_s, {db::nameKey(records::storedName(name))});
}

} // namespace

ShipMethodSaveResult saveShipMethod(db::Connection& c, const QString& selected, const QString& newName)
{
    const QString name = records::storedName(newName);
    if (name.isEmpty())
        return ShipMethodSaveResult::NameRequired;
    const QString oldKey = db::nameKey(records::storedName(selected));
    const bool sameMethod = !oldKey.isEmpty() && oldKey.compare(db::nameKey(name), Qt::CaseInsensitive) == 0;
    const int outer = c.transactionDepth();
    try {
        db::Transaction tx(c);
        if (!sameMethod && shipMethodExists(c, name))
            return ShipMethodSaveResult::NameExists;
        if (!oldKey.isEmpty() && shipMethodExists(c, oldKey))
            db::exec(c, u"UPDATE ShipMethod SET Name = ? WHERE Name = ?"_s, {name, oldKey});
        else
            db::exec(c, u"INSERT INTO ShipMethod (Name) VALUES (?)"_s, {name});
        if (!oldKey.isEmpty() && selected != name)
            records::rewriteNameCopies(c, shipMethodCopies, selected, name);
        tx.commit();
        return ShipMethodSaveResult::Saved;
    } catch (const db::Error& e) {
        // Another workstation saved the name since the check.
        if (e.isUniqueViolation() && outer == 0)
            return ShipMethodSaveResult::NameExists;
        throw;
    }
}

void deleteShipMethod(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    if (key.isEmpty())
        return;
    db::Transaction tx(c);
    // Documents without a ship method hold the empty text, not NULL.
    records::rewriteNameCopies(c, shipMethodCopies, name, u""_s);
    db::exec(c, u"DELETE FROM ShipMethod WHERE Name = ?"_s, {key});
    tx.commit();
}

} // namespace masterdata
