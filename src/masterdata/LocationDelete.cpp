#include "masterdata/LocationDelete.h"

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
    const QString stored = records::lockNamedRow(c, u"Location"_s, loaded, name);
    const QString key = db::nameKey(records::storedName(stored));
    records::rewriteNameCopies(c,
                      {{"Shipment", "Location", nullptr, {"Shipment", "ID", "ID"}},
                       {"PurchaseOrder", "ShipToLocation", nullptr, {"PurchaseOrder", "PO", "PO"}},
                       {"Orders", "Location", nullptr, {"Orders", "ID", "ID"}},
                       {"Adjustments", "Location"}},
                      stored, QString::fromLatin1(DeletedLocation));
    db::exec(c, u"DELETE FROM ItemLocation WHERE Location = ?"_s, {key});
    db::exec(c, u"DELETE FROM Location WHERE Name = ?"_s, {key});
    tx.commit();
}

} // namespace masterdata
