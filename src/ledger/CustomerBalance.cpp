#include "ledger/CustomerBalance.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

// Billed less paid over the customer's invoices that meet `condition`.
Money openBalance(db::Connection& c, const QString& condition, std::initializer_list<QVariant> values)
{
    db::Query q(c, u"SELECT COALESCE(SUM(COALESCE(i.Total, 0) - COALESCE((SELECT SUM(p.Amount + p.Adjustment) "
                   "FROM Payments p WHERE p.Invoice = i.ID), 0)), 0) AS Balance "
                   "FROM Invoice i WHERE i.Customer = ?"_s
                   + condition);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    return q.next() ? q.money(u"Balance"_s) : Money();
}

} // namespace

Money GetCustomerPastDueBalance(db::Connection& c, const QString& customer, const QDate& today, int pastDueDays)
{
    const QDate cutOff = today.addDays(-pastDueDays);
    return openBalance(c, u" AND i.DueDate <= ?"_s, {db::nameKey(customer), cutOff});
}

Money GetCustomerBalance(db::Connection& c, const QString& customer)
{
    return openBalance(c, {}, {db::nameKey(customer)});
}

Money GetCustomerBalanceForPeriod(db::Connection& c, const QString& customer, const QDate& first, const QDate& last)
{
    return openBalance(c, u" AND i.InvoiceDate >= ? AND i.InvoiceDate <= ?"_s, {db::nameKey(customer), first, last});
}

CustomerBalances CustomerBalanceSet::of(const QString& customer) const
{
    // Looked up as the two functions bind the name: without trailing blanks.
    return m_byName.value(db::nameKey(customer).toCaseFolded());
}

db::BoundStatement customerBalancesStatement(const db::BoundStatement& customers, const QDate& today, int pastDueDays)
{
    // Each invoice's open amount once (billed less what its payments
    // brought), then summed per customer over every invoice and over the
    // past-due ones, as openBalance sums them for one customer. Kept apart
    // (materialised) so that no engine works an open amount out twice.
    return db::BoundStatement{u"WITH i AS MATERIALIZED (SELECT Invoice.Customer, Invoice.DueDate, "
                              "COALESCE(Invoice.Total, 0) - COALESCE((SELECT SUM(p.Amount + p.Adjustment) "
                              "FROM Payments p WHERE p.Invoice = Invoice.ID), 0) AS OpenAmount "
                              "FROM Invoice WHERE Invoice.Customer IN ("_s,
                              {}}
           + customers
           + db::BoundStatement{u")) SELECT i.Customer, SUM(i.OpenAmount) AS Balance, "
                                "SUM(CASE WHEN i.DueDate <= ? THEN i.OpenAmount ELSE 0 END) AS PastDue "
                                "FROM i GROUP BY i.Customer"_s,
                                {today.addDays(-pastDueDays)}};
}

CustomerBalanceSet GetCustomerBalances(db::Connection& c, const db::BoundStatement& customers, const QDate& today,
                                       int pastDueDays)
{
    const db::BoundStatement s = customerBalancesStatement(customers, today, pastDueDays);
    db::Query q(c, s.sql);
    for (const QVariant& v : s.values)
        q.bind(v);
    q.exec();
    CustomerBalanceSet set;
    while (q.next()) {
        // Names that differ only in letter case are one customer.
        CustomerBalances& b = set.m_byName[q.text(u"Customer"_s).toCaseFolded()];
        b.balance += q.money(u"Balance"_s);
        b.pastDue += q.money(u"PastDue"_s);
    }
    return set;
}

QString GetAverageDaysToPay(db::Connection& c, const QString& customer)
{
    const QString days = c.dialect().daysBetween(u"i.InvoiceDate"_s, u"r.PaymentDate"_s);
    db::Query q(c, u"SELECT SUM(%1) AS TotalDays, COUNT(%1) AS Payments FROM Invoice i "
                   "LEFT JOIN Payments p ON p.Invoice = i.ID "
                   "LEFT JOIN ReceivePayment r ON r.ID = p.ReceivePaymentID "
                   "WHERE i.Customer = ?"_s.arg(days));
    q.exec({db::nameKey(customer)});
    if (!q.next() || q.toInt64(u"Payments"_s) == 0)
        return u"N/A"_s;
    // Whole days averaged as whole numbers: the fraction is dropped, towards zero.
    return QString::number(q.toInt64(u"TotalDays"_s) / q.toInt64(u"Payments"_s));
}

} // namespace ledger
