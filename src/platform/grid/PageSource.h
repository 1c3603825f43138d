#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/grid/Cell.h"

#include <QColor>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace grid {

// A row a lazy grid takes from its source: its cells and its background,
// and in an outline whether it is a summary line (Grid::subtotal's) and
// whether its group is folded away under it.
struct SourceRow {
    Cells cells;
    QColor back;
    bool summary = false;
    bool collapsed = false;
    bool bold = false;
};

// A list's count as another connection runs it (db::CountApart): the
// database and the statement.
struct CountQuery {
    db::ConnectionSettings settings;
    db::BoundStatement statement;
};

// The rows of a long list as a lazy grid reads them, a screen at a time: on
// from the top as the view nears the end of what it holds, the last screen
// at once (Ctrl+End) and back up from there. A source keeps its place: what
// it read first and last.
class PageSource {
public:
    virtual ~PageSource() = default;

    // Starts again at the top, in the order of column `col` (-1: the list's
    // own order). False when the column has no order of its own: the source
    // then keeps its order and its place, and the grid reads every row and
    // sorts them itself.
    virtual bool orderBy(int col, Qt::SortOrder order) = 0;
    // Starts again at the top in the same order.
    virtual void restart() = 0;
    // The rows after the last one read (the first ones after a start), at
    // most `limit` (0: every one); fewer than asked: the list ends there.
    virtual QList<SourceRow> next(int limit) = 0;
    // The last `limit` rows, in the list's order; the ones before them are
    // read by previous().
    virtual QList<SourceRow> last(int limit) = 0;
    // The rows before the first one read, at most `limit`, in the list's
    // order; fewer than asked: the list starts there.
    virtual QList<SourceRow> previous(int limit) = 0;
    // How many rows the list holds.
    virtual int count() = 0;
    // Where the source stands (what it read first and last), to go back to
    // when reading on was given up.
    virtual QVariant place() const = 0;
    virtual void setPlace(const QVariant& place) = 0;
    // The same count as another connection can run it, away from the
    // window's thread; none where only count() can.
    virtual std::optional<CountQuery> countQuery() const { return std::nullopt; }
};

// A list held in memory (or made row by row): `count` rows, row `index`
// (from 0) made only when the grid reads it. Its order is its own.
struct RowSource {
    int count = 0;
    std::function<SourceRow(int index)> row;
};
std::shared_ptr<PageSource> listPages(RowSource source);

} // namespace grid
