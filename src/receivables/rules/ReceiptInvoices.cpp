/*
 * Builds the rows for spreading a receipt over a customer's invoices, in two passes over the
 * database. The first pass reads what the given receipt already pays and remembers those invoice
 * IDs. The second reads the customer's invoices and skips the remembered and the settled ones. The
 * passes must run in that order, or an invoice the receipt has partly paid would be listed as if
 * the receipt did not touch it.
 */
#include "receivables/rules/ReceiptInvoices.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace receivables {

namespace {

// Half away from zero to three places, as the database rounds.
std::int64_t thousandths(const Money& m)
{
    // Units are ten-thousandths, so 12345 becomes 12350 / 10 = 1235. Integer division truncates
    // toward zero, so the 5 takes the sign of the value: -12345 gives -1235, where adding 5 would
    // give -1234.
    const std::int64_t u = m.units();
    return (u >= 0 ? u + 5 : u - 5) / 10;
}

// Runs the statement with its values bound.
void runStatement(db::Query& q, const db::BoundStatement& s)
{
    for (const QVariant& v : s.values)
        q.bind(v);
    q.exec();
}

} // namespace

bool isOpenInvoice(const Money& total, const Money& paid)
{
    return thousandths(total) != thousandths(paid);
}

db::BoundStatement receiptApplicationsStatement(int receiptId)
{
    return {u"SELECT i.ID, i.InvoiceDate, i.DueDate, i.Total, COALESCE(i.Paid, 0) AS Paid, "
            "p.Amount + p.Adjustment AS Applied FROM Payments p JOIN Invoice i ON i.ID = p.Invoice "
            "WHERE p.ReceivePaymentID = ? ORDER BY i.ID, p.ID"_s,
            {receiptId}};
}

db::BoundStatement customerInvoicesStatement(const QString& customer)
{
    return {u"SELECT ID, InvoiceDate, DueDate, Total, COALESCE(Paid, 0) AS Paid FROM Invoice "
            "WHERE Customer = ? ORDER BY ID"_s,
            {db::nameKey(customer)}};
}

QList<ReceiptInvoice> loadReceiptInvoices(db::Connection& c, const QString& customer,
                                          const std::optional<int>& receiptId)
{
    QList<ReceiptInvoice> out;
    if (customer.isEmpty())
        return out;
    // Read by position, in the order selected: a customer may have thousands of invoices.
    enum Col { ID, InvoiceDate, DueDate, Total, Paid, Applied };
    QSet<int> listed;
    if (receiptId) {
        const db::BoundStatement s = receiptApplicationsStatement(*receiptId);
        db::Query q(c, s.sql);
        runStatement(q, s);
        while (q.next()) {
            const int id = q.value(ID).toInt();
            const Money applied = Money::fromVariant(q.value(Applied));
            if (listed.contains(id)) {
                // Two applications of one receipt to one invoice show as one.
                for (ReceiptInvoice& r : out)
                    if (r.Invoice == id) {
                        r.applied += applied;
                        // Example: Total 100, Paid 70, applications of 30 and 20. The amount due
                        // starts at 100 - 70 + 30 = 60 and rises here to 80 with 50 applied, so
                        // the balance stays at 30.
                        r.amountDue += applied;
                    }
                continue;
            }
            listed.insert(id);
            ReceiptInvoice r;
            r.Invoice = id;
            r.InvoiceDate = db::toDate(q.value(InvoiceDate));
            r.DueDate = db::toDate(q.value(DueDate));
            r.Total = Money::fromVariant(q.value(Total));
            r.applied = applied;
            // Paid already includes this receipt's application, so it is added back. No open test
            // is made: an invoice this receipt settled must still be listed.
            r.amountDue = r.Total - Money::fromVariant(q.value(Paid)) + applied;
            out.append(r);
        }
    }
    const db::BoundStatement s = customerInvoicesStatement(customer);
    db::Query q(c, s.sql);
    runStatement(q, s);
    // This statement selects no Applied column, but its first five columns stand in the same
    // positions, so Col serves both.
    while (q.next()) {
        const int id = q.value(ID).toInt();
        const Money total = Money::fromVariant(q.value(Total));
        const Money paid = Money::fromVariant(q.value(Paid));
        if (listed.contains(id) || !isOpenInvoice(total, paid))
            continue;
        ReceiptInvoice r;
        r.Invoice = id;
        r.InvoiceDate = db::toDate(q.value(InvoiceDate));
        r.DueDate = db::toDate(q.value(DueDate));
        r.Total = total;
        r.amountDue = total - paid;
        out.append(r);
    }
    return out;
}

} // namespace receivables
