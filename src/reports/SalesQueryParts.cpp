#include "reports/SalesQueryParts.h"

#include "platform/format/Dates.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace reports::sales {

db::BoundStatement where(const db::BoundStatement& conditions)
{
    return conditions.isEmpty() ? db::BoundStatement{} : u" WHERE "_s + conditions;
}

QString shippedAmount(const QString& unit)
{
    // Worked in whole numbers, so that SQLite's binary fractions and
    // PostgreSQL's decimals give the same cents: the yards and the unit in
    // ten-thousandths, their product n in hundred-millionths (within the
    // figures' limits it stays far inside 64 bits). As format::lineAmount
    // does, 0.001 is added (taken off an amount below zero, worked on its
    // magnitude) and the result goes to cents with halves to even: m + 0.006
    // cut to cents is m + 0.001 rounded half up, one less on a tie that
    // ends odd.
    const QString n = u"(CAST(ROUND(ShipmentItems.Qty * 10000) AS BIGINT) * CAST(ROUND(%1 * 10000) AS BIGINT))"_s.arg(unit);
    const auto cents = [](const QString& m) {
        return u"((%1 + 600000) / 1000000 - CASE WHEN (%1 + 600000) % 2000000 = 1000000 THEN 1 ELSE 0 END)"_s.arg(m);
    };
    return u"(CASE WHEN %1 < -500000 THEN -%2 ELSE %3 END * 0.01)"_s.arg(n, cents(u"-"_s + n), cents(n));
}

QString invoicedLineFigures()
{
    return u"ShipmentItems.Qty AS QtyShipped, OrderItems.CostEach, %1 AS CostExt, OrderItems.PriceEach, %2 AS PriceExt, "
           "Invoice.ID, Invoice.InvoiceDate, Invoice.Discount, Invoice.OrderID AS \"Order\", Invoice.Shipment"_s.arg(
               shippedAmount(u"OrderItems.CostEach"_s), shippedAmount(u"OrderItems.PriceEach"_s));
}

QString shippedLineColumns()
{
    return u"OrderItems.ItemNumber, OrderItems.ItemName, Item.Description, ShipmentItems.Qty, OrderItems.PriceEach, "
           "OrderItems.CostEach, %1 AS PriceExt, %2 AS CostExt"_s.arg(shippedAmount(u"OrderItems.PriceEach"_s),
                                                                       shippedAmount(u"OrderItems.CostEach"_s));
}

db::BoundStatement periodSum(const QDate& from, const QDate& to, const QString& what, const char* name)
{
    return {u"SUM(CASE WHEN Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ? THEN %1 ELSE 0 END) AS %2"_s.arg(
                what, QLatin1String(name)),
            {from, to}};
}

void setPeriod(report::Report& report, const QDate& from, const QDate& to)
{
    report.setText(u"txtFromDate"_s, format::shortDate(from));
    report.setText(u"txtToDate"_s, format::shortDate(to));
}

} // namespace reports::sales
