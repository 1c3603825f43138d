#include "platform/report/CsvWriter.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/report/DataPass.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Program.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QSaveFile>
#include <numeric>

namespace report {

namespace {

QString csvField(const QString& s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    return u'"' + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString csvValue(const Value& v, const FieldDef& f)
{
    if (v.isNull())
        return {};
    if (!f.format.isEmpty())
        return formatValue(v, f.format);
    // Every date column one way, by its type: the short date, also of a
    // date-time column, whose columns hold the day something was entered
    // or is due and which the pages show as that day.
    if (v.type() == Value::Type::Date || v.type() == Value::Type::DateTime)
        return format::shortDate(v.toDate());
    return v.toString();
}

} // namespace

QByteArray csvText(const Report& report)
{
    const Layout& layout = report.layout();
    const Program program(layout, report.formulaTexts());
    std::vector<int> rows(report.data().size());
    std::iota(rows.begin(), rows.end(), 0);
    const DataPass pass(program, report.data(), std::move(rows), core::Clock::today());

    QString out;
    for (int row : pass.rows()) {
        const Value* values = report.data().row(std::size_t(row));
        QStringList cells;
        for (int f = 0; f < int(layout.fields.size()); ++f)
            cells << csvField(csvValue(values[f], layout.fields[f]));
        out += cells.join(u',') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void writeCsv(const Report& report, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csvText(report)) < 0 || !file.commit())
        throw Error(QStringLiteral("The report could not be written to %1: %2").arg(path, file.errorString()));
}

} // namespace report
