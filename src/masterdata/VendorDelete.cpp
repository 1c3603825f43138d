#include "masterdata/VendorDelete.h"

#include "masterdata/NameCopies.h"
#include "masterdata/NamedRows.h"
#include "masterdata/VendorRecord.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace masterdata {

bool DeleteVendor(db::Connection& c, const QString& name)
{
    if (isOtherVendor(name))
        return false;
    if (storedName(name).isEmpty())
        return true; // no vendor named: nothing to move
    db::Transaction tx(c);
    rewriteNameCopies(c, {{"PurchaseOrder", "Vendor"}, {"Item", "Vendor"}}, name, QString::fromLatin1(OtherVendor));
    db::exec(c, u"DELETE FROM Vendor WHERE Name = ?"_s, {db::nameKey(storedName(name))});
    tx.commit();
    return true;
}

} // namespace masterdata
