#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/format/Money.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace db {
class Connection;
}

namespace ledger {

// What a customer owes, summed over the customer's invoices as billed less
// paid (amount plus adjustment of its payment rows; nothing paid counts 0,
// so a fully paid invoice adds 0 and an overpaid one a negative amount).
// The customer is matched by name, without regard to case or trailing blanks.

// Invoices due pastDueDays or more days before today (the program passes
// its clock's today and the company's past-due days).
Money GetCustomerPastDueBalance(db::Connection& c, const QString& customer, const QDate& today, int pastDueDays);
// Every invoice.
Money GetCustomerBalance(db::Connection& c, const QString& customer);
// Invoices dated from first to last, both included.
Money GetCustomerBalanceForPeriod(db::Connection& c, const QString& customer, const QDate& first, const QDate& last);

// Both balances of many customers at once, as the two functions above
// give them one by one, read by one grouped query: the customers are the
// names `customers` selects (a SELECT of one column, or a list of values,
// with its values).
struct CustomerBalances {
    Money pastDue; // GetCustomerPastDueBalance
    Money balance; // GetCustomerBalance
};
class CustomerBalanceSet {
public:
    // A customer without invoices, or not among those selected, owes nothing.
    CustomerBalances of(const QString& customer) const;

private:
    friend CustomerBalanceSet GetCustomerBalances(db::Connection&, const db::BoundStatement&, const QDate&, int);
    QHash<QString, CustomerBalances> m_byName;
};
CustomerBalanceSet GetCustomerBalances(db::Connection& c, const db::BoundStatement& customers, const QDate& today,
                                       int pastDueDays);
// Its query: per customer, "Customer", "Balance" and "PastDue".
db::BoundStatement customerBalancesStatement(const db::BoundStatement& customers, const QDate& today, int pastDueDays);

// The average number of whole days from invoice date to payment date over
// the customer's payment rows that belong to a receipt, the fraction dropped
// ("37"); "N/A" when there is none.
QString GetAverageDaysToPay(db::Connection& c, const QString& customer);

} // namespace ledger
