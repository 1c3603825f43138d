#include "platform/report/CsvWriter.h"

#include "platform/core/Clock.h"
#include "platform/format/Dates.h"
#include "platform/report/DataPass.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Program.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QSaveFile>
#include <algorithm>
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

bool isColumnHeading(const SectionDef& s)
{
    return s.kind == SectionKind::PageHeader || s.kind == SectionKind::GroupHeader;
}

// Where the detail prints the field itself, as {Name} or {Table.Name}.
const ObjectDef* columnOf(const Layout& layout, const QString& field)
{
    const QString plain = u'{' + field + u'}';
    const QString qualified = u'{' + layout.table + u'.' + field + u'}';
    for (const SectionDef& s : layout.sections) {
        if (s.kind != SectionKind::Detail)
            continue;
        for (const ObjectDef& o : s.objects) {
            const QString v = o.value.trimmed();
            if (o.type == ObjectType::Field && o.w > 0 &&
                (v.compare(plain, Qt::CaseInsensitive) == 0 ||
                 (!layout.table.isEmpty() && v.compare(qualified, Qt::CaseInsensitive) == 0)))
                return &o;
        }
    }
    return nullptr;
}

} // namespace

QStringList csvHeadings(const Layout& layout)
{
    QStringList headings;
    for (const FieldDef& f : layout.fields) {
        QString heading = f.name;
        if (const ObjectDef* column = columnOf(layout, f.name)) {
            // Share of the wider of the two that both cover: a title across
            // the page overlaps every column, but is no column's heading.
            bool found = false;
            double best = 0;
            double bestY = 0;
            for (const SectionDef& s : layout.sections) {
                if (!isColumnHeading(s))
                    continue;
                for (const ObjectDef& o : s.objects) {
                    // A title is set larger than the layout's text; a heading is not.
                    if (o.type != ObjectType::Text || o.text.trimmed().isEmpty() || o.w <= 0 ||
                        o.font.size > layout.font.size)
                        continue;
                    const double overlap = std::min(o.x + o.w, column->x + column->w) - std::max(o.x, column->x);
                    const double share = overlap / std::max(o.w, column->w);
                    if (share >= 0.5 && (!found || share > best || (share == best && o.y > bestY))) {
                        found = true;
                        best = share;
                        bestY = o.y;
                        heading = o.text.simplified();
                    }
                }
            }
        }
        headings << heading;
    }
    // Two columns under one name tell a spreadsheet's reader nothing: a
    // heading that another column also goes by keeps its field's name beside it.
    const QStringList printed = headings;
    const auto columnsNamed = [&](const QString& heading) {
        return std::count_if(printed.begin(), printed.end(),
                             [&](const QString& p) { return p.compare(heading, Qt::CaseInsensitive) == 0; });
    };
    for (int f = 0; f < int(headings.size()); ++f)
        if (printed[f] != layout.fields[f].name && columnsNamed(printed[f]) > 1)
            headings[f] = QStringLiteral("%1 (%2)").arg(printed[f], layout.fields[f].name);
    return headings;
}

QByteArray csvText(const Report& report, CsvHeading heading)
{
    const Layout& layout = report.layout();
    const Program program(layout, report.formulaTexts());
    std::vector<int> rows(report.data().size());
    std::iota(rows.begin(), rows.end(), 0);
    const DataPass pass(program, report.data(), std::move(rows), core::Clock::today());

    QString out;
    if (heading == CsvHeading::Columns) {
        QStringList cells;
        for (const QString& h : csvHeadings(layout))
            cells << csvField(h);
        out += cells.join(u',') + QStringLiteral("\r\n");
    }
    for (int row : pass.rows()) {
        const BoundTable::Row values = report.data().row(std::size_t(row));
        QStringList cells;
        for (int f = 0; f < int(layout.fields.size()); ++f)
            cells << csvField(csvValue(values[f], layout.fields[f]));
        out += cells.join(u',') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void writeCsv(const Report& report, const QString& path, CsvHeading heading)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csvText(report, heading)) < 0 || !file.commit())
        throw Error(QStringLiteral("The report could not be written to %1: %2").arg(path, file.errorString()));
}

} // namespace report
