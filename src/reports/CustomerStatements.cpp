// Customer statements: the position brought forward from before the period,
// then every invoice, payment and adjustment of the period, one statement
// per customer, assembled in this run's rows of three work tables.
#include "platform/db/Connection.h"
#include "platform/db/LogCopy.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteSetting.h"
#include "platform/db/Transaction.h"
#include "platform/format/Dates.h"
#include "reports/ReceivablesReports.h"
#include "reports/ReportFrame.h"
#include "reports/SalesQueryParts.h"
#include "reports/WorkSession.h"
#include "shell/AppState.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using db::BoundStatement;

namespace reports {

namespace {

// The columns every statement row fills, in the table's order: the
// customer's position before the period and its bill-to block.
const char* const RowColumns = "BeginInvoiced, BeginPaid, Customer, BillTo, Address1, Address2, City, State, Zip, Phone, Contact";

// Their sources for a row whose invoice is joined as Invoice, and the joins
// they need. The run's two openings are joined as one, a customer's
// invoiced and paid side by side: each row finds its customer's once, by
// the name, where two joins of the work tables took two searches of their
// indexes by session and name and two of their rows.
const char* const RowSources = "Opening.Invoiced, Opening.Payments, Invoice.Customer, Customer.BillTo, Customer.BillAddress1, "
                               "Customer.BillAddress2, Customer.BillCity, Customer.BillState, Customer.BillZip, "
                               "Customer.BillPhone, Customer.BillContact, ";
BoundStatement rowJoins()
{
    return {u" LEFT JOIN Customer ON Invoice.Customer = Customer.Name"
            " LEFT JOIN (SELECT Customer, SUM(Invoiced) AS Invoiced, SUM(Payments) AS Payments FROM"
            " (SELECT Customer, Invoiced, NULL AS Payments FROM tmpCustomerInvoices WHERE SessionID = ?"
            " UNION ALL SELECT Customer, NULL, Payments FROM tmpCustomerPayments WHERE SessionID = ?) Openings"
            " GROUP BY Customer) Opening ON Invoice.Customer = Opening.Customer"_s,
            {workSession(), workSession()}};
}

// A payment's rows: its amount, or (`adjustment`) its adjustment where it
// has one, as a credit. The term is the method and the cheque number, a
// missing part left empty; the memo names the whole invoice number.
BoundStatement paymentRows(bool adjustment, const QDate& from, const QDate& to)
{
    const QString kind = adjustment ? u"Adj."_s : u"Pmt."_s;
    return u"INSERT INTO tmpCustomerStatement (%1, Date, Term, Total, Memo, SessionID) SELECT %2"_s.arg(
               QLatin1String(RowColumns), QLatin1String(RowSources))
        + u"Payments.EntryDate, TRIM(COALESCE(Payments.Method, '') || ' ' || COALESCE(Payments.CheckNum, '')), "
          "-Payments.%1, '%2 Invoice: ' || CAST(Payments.Invoice AS VARCHAR(20)), ?"_s.arg(adjustment ? u"Adjustment"_s : u"Amount"_s, kind)
        + BoundStatement{{}, {workSession()}}
        + u" FROM Payments JOIN Invoice ON Invoice.ID = Payments.Invoice"_s + rowJoins()
        + sales::where(db::allOf({SalesFilter::dateRange(u"Payments.EntryDate"_s, from, to),
                                  adjustment ? sales::condition("Payments.Adjustment <> 0") : BoundStatement{}}));
}

// The page cache the fill runs with on a SQLite file, in KiB. Spilled to the
// log, the pages it writes went ahead of the pages the fill reads again and
// again (the customers and their names' index), which then left the cache
// and were read anew for nearly every row: at ten times the business, 16 MB
// for 110 MB written, a third of the fill's time. The cache holds what the
// fill writes, some 190 bytes a statement row, counted by the dates' indexes
// before it starts (past some 2.8 million rows it spills as before), and is
// let go as the fill ends.
qint64 fillCacheKiB(db::Connection& c, const QDate& from, const QDate& to)
{
    constexpr qint64 Least = 16384, BytesPerRow = 192;
    if (!db::SqliteSetting::appliesTo(c))
        return Least;
    const qint64 rows = db::scalar(c,
                                   u"SELECT (SELECT COUNT(*) FROM Invoice WHERE InvoiceDate >= ? AND InvoiceDate <= ?)"
                                   " + (SELECT COUNT(*) FROM Payments WHERE EntryDate >= ? AND EntryDate <= ?)"_s,
                                   {from, to, from, to})
                            .toLongLong();
    return db::cacheToHoldKiB(rows * BytesPerRow, Least);
}

// The statements read back through a small page cache: they pass once over
// tens of thousands of rows, written and read back, and a cache the size of
// the connection's own would fill with pages nobody reads again, each a piece
// of fresh memory, which on SQLite costs the fill and the read-back more than
// the pages do (the fill sets its own).
constexpr qint64 ReadCacheKiB = 8192;

// The fill's statements, in order, for one transaction: the position before
// the period (what was invoiced, and what was paid or credited), then the
// period's invoices, payments and adjustments, every customer's.
std::vector<BoundStatement> fillStatements(const QDate& from, const QDate& to)
{
    const QString session = workSession();
    return {
        {u"INSERT INTO tmpCustomerInvoices (Customer, Invoiced, SessionID) SELECT Customer, SUM(Total), ? FROM Invoice "
         "WHERE InvoiceDate < ? GROUP BY Customer"_s,
         {session, from}},
        {u"INSERT INTO tmpCustomerPayments (Customer, Payments, SessionID) SELECT Customer, SUM(Amount) + SUM(Adjustment), ? "
         "FROM Payments WHERE EntryDate < ? GROUP BY Customer"_s,
         {session, from}},
        u"INSERT INTO tmpCustomerStatement (%1, ID, OrderNumber, Date, Due, Term, Total, Memo, SessionID) SELECT %2"_s.arg(
            QLatin1String(RowColumns), QLatin1String(RowSources))
            + BoundStatement{u"Invoice.ID, Orders.OrderNumber, Invoice.InvoiceDate, Invoice.DueDate, Invoice.TermName, "
                             "Invoice.Total, Invoice.MemoField, ? FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"_s,
                             {session}}
            + rowJoins() + sales::where(SalesFilter::invoiceDates(from, to)),
        paymentRows(false, from, to),
        paymentRows(true, from, to),
    };
}

// This run's rows of `customer` (every customer's for AllCustomers), within
// a customer by date; on one date the invoices (larger totals) first;
// payments alike in all that by their memo (the invoice) and their term, so
// that a statement printed again lists them as before. The name is folded
// once a row: sorting by the case-blind column itself folds both names at
// every comparison on PostgreSQL, most of the read-back's time there. The
// order is the same, the folded names compared code by code on both
// engines. The dates are days (written from date columns) and read as days:
// PostgreSQL's driver reads a time of day through a time-zone look-up for
// every value.
BoundStatement rowsStatement(const db::Dialect& d, const QString& customer)
{
    return u"SELECT %1, ID, OrderNumber, %2 AS Date, %3 AS Due, Term, Total, Memo FROM tmpCustomerStatement"_s.arg(
               QLatin1String(RowColumns), d.dayOf(u"Date"_s), d.dayOf(u"Due"_s))
        + sales::where(db::allOf({{u"SessionID = ?"_s, {workSession()}}, SalesFilter::equals(u"Customer"_s, customer, AllCustomers)}))
        + u" ORDER BY %1 NULLS FIRST, tmpCustomerStatement.Date NULLS FIRST, Total DESC NULLS LAST, ID NULLS FIRST, "
          "Memo NULLS FIRST, Term NULLS FIRST"_s.arg(d.lowerForOrder(u"Customer"_s));
}

} // namespace

CustomerStatementQueries customerStatementQueries(db::Connection& c, const QDate& from, const QDate& to, const QString& customer)
{
    return {fillCacheKiB(c, from, to), ReadCacheKiB, fillStatements(from, to), rowsStatement(c.dialect(), customer)};
}

void fillCustomerStatements(db::Connection& c, const QDate& from, const QDate& to)
{
    const db::SqliteSetting filling(c, u"cache_size"_s, -fillCacheKiB(c, from, to));
    // The fill writes some 4,000 pages at scale 1 (more where it replaces
    // a run's rows), which its commit would copy from the log into the file
    // before the statements could be read back.
    const db::LogCopiedApart copied(c);
    clearWorkTables(c, {u"tmpCustomerInvoices"_s, u"tmpCustomerPayments"_s, u"tmpCustomerStatement"_s});
    db::Transaction tx(c);
    for (const BoundStatement& statement : fillStatements(from, to))
        db::exec(c, statement);
    tx.commit();
}

void PrintCustomerStatements(CustomerStatementOptions& o)
{
    ReportFrame(u"PrintCustomerStatements"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const db::SqliteSetting passing(shell::AppState.db(), u"cache_size"_s, -ReadCacheKiB);
        fillCustomerStatements(shell::AppState.db(), o.fromDate, o.toDate);
        const BoundStatement sql = rowsStatement(shell::AppState.db().dialect(), o.customer);
        // Some 72,000 statement rows of 18 columns at scale 1: sorted as a
        // whole they take twice the server's processor time of a merge of runs.
        auto r = f.open(sql.sql, sql.values, {}, ReportSort::InRuns);
        r->setText(u"txtPeriod"_s, format::shortDate(o.fromDate) + u" - "_s + format::shortDate(o.toDate));
        if (!o.showZeroBalances)
            r->setFormulaText(5, u"if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true"_s);
        f.output(std::move(r));
    });
}

} // namespace reports
