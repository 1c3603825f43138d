#pragma once

#include "platform/format/Limits.h"
#include "platform/grid/Cell.h"
#include "platform/grid/PageSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace grid {

// The cells of a grid and how they look. Rows are counted as the screens
// count them: with one fixed row, row 0 is the header (shown in the view's
// header) and the data rows start at 1; without one, rows start at 0. The
// view sees only the data rows.
//
// Every cell has its text; a cell given a value (see Cell) keeps it beside
// the text. A row filled with text only holds no values at all, so text
// grids cost what they did.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QStringList cells;
        // One per column once any cell of the row holds a value; empty
        // otherwise. A Text entry stands for the cell's text.
        std::vector<Value> values;
        QColor back;
        QColor fore;
        bool bold = false;
        bool summary = false;   // a subtotal line standing above its group
        bool collapsed = false; // a summary line whose group is folded away
        bool hidden = false;    // hidden by the screen
        bool fitted = false;    // lazy mode: its width and height fitted once shown
        QHash<int, QColor> cellBack;

        // The cell's value: a text cell's is its text.
        Value value(int c) const;
        // The value held beside the text, or nullptr for a text cell.
        const Value* typedValue(int c) const;
        // Writes a cell's text and value.
        void set(int c, const Cell& cell);
    };
    struct Column {
        QString format;
        // What text put into the column's data cells becomes (see setText).
        Value::Kind kind = Value::Kind::Text;
        Qt::Alignment align;        // empty: numbers right, text left
        Qt::Alignment headerAlign;  // empty: left
        bool checkBox = false;
        bool hidden = false;
        // The field the column's cells take a figure of: an edit typing a
        // number the field does not take is refused (see setData).
        std::optional<format::NumberField> field;
    };

    explicit GridModel(QObject* parent = nullptr);

    // Shape (grid rows, header included)
    int rows() const { return int(m_rows.size()); }
    void setRows(int n);
    int cols() const { return m_cols; }
    void setCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);

    QString text(int r, int c) const;
    // Text as typed: in a data cell of a column of another kind than Text it
    // is read once as that kind (Value::read), and the cell keeps the value
    // and its plain text; text that is no such value stays as typed, with no
    // value. Elsewhere the cell holds the text.
    void setText(int r, int c, const QString& text);
    Value value(int r, int c) const;
    void setCell(int r, int c, const Cell& cell);
    int appendRow(QStringList cells);
    int appendRow(const Cells& cells);
    void insertGridRow(int at, QStringList cells);
    void removeGridRow(int r);
    void moveGridRow(int from, int to);
    void appendRows(const QList<QStringList>& rows);
    void appendRows(const QList<Cells>& rows);

    Row& row(int r) { return m_rows[size_t(r)]; }
    const Row& row(int r) const { return m_rows[size_t(r)]; }
    Column& column(int c) { return m_columns[size_t(c)]; }
    const Column& column(int c) const { return m_columns[size_t(c)]; }
    // Repaints a range after its looks changed.
    void touch(int r1, int c1, int r2, int c2);
    void touchHeader();

    // Reorders the data rows (grid rows from fixedRows()) by a permutation of their grid indexes.
    void reorder(const std::vector<int>& gridRowsInNewOrder);
    // Rewrites all rows at once (one reset of the views).
    void rebuild(const std::function<void(std::vector<Row>& rows)>& change);
    static Row makeRow(QStringList cells);
    static Row makeRow(const Cells& cells);

    // Lazy filling: the source's rows come after the rows held now, read a
    // page at a time. Setting the number of rows ends it (rows not read are gone).
    void setSource(std::shared_ptr<PageSource> source);
    PageSource* source() const { return m_source.get(); }
    // Rows of the source before and after those held.
    bool moreAbove() const { return m_source && !m_atStart; }
    bool moreBelow() const { return m_source && !m_atEnd; }
    // Reads up to `limit` more rows (0: every one) after those held; the number read.
    int takeNext(int limit);
    // Holds `rows`, read from the source by next(limit), after those held.
    int appendRead(QList<SourceRow> rows, int limit);
    // Reads up to `limit` rows before those held; the number read.
    int takePrevious(int limit);
    // Holds the last `limit` rows of the source in place of those held.
    void takeLast(int limit);
    // Holds the source's first `limit` rows in place of those held, after
    // the source started again (PageSource::restart or orderBy).
    void takeFirst(int limit);
    // Every row of the source held, from its first, read `step` rows at a
    // time (0: at once). After each step but the last, `goOn(read)` may give
    // it up: the rows held and the source's place stay as they were, and the
    // answer is false.
    bool takeAll(int step = 0, const std::function<bool(int read)>& goOn = {});
    // Source rows held.
    int held() const { return rows() - m_sourceTop; }
    // The rows the view asks for at a time.
    static constexpr int PageRows = 100;
    // The rows a new list reads first: what the tallest list shows on a
    // large screen, and no more. In the morning, the database out of the
    // system's cache, each row of a list read is a read of the disk or
    // several (its rows lie all over the file); the rest of the page comes
    // as the view scrolls, or at once when the view is taller.
    static constexpr int FirstScreenRows = 50;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // While a batch runs the views are told nothing; its end resets them once.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return m_batch > 0; }

    // Grid row <-> view row.
    int toView(int gridRow) const { return gridRow - m_fixedRows; }
    int toGrid(int viewRow) const { return viewRow + m_fixedRows; }

    // What an edit by the user may do: asked before (return false to refuse)
    // and told after a cell's text or tick was changed by the user.
    std::function<bool(int r, int c)> canEdit;
    std::function<void(int r, int c)> edited;
    // Told when an edit typed a number the column's field does not take; the
    // cell keeps what it held and `edited` is not told.
    std::function<void(const format::NumberField& field)> refused;
    bool editable = false;
    // The column whose summary lines carry the fold buttons (-1: none).
    int outlineCol = -1;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The cell as shown: its text under the column's format.
    QString shownText(int r, int c) const;

Q_SIGNALS:
    // Grid rows first..last were taken from the source.
    void taken(int first, int last);

private:
    void fit(QStringList& cells) const;
    void fit(Row& row) const;
    int appendMade(Row row);
    std::vector<Row> made(QList<SourceRow> rows) const;
    // Puts rows read from the source at grid row `at`; how many.
    int insertRead(int at, std::vector<Row> read);
    // Drops the source rows held (one reset of the views).
    void dropSourceRows();

    std::vector<Row> m_rows;
    // The header row's texts while the grid holds no rows at all: its
    // columns keep their captions on screen.
    QStringList m_emptyHeader;
    std::vector<Column> m_columns;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_batch = 0;
    // Data rows from the source start at grid row m_sourceTop.
    std::shared_ptr<PageSource> m_source;
    // takeAll() is between its steps: the view reads nothing meanwhile.
    bool m_takingAll = false;
    int m_sourceTop = 0;
    bool m_atStart = true;
    bool m_atEnd = true;
};

} // namespace grid
