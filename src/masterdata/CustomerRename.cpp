/*
 * Describes a customer's rename as data and hooks and hands it to records::NameChange. The rule
 * lists the columns that hold a copy of the name, a test for a new name already in use by price
 * history, and a step that locks the customer's documents. The lambdas capture nothing and work on
 * the connection and names they are given, so the rule does not depend on this function's locals.
 */
#include "masterdata/CustomerRename.h"

#include "ledger/SaveLocks.h"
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
    // The copies in the order every save locks their documents (ledger/SaveLocks.h), after the
    // customer's own row: a rename waits for a save under way instead of each holding what the
    // other needs.
    rule.copies = {{"Orders", "Customer", nullptr, {"Orders", "ID", "ID"}},
                   {"Shipment", "Customer", nullptr, {"Shipment", "ID", "ID"}},
                   {"Invoice", "Customer"},
                   {"Payments", "Customer", nullptr, {"ReceivePayment", "ID", "ReceivePaymentID"}},
                   {"ReceivePayment", "Customer", nullptr, {"ReceivePayment", "ID", "ID"}},
                   {"CustomerPriceHistory", "Customer"},
                   {"ItemContinuity", "Customer"},
                   {"OrderReqs", "Customer"},
                   {"WebUserCustomers", "CustomerName", nullptr, {"\"user\"", "ID", "UserID"}}};
    // Looks the new name up by its key, the form loadCustomer also searches by.
    rule.carriedByOthers = [](db::Connection& conn, const QString& to) {
        return db::exists(conn, u"SELECT 1 FROM CustomerPriceHistory WHERE Customer = ?"_s, {db::nameKey(to)});
    };
    // Selects by the old name, which the documents still carry at this point; the new name is not
    // needed.
    rule.prepare = [](db::Connection& conn, const QString& from, const QString&) {
        const db::BoundStatement ofTheCustomer{u"Customer = ?"_s, {db::nameKey(records::storedName(from))}};
        ledger::SaveLocks locks(conn);
        // Orders, then shipments, then invoices, the same sequence as in `copies`; keep the two in
        // step.
        locks.ordersWhere(ofTheCustomer);
        locks.shipmentsWhere(ofTheCustomer);
        locks.invoicesWhere(ofTheCustomer);
    };
    return records::NameChange(c, std::move(rule), row, oldName, newName);
}

} // namespace masterdata
