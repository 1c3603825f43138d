/*
 * Removes a vendor after pointing its purchase orders and items at the vendor "Other", so that
 * they are not left with a deleted name.
 */
#include "masterdata/VendorDelete.h"

#include "masterdata/VendorRecord.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/NameCopies.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool deleteVendor(db::Connection& c, const std::optional<db::LoadedRow>& loaded, const QString& name)
{
    if (isOtherVendor(name))
        return false;
    if (records::storedName(name).isEmpty())
        return true; // no vendor named: nothing to move
    db::Transaction tx(c);
    const QString stored = records::lockNamedRow(c, u"Vendor"_s, loaded, name);
    // The typed name was tested above; the locked row's stored name is tested again, since it is
    // the one deleted.
    if (isOtherVendor(stored))
        return false;
    // Runs before the DELETE, inside the same transaction.
    records::rewriteNameCopies(c,
                               {{"PurchaseOrder", "Vendor", nullptr, {"PurchaseOrder", "PO", "PO"}},
                                {"Item", "Vendor", nullptr, {"Item", "ID", "ID"}}},
                               stored, QString::fromLatin1(OtherVendor));
    db::exec(c, u"DELETE FROM Vendor WHERE Name = ?"_s, {db::nameKey(records::storedName(stored))});
    tx.commit();
    return true;
}

} // namespace masterdata
