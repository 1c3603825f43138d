#pragma once

#include "platform/format/NumberFormat.h"
#include "platform/grid/PageSource.h"

#include <QColor>
#include <QList>
#include <QString>

namespace grid {

// Editable cells and summary lines are shaded light grey.
inline const QColor EditableShade(238, 238, 238);

// Summary lines above each group of consecutive rows with the same text in
// `groupCol`: the group's cell in groupCol, in each of `sumCols` the exact sum
// of the group's numbers (Money and Integer values; text cells add nothing)
// as a Money value shown under `format`, the first row's cells of
// `copyCols`, nothing else.
struct SubtotalRule {
    int groupCol = 0;
    QList<int> sumCols;
    QString format = QStringLiteral("0.00");
    QList<int> copyCols;
    QColor back = EditableShade;
    bool bold = true;
};

// The cells of the summary line of a group of `count` rows of `cols`
// columns; `cell(i, col)` gives the group's row `i` (from 0) cell in a
// column, by value or by reference: a lazy grid makes a summary line for
// every item of every screen it reads, and lends its cells without a copy.
template <typename CellAt>
Cells summaryCells(const SubtotalRule& rule, int cols, qsizetype count, const CellAt& cell)
{
    // Cells left empty are text cells, as on any row filled with text.
    Cells out(cols, Cell(QString()));
    if (count == 0 || rule.groupCol < 0 || rule.groupCol >= cols)
        return out;
    out[rule.groupCol] = cell(0, rule.groupCol);
    for (int c : rule.copyCols)
        if (c >= 0 && c < cols)
            out[c] = cell(0, c);
    for (int c : rule.sumCols) {
        if (c < 0 || c >= cols)
            continue;
        Money sum;
        for (qsizetype i = 0; i < count; ++i) {
            const auto& value = cell(i, c).value;
            sum += value.number().value_or(Money());
        }
        out[c] = Cell(sum, format::number(sum, rule.format));
    }
    return out;
}

// Rows as a lazy grid takes them with their summary lines (Grid::subtotal's),
// each above its group, folded over it when `collapsed`.
QList<SourceRow> outlined(const SubtotalRule& rule, QList<Cells> rows, bool collapsed);

} // namespace grid
