#include "platform/grid/Outline.h"

namespace grid {

QList<SourceRow> outlined(const SubtotalRule& rule, QList<Cells> rows, bool collapsed)
{
    QList<SourceRow> out;
    out.reserve(rows.size() * 2);
    const QList<Cells>& read = rows;
    const Cell empty{QString()};
    const auto cellAt = [&](qsizetype r, int c) -> const Cell& {
        const Cells& cells = read[r];
        return c >= 0 && c < cells.size() ? cells[c] : empty;
    };
    qsizetype i = 0;
    while (i < read.size()) {
        const QString& key = cellAt(i, rule.groupCol).text;
        qsizetype end = i;
        while (end < read.size() && cellAt(end, rule.groupCol).text == key)
            ++end;
        const int cols = int(read[i].size());
        SourceRow summary{summaryCells(rule, cols, end - i, [&](qsizetype k, int c) -> const Cell& { return cellAt(i + k, c); }),
                          rule.back};
        summary.summary = true;
        summary.collapsed = collapsed;
        summary.bold = rule.bold;
        out.append(std::move(summary));
        // The rows are the caller's no longer: moved, so that the lines a
        // page gives are the only copies and change without copying.
        for (qsizetype k = i; k < end; ++k)
            out.append(SourceRow{std::move(rows[k]), {}});
        i = end;
    }
    return out;
}

} // namespace grid
