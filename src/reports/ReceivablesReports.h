#pragma once

#include "reports/SalesFilter.h"

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// What customers owe and paid: the statements, the payments entered in a
// period, and the open invoices (also by the order's sales rep). Each shows
// its report in the report viewer window; the receivables dialogs test the
// permissions. A start date earlier than the user's access date is raised to
// it in the caller's struct, and the report prints the raised date.
namespace reports {

// ---- Customer statements

struct CustomerStatementOptions {
    QString customer = AllCustomers; // one customer's statement, or every customer's
    QDate fromDate;                  // the period, both days included
    QDate toDate;
    bool showZeroBalances = false;   // false: statements ending within 0.001 of zero are left out
};
// Per customer on a page of its own: the bill-to block, the balance brought
// forward from before the period, every invoice, payment and adjustment of
// the period with the running balance, and the ending balance. A customer
// with no document in the period gets no statement.
void PrintCustomerStatements(CustomerStatementOptions& options);

// The statement rows of every customer for the period, written as this run's
// rows of tmpCustomerInvoices, tmpCustomerPayments and tmpCustomerStatement
// in one transaction (the rows it wrote before are replaced).
void fillCustomerStatements(db::Connection& c, const QDate& fromDate, const QDate& toDate);

// What a run of the statements asks of the database, in order, as the
// program asks it (for the bench that runs them bare): the fill's
// statements in one transaction, then the statement that reads back
// `customer`'s rows (every customer's for AllCustomers) in the statements'
// order; on a SQLite file each through a page cache of its size in KiB.
struct CustomerStatementQueries {
    qint64 fillCacheKiB = 0;
    qint64 readCacheKiB = 0;
    std::vector<BoundStatement> fill;
    BoundStatement rows;
};
CustomerStatementQueries customerStatementQueries(db::Connection& c, const QDate& fromDate, const QDate& toDate,
                                                  const QString& customer = AllCustomers);

// ---- Payments and open invoices

struct CustomerPaymentsOptions {
    QDate fromDate; // entry dates, both days included
    QDate toDate;
};
// Every payment row entered in the period (one per invoice a receipt paid or adjusted), by entry date.
void ShowCustomerPaymentsReport(CustomerPaymentsOptions& options);

struct OpenInvoicesOptions {
    QDate asOfDate;
    QString customerType = AllTypes; // a customer type, or every customer
};
// The invoices dated from the user's access date up to the as-of date with
// what was paid on each up to that day and their age in days; the layout
// prints those with a balance left, totalled per customer.
void ShowOpenInvoicesReport(const OpenInvoicesOptions& options);

struct OpenInvoicesByRepOptions {
    QDate asOfDate;
    QString customerType = AllTypes;
    int repId = 0; // the order's sales rep ([User].ID); 0: every rep
};
// The same by the order's sales rep (a user of type "Sales Rep"), invoices
// without one first, totalled per rep and customer.
void ShowOpenInvoicesByRepReport(const OpenInvoicesByRepOptions& options);

} // namespace reports
