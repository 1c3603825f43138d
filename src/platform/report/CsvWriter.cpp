#include "platform/report/CsvWriter.h"

#include "platform/core/Clock.h"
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
    return f.format.isEmpty() ? v.toString() : formatValue(v, f.format);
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
