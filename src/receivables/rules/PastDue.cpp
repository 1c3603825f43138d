/*
 * Finds out whether a customer has an overdue invoice: the query selects by due date, then
 * isPastDue judges the amounts, and the first match ends the search.
 */
#include "receivables/rules/PastDue.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace receivables {

bool isPastDue(const Money& billed, const Money& applied)
{
    // Half to even takes 100.005 to 100.00, so 100.00 applied settles it.
    const Money total = billed.roundedHalfEven();
    return total > Money() && total > applied.roundedHalfEven();
}

bool hasInvoicePastDue(db::Connection& c, const QString& customer, const QDate& today, int pastDueDays)
{
    db::Query q(c, u"SELECT i.Total AS Billed, (SELECT SUM(p.Amount + p.Adjustment) FROM Payments p "
                   "WHERE p.Invoice = i.ID) AS Applied FROM Invoice i WHERE i.Customer = ? AND i.DueDate <= ? "
                   "ORDER BY i.ID"_s);
    // The cutoff day counts: 30 days before 31 March includes invoices due 1 March.
    q.exec({db::nameKey(customer), today.addDays(-pastDueDays)});
    while (q.next())
        if (isPastDue(q.money(u"Billed"_s), q.money(u"Applied"_s)))
            return true;
    return false;
}

} // namespace receivables
