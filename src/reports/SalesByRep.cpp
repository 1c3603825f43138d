// The invoices by the order's sales rep, on accrual or cash basis.
#include "reports/ReportFrame.h"
#include "reports/SalesAnalyses.h"
#include "reports/SalesQueryParts.h"

using namespace Qt::StringLiterals;

namespace reports {

using db::BoundStatement;
using namespace sales;

void ShowSalesByRepReport(SalesByRepOptions& o)
{
    ReportFrame(u"ShowSalesByRepReport"_s).run([&](ReportFrame& f) {
        f.clampStart(o.fromDate);
        const SalesFilter filter(f.procedure().name);
        BoundStatement sql = u"SELECT \"user\".Name, Invoice.Customer, Invoice.ID, Invoice.InvoiceDate, "_s
            + QLatin1String(InvoiceAmounts) + SalesFilter::paidInPeriod(o.fromDate, o.toDate)
            + u", Orders.BillToState, Orders.OrderNumber FROM Invoice LEFT JOIN Orders ON Invoice.OrderID = Orders.ID"
              " LEFT JOIN \"user\" ON Orders.SalesRep = \"user\".ID"_s
            + filter.customerJoin(u"Invoice.Customer"_s, o.customerTypes);
        // On accrual basis an invoice belongs to the period by its date; on
        // cash basis by what was paid on it in the period, whatever its date.
        sql += where(db::allOf({SalesFilter::equals(u"Orders.BillToState"_s, o.state, AllStates), filter.orderType(o.orderType),
                                filter.customerTypes(o.customerTypes),
                                SalesFilter::orderRep(o.repId),
                                o.cashBasis ? SalesFilter::paidSomethingInPeriod(o.fromDate, o.toDate)
                                            : SalesFilter::invoiceDates(o.fromDate, o.toDate),
                                filter.itemName(o.search)}));
        sql += u" ORDER BY \"user\".Name NULLS FIRST, Invoice.Customer, Invoice.InvoiceDate, Invoice.ID"_s;

        auto r = f.open(sql.sql, sql.values, f.procedure().layouts.at(o.summary ? 1 : 0));
        setPeriod(*r, o.fromDate, o.toDate);
        if (o.hideCost)
            r->suppressTag(u"cost"_s);
        f.output(std::move(r));
    });
}

} // namespace reports
