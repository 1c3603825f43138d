#include "reports/SalesQueryParts.h"

#include "platform/format/Dates.h"
#include "platform/report/Report.h"

using namespace Qt::StringLiterals;

namespace reports::sales {

db::BoundStatement where(const db::BoundStatement& conditions)
{
    return conditions.isEmpty() ? db::BoundStatement{} : u" WHERE "_s + conditions;
}

void setPeriod(report::Report& report, const QDate& from, const QDate& to)
{
    report.setText(u"txtFromDate"_s, format::shortDate(from));
    report.setText(u"txtToDate"_s, format::shortDate(to));
}

} // namespace reports::sales
