// The payments entered in a period and the open invoices, also by sales rep.
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/format/Dates.h"
#include "reports/ReceivablesReports.h"
#include "reports/ReportFrame.h"
#include "reports/SalesQueryParts.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using db::BoundStatement;
using shell::AppState;

namespace reports {

void ShowCustomerPaymentsReport(CustomerPaymentsOptions& o)
{
    ReportFrame(u"ShowCustomerPaymentsReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const BoundStatement sql =
            u"SELECT ID, ReceivePaymentID, Invoice, Amount, EntryDate, Adjustment, Method, CheckNum, Customer, EnteredBy "
            "FROM Payments"_s
            + sales::where(SalesFilter::dateRange(u"Payments.EntryDate"_s, o.fromDate, o.toDate)) + u" ORDER BY EntryDate, ID"_s;
        auto r = f.open(sql.sql, sql.values);
        r->setText(u"txtPeriod"_s, format::shortDate(o.fromDate) + u" - "_s + format::shortDate(o.toDate));
        f.output(std::move(r));
    });
}

namespace {

// The invoices from the user's access date to the as-of date (of the
// customer type unless every type), with what was paid and adjusted on
// each up to that day and their age in whole days then; `byRep` adds the
// order's sales rep (a user of type "Sales Rep"), for one rep unless 0.
void openInvoices(const char* procedure, const QDate& asOf, const QString& customerType, bool byRep, int repId)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        const QString asOfText = format::shortDate(asOf);
        BoundStatement sql{u"SELECT Invoice.Customer, Customer.BillTo, Customer.BillPhone, Invoice.ID, Orders.OrderNumber, "
                           "Invoice.InvoiceDate, Invoice.DueDate, Invoice.TermName, Invoice.Total, Invoice.MemoField, "
                           "COALESCE((SELECT SUM(Amount) + SUM(Adjustment) FROM Payments WHERE Payments.Invoice = Invoice.ID "
                           "AND Payments.EntryDate <= ?), 0) AS Paid, ? AS AsOfDate, "_s,
                           {asOf, asOfText}};
        if (byRep)
            sql += u"SalesReps.ID AS SalesRepID, SalesReps.Name AS SalesRepName, "_s;
        sql += BoundStatement{AppState.db().dialect().daysBetween(u"Invoice.InvoiceDate"_s, u"?"_s) + u" AS DaysAging"_s, {asOf}};
        sql += u" FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID LEFT JOIN Customer ON Invoice.Customer = Customer.Name"_s;
        if (byRep)
            sql += u" LEFT JOIN (SELECT ID, Name FROM \"user\" WHERE Type = 'Sales Rep') SalesReps ON Orders.SalesRep = SalesReps.ID"_s;
        sql += sales::where(db::allOf({SalesFilter::equals(u"Customer.CustomerType"_s, customerType, AllTypes),
                                       SalesFilter::dateRange(u"Invoice.InvoiceDate"_s, AppState.CurrentUserAccessDate, asOf),
                                       SalesFilter::orderRep(byRep ? repId : 0)}));
        // Invoices without a rep come first.
        sql += u" ORDER BY "_s + (byRep ? u"SalesReps.Name NULLS FIRST, "_s : QString())
            + u"Invoice.Customer, Invoice.InvoiceDate, Invoice.ID"_s;

        auto r = f.open(sql.sql, sql.values);
        r->setText(u"txtAsOfDate"_s, asOfText);
        f.output(std::move(r));
    });
}

} // namespace

void ShowOpenInvoicesReport(const OpenInvoicesOptions& o)
{
    openInvoices("ShowOpenInvoicesReport", o.asOfDate, o.customerType, false, 0);
}

void ShowOpenInvoicesByRepReport(const OpenInvoicesByRepOptions& o)
{
    openInvoices("ShowOpenInvoicesByRepReport", o.asOfDate, o.customerType, true, o.repId);
}

} // namespace reports
