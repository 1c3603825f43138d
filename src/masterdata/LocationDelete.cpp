#include "masterdata/LocationDelete.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/NameCopies.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

void deleteLocation(db::Connection& c, const QString& name)
{
    const QString key = db::nameKey(records::storedName(name));
    if (key.isEmpty())
        return;
    db::Transaction tx(c);
    records::rewriteNameCopies(c,
                      {{"Shipment", "Location"},
                       {"PurchaseOrder", "ShipToLocation"},
                       {"Orders", "Location"},
                       {"Adjustments", "Location"}},
                      name, QString::fromLatin1(DeletedLocation));
    db::exec(c, u"DELETE FROM ItemLocation WHERE Location = ?"_s, {key});
    db::exec(c, u"DELETE FROM Location WHERE Name = ?"_s, {key});
    tx.commit();
}

} // namespace masterdata
