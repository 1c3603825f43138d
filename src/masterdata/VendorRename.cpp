#include "masterdata/VendorRename.h"

#include "masterdata/VendorRecord.h"

using namespace Qt::StringLiterals;

namespace masterdata {

records::NameChange vendorNameChange(db::Connection& c, const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Vendor"_s;
    rule.copies = {{"Item", "Vendor"}, {"PurchaseOrder", "Vendor"}};
    rule.isProtected = isOtherVendor;
    return records::NameChange(c, std::move(rule), oldName, newName);
}

} // namespace masterdata
