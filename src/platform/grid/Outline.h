#pragma once

#include "platform/grid/PageSource.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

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
// columns; `cell` gives the group's row `i` (from 0) cell in a column.
Cells summaryCells(const SubtotalRule& rule, int cols, qsizetype count,
                   const std::function<Cell(qsizetype i, int col)>& cell);

// Rows as a lazy grid takes them with their summary lines (Grid::subtotal's),
// each above its group, folded over it when `collapsed`.
QList<SourceRow> outlined(const SubtotalRule& rule, QList<Cells> rows, bool collapsed);

} // namespace grid
