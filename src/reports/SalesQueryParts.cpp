#include "reports/SalesQueryParts.h"

#include "platform/format/Dates.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace reports::sales {

db::BoundStatement where(const db::BoundStatement& conditions)
{
    return conditions.isEmpty() ? db::BoundStatement{} : u" WHERE "_s + conditions;
}

db::BoundStatement periodSum(const QDate& from, const QDate& to, const char* what, const char* name)
{
    return {u"SUM(CASE WHEN Invoice.InvoiceDate >= ? AND Invoice.InvoiceDate <= ? THEN %1 ELSE 0 END) AS %2"_s.arg(
                QLatin1String(what), QLatin1String(name)),
            {from, to}};
}

void setPeriod(report::Report& report, const QDate& from, const QDate& to)
{
    report.setText(u"txtFromDate"_s, format::shortDate(from));
    report.setText(u"txtToDate"_s, format::shortDate(to));
}

} // namespace reports::sales
