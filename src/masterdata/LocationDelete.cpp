#include "masterdata/LocationDelete.h"

#include "ledger/SaveLocks.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/NameCopies.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void deleteLocation(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name)
{
    if (records::storedName(name).isEmpty())
        return;
    db::Transaction tx(c);
    // The documents and stock rows of the location are rewritten and
    // deleted while no posting runs: one under way finishes first (what it
    // stored moves to "DELETED" with the rest), the next waits for the
    // delete and finds the location's stock rows gone.
    ledger::lockStockTables(c);
    const QString stored = records::lockNamedRow(c, u"Location"_s, loaded, name);
    const QString key = db::nameKey(records::storedName(stored));
    records::rewriteNameCopies(c,
                      {{"Orders", "Location", nullptr, {"Orders", "ID", "ID"}},
                       {"PurchaseOrder", "ShipToLocation", nullptr, {"PurchaseOrder", "PO", "PO"}},
                       {"Shipment", "Location", nullptr, {"Shipment", "ID", "ID"}},
                       {"Adjustments", "Location"}},
                      stored, QString::fromLatin1(DeletedLocation));
    db::exec(c, u"DELETE FROM ItemLocation WHERE Location = ?"_s, {key});
    db::exec(c, u"DELETE FROM Location WHERE Name = ?"_s, {key});
    tx.commit();
}

} // namespace masterdata
