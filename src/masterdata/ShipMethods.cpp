/*
 * Loads, adds, renames and deletes ship methods, whose name is both their key and the text copied
 * into orders and shipments. A rename or delete therefore changes the copies and the ShipMethod
 * row in one transaction. The LoadedRow from loadShipMethod is handed back to the save or delete,
 * which checks it against the stored version.
 */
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
const std::vector<records::NameCopy> shipMethodCopies = {{"Orders", "ShipMethod", nullptr, {"Orders", "ID", "ID"}},
                                                         {"Shipment", "ShipMethod", nullptr, {"Shipment", "ID", "ID"}}};

const db::VersionedRow ShipMethodRow{u"ShipMethod"_s, u"Name"_s};

bool shipMethodExists(db::Connection& c, const QString& name)
{
    return db::exists(c, u"SELECT 1 FROM ShipMethod WHERE Name = ?"_s, {db::nameKey(records::storedName(name))});
}

} // namespace

std::optional<db::LoadedRow> loadShipMethod(db::Connection& c, const QString& name)
{
    // The stored spelling, not the typed one, becomes the key of the LoadedRow.
    const QString stored =
        db::scalar(c, u"SELECT Name FROM ShipMethod WHERE Name = ?"_s, {db::nameKey(records::storedName(name))})
            .toString();
    if (stored.isEmpty())
        return std::nullopt;
    return db::loadedRow(c, ShipMethodRow, stored);
}

ShipMethodSaveResult saveShipMethod(db::Connection& c, const std::optional<db::LoadedRow>& selected,
                                    const QString& newName)
{
    const QString name = records::storedName(newName);
    if (name.isEmpty())
        return ShipMethodSaveResult::NameRequired;
    const QString oldName = selected ? selected->key.toString() : QString();
    // Changing "ups" to "UPS" is the same method: the name check is skipped, as it could find the
    // method's own row, yet the copies are rewritten since the texts differ.
    const bool sameMethod = selected && oldName.compare(db::nameKey(name), Qt::CaseInsensitive) == 0;
    // Depth before this call's own transaction: 0 means no caller has one open. Inside a caller's
    // transaction a unique violation is rethrown instead of becoming NameExists.
    const int outer = c.transactionDepth();
    try {
        db::Transaction tx(c);
        if (!sameMethod && shipMethodExists(c, name))
            return ShipMethodSaveResult::NameExists;
        db::saveRow(c, ShipMethodRow, selected, {{u"Name"_s, name}});
        if (selected && oldName != name)
            records::rewriteNameCopies(c, shipMethodCopies, oldName, name);
        tx.commit();
        return ShipMethodSaveResult::Saved;
    } catch (const db::RecordChanged&) {
        throw;
    } catch (const db::Error& e) {
        // Another workstation gave a ship method the name since the check.
        if (e.isUniqueViolation() && outer == 0)
            return ShipMethodSaveResult::NameExists;
        throw;
    }
}

void deleteShipMethod(db::Connection& c, const db::LoadedRow& selected)
{
    db::Transaction tx(c);
    // Checked first, so a stale selection throws before any document is blanked.
    db::lockIfCurrent(c, ShipMethodRow, selected);
    // Documents without a ship method hold the empty text, not NULL.
    records::rewriteNameCopies(c, shipMethodCopies, selected.key.toString(), u""_s);
    db::exec(c, u"DELETE FROM ShipMethod WHERE Name = ?"_s, {selected.key});
    tx.commit();
}

} // namespace masterdata
