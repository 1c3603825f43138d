/*
 * Builds a vendor's rename as a records::NameChange, whose rule names the Vendor table, the item
 * and purchase order columns that repeat the name, and the test for the one vendor that keeps its
 * name.
 */
#include "masterdata/VendorRename.h"

#include "masterdata/VendorRecord.h"

using namespace Qt::StringLiterals;

namespace masterdata {

records::NameChange vendorNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                     const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Vendor"_s;
    rule.copies = {{"Item", "Vendor", nullptr, {"Item", "ID", "ID"}},
                   {"PurchaseOrder", "Vendor", nullptr, {"PurchaseOrder", "PO", "PO"}}};
    rule.isProtected = isOtherVendor;
    return records::NameChange(c, std::move(rule), row, oldName, newName);
}

} // namespace masterdata
