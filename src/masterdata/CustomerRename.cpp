#include "masterdata/CustomerRename.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "records/NamedRows.h"

using namespace Qt::StringLiterals;

namespace masterdata {

records::NameChange customerNameChange(db::Connection& c, const std::optional<db::LoadedRow>& row,
                                       const QString& oldName, const QString& newName)
{
    records::RenameRule rule;
    rule.table = u"Customer"_s;
    rule.copies = {{"Invoice", "Customer"},
                   {"Orders", "Customer", nullptr, {"Orders", "ID", "ID"}},
                   {"Payments", "Customer", nullptr, {"ReceivePayment", "ID", "ReceivePaymentID"}},
                   {"Shipment", "Customer", nullptr, {"Shipment", "ID", "ID"}},
                   {"CustomerPriceHistory", "Customer"},
                   {"ItemContinuity", "Customer"}};
    // A retained price kept under the new name belongs to no customer (no
    // customer has that name); the renamed customer's own price for the same
    // item replaces it, one price per customer and item.
    rule.prepare = [](db::Connection& conn, const QString& from, const QString& to) {
        db::exec(conn,
                 u"DELETE FROM CustomerPriceHistory WHERE Customer = ? AND ItemID IN "
                 "(SELECT ItemID FROM CustomerPriceHistory WHERE Customer = ?)"_s,
                 {db::nameKey(to), db::nameKey(records::storedName(from))});
    };
    return records::NameChange(c, std::move(rule), row, oldName, newName);
}

} // namespace masterdata
