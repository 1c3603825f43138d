// The invoice analyses by customer: summary, detail, by state, by location.
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using db::BoundStatement;
using namespace sales;

// The summary and the detail report: the invoices of the period, whole
// invoices kept by the search, the detail with the lines of the invoice's
// own shipment.
void salesByCustomer(const char* procedure, SalesByCustomerOptions& o, bool detail)
{
    ReportFrame(QString::fromLatin1(procedure)).run([&](ReportFrame& f) {
        // Raise the start date before anything reads it: the paid sum, the invoice date condition
        // and the printed period all take o.fromDate, and a later clamp would let them disagree.
        f.clampStart(o.fromDate);
        // The forms of the clauses hang on the procedure's name, so a name without a row in
        // salesFilterForms() ends here with std::logic_error, before a statement is built.
        const SalesFilter filter(f.procedure().name);
        // The paid sum stands in the SELECT list, so its two dates bind ahead of the WHERE
        // clause's values; parts have to be joined in the order their placeholders appear in the
        // text. The next column follows InvoiceAmounts directly, so that text must end with its
        // own comma.
        BoundStatement sql = u"SELECT Invoice.Customer, Invoice.ID, Invoice.InvoiceDate, "_s + QLatin1String(InvoiceAmounts)
            + SalesFilter::paidInPeriod(o.fromDate, o.toDate) + u", "_s
            + (detail ? shippedLineColumns() + u", "_s : QString()) + u"Orders.OrderNumber FROM Invoice"_s;
        // Turns one row per invoice into one per shipped line. Item joins on OrderItems.Item, so
        // the text that brings in OrderItems has to come first.
        if (detail)
            sql += QLatin1String(OrderLinesShipped) + u" LEFT JOIN Item ON OrderItems.Item = Item.ID"_s;
        // Both helpers give empty text when nothing is chosen. Pass them the same location and
        // types as the conditions below, or WHERE would name a Shipment or Customer table that was
        // not joined.
        sql += filter.locationJoin(o.location)
            + filter.customerJoin(u"Invoice.Customer"_s, o.customerTypes) + u" LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"_s;
        // An empty statement stands for no condition, as for the summary's missing line condition.
        // An empty search is not empty here: it still asks for a named line on the invoice's
        // shipment, so an invoice without one drops out.
        sql += where(db::allOf({filter.customerTypes(o.customerTypes), detail ? condition(InvoiceShipmentLine) : BoundStatement{},
                                SalesFilter::customer(o.customer), SalesFilter::invoiceDates(o.fromDate, o.toDate),
                                filter.location(o.location), filter.itemName(o.search), filter.orderType(o.orderType)}));
        // The invoice's ID parts two invoices of one customer with the same date, so in the detail
        // their lines do not mix.
        sql += u" ORDER BY Invoice.Customer, Invoice.InvoiceDate, Invoice.ID"_s + (detail ? u", OrderItems.ItemNumber"_s : QString());

        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        r->setText(u"txtLocation"_s, o.location);
        f.output(std::move(r));
    });
}

} // namespace

void ShowSalesByCustomerReport(SalesByCustomerOptions& options)
{
    salesByCustomer("ShowSalesByCustomerReport", options, false);
}

void ShowSalesByCustomerDetailReport(SalesByCustomerDetailOptions& options)
{
    salesByCustomer("ShowSalesByCustomerDetailReport", options, true);
}

void ShowSalesByCustomerStateReport(SalesByCustomerStateOptions& o)
{
    ReportFrame(u"ShowSalesByCustomerStateReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // Customer is joined whatever types are chosen, because its State is selected and sorted
        // on. Adding customerJoin() as the other reports do would join the table a second time.
        BoundStatement sql = u"SELECT Invoice.Customer, Customer.State, Invoice.ID, Invoice.InvoiceDate, "_s
            + QLatin1String(InvoiceAmounts) + SalesFilter::paidInPeriod(o.fromDate, o.toDate) + u" FROM Invoice"_s
            + filter.locationJoin(o.location) + u" LEFT JOIN Customer ON Invoice.Customer = Customer.Name"_s;
        sql += where(db::allOf({filter.customerTypes(o.customerTypes), SalesFilter::customer(o.customer),
                                SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.location(o.location),
                                filter.itemName(o.search)}));
        // A name without a customer row has no state: those come first.
        sql += u" ORDER BY Customer.State NULLS FIRST, Invoice.Customer, Invoice.InvoiceDate, Invoice.ID"_s;

        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        r->setText(u"txtLocation"_s, o.location);
        f.output(std::move(r));
    });
}

void ShowSalesByCustomerLocationReport(SalesByCustomerLocationOptions& o)
{
    ReportFrame(u"ShowSalesByCustomerLocationReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        // Shipment is joined without a condition on the caller's choice, since its Location is a
        // column of the report.
        BoundStatement sql = u"SELECT Invoice.Customer, Invoice.ID, Invoice.InvoiceDate, "_s + QLatin1String(InvoiceAmounts)
            + u"Shipment.Location, "_s + SalesFilter::paidInPeriod(o.fromDate, o.toDate) + u" FROM Invoice"_s
            + SalesFilter::shipmentJoin() + filter.customerJoin(u"Invoice.Customer"_s, o.customerTypes);
        sql += where(db::allOf({filter.customerTypes(o.customerTypes), SalesFilter::customer(o.customer),
                                SalesFilter::invoiceDates(o.fromDate, o.toDate), filter.itemName(o.search),
                                filter.orderType(o.orderType)}));
        // NULLS FIRST is spelled out because PostgreSQL sorts nulls last in an ascending order by
        // default.
        sql += u" ORDER BY Invoice.Customer, Shipment.Location NULLS FIRST, Invoice.InvoiceDate, Invoice.ID"_s;

        auto r = f.open(sql.sql, sql.values);
        setPeriod(*r, o.fromDate, o.toDate);
        // The summary shows one line per location (Section5) instead of
        // the location's heading, invoices and totals.
        if (o.summaryOnly) {
            for (const QString& s : {u"Section1"_s, u"Section2"_s, u"Section4"_s})
                r->suppressSection(s);
        } else {
            r->suppressSection(u"Section5"_s);
        }
        f.output(std::move(r));
    });
}

} // namespace reports
