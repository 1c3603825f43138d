#pragma once

#include "platform/grid/GridModel.h"
#include "platform/grid/Outline.h"

#include <QColor>
#include <QPageLayout>
#include <QWidget>
#include <functional>
#include <optional>

class QTableView;
class QTimer;

namespace db {
class CountApart;
}

namespace grid {

// How a click selects.
enum class Selection {
    Cells,   // a range of cells, as dragged
    Row,     // one whole row
    ListBox, // whole rows, several: click, Ctrl-click, Shift-click
};

// A grid printout. Margins are in twips on every side.
struct GridPrint {
    QString documentName;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginTwips = 720;
};

// The grid of the screens (`vsfg…`). Rows and columns are counted as the
// screens count them: with one fixed row (the default) row 0 is the header
// and the data rows are 1..rows()-1; "no rows at all" (rows() == 0) and
// "header only" (rows() == 1) are different states. A grid without a fixed
// row counts its rows from 0.
//
// Every cell holds the text it shows and may hold a value beside it (see
// Cell.h): screens fill number, date and ID cells with values, and code reads
// them back with value(), never from the text. A column's format only
// changes how its numbers are shown. A column given a kind (setColKind)
// reads text typed into its cells once into a value of that kind. Typed
// rows: a screen's lines are records shown one per row, filled and read back
// through grid::RecordColumns (RecordColumns.h).
//
// Lazy mode (setPageSource): a long list's data rows are read from a source
// a screen at a time as the view shows them: on down as it scrolls, the last
// screen at once on Ctrl+End (and back up from there as the view reaches its
// top; Ctrl+Home reads the first screen again), the first screen in another
// order when a heading sorts a source that orders by that column. rows(),
// text() and the selection cover the rows held. How many rows the list holds
// is counted apart, just after the first screen shows (listCount): on a
// connection and a thread of its own where the source can (a new list or
// the grid's end cancels it), so that the window answers while the
// database counts. Column
// fitting and row heights asked for cover each row once the view shows it,
// so that reading every row costs no measuring, and the printout fits them
// all. What needs every row reads them all first: a sort the source cannot
// order by, Select All (Ctrl+A), Ctrl+Shift+End, the printout, the
// clipboard text of the whole grid, and rows added by code after it. An
// outline's source (OutlinePages) brings whole groups under their summary
// lines, and the rows it brings fold as their summary lines say.
//
// The events are signals (afterEdit, afterRowColChange, clicked,
// doubleClicked) or hooks that can cancel (setBeforeEdit, setBeforeMouseDown);
// forms connect them to their public handlers. Enter on a data row of a
// read-only grid whose doubleClicked is connected sends doubleClicked, as
// opening a row by the keyboard.
//
// Keys that leave: Ctrl+Tab and Ctrl+Shift+Tab take the focus to the next
// and the previous control of the window from anywhere in the grid (a cell
// being typed into keeps what was typed), as in Qt's own item views, ahead
// of the workspace, which takes them elsewhere for its next window. Tab and
// Shift+Tab walk the cells of an editable grid and go on out of it from its
// last and first cell; a read-only grid is left by Tab at once.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Shape
    int rows() const { return m_model->rows(); }
    void setRows(int n);
    int cols() const { return m_model->cols(); }
    void setCols(int n);
    int fixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int n);
    // No rows at all, not even a header; columns and their settings stay, and
    // the screen still shows the columns' last captions.
    void clear() { setRows(0); }

    // Cells
    QString text(int row, int col) const { return m_model->text(row, col); }
    // Text as typed (see setColKind); in a text column the cell holds the text.
    void setText(int row, int col, const QString& text) { m_model->setText(row, col, text); }
    // The cell's value: what it was given, or its text for a text cell.
    Value value(int row, int col) const { return m_model->value(row, col); }
    // A value shown as its plain text ("12.5", "3/15/2026").
    void setValue(int row, int col, const Value& value) { m_model->setCell(row, col, Cell(value)); }
    // A value with text of its own (a total shown "120" under format "0").
    void setCell(int row, int col, const Cell& cell) { m_model->setCell(row, col, cell); }
    // The cell as shown on screen (its format applied).
    QString shownText(int row, int col) const { return m_model->shownText(row, col); }
    QStringList rowCells(int row) const;
    // Appends a row from tab-separated text (fields beyond the columns are
    // dropped, missing ones are empty); its row index.
    int addRow(const QString& tabText);
    int addRow(const QStringList& cells);
    // Appends a row of cells with their values; its row index.
    int addCells(const Cells& cells);
    // Appends many rows with one repaint.
    void addRows(const QList<QStringList>& rows);
    void addRows(const QList<Cells>& rows);
    // Writes a data row afresh (its cells and colour) where it stands: the
    // selection, the current cell and the view's place stay.
    void replaceRow(int row, const SourceRow& source);
    void insertRow(int at, const QStringList& cells = {});
    void removeRow(int row);
    // Moves a data row to position `to` (the row's index afterwards).
    void moveRow(int from, int to);

    // Lazy mode: the data rows after the rows held now (the header) come
    // from `source`; the first screen is read at once. Setting the number of
    // rows (clear()) ends it.
    void setPageSource(std::shared_ptr<PageSource> source);
    // The same with the first screen read already (source->next(FirstScreenRows)),
    // as a screen that keeps its list when nothing is found reads it.
    void setPageSource(std::shared_ptr<PageSource> source, QList<SourceRow> firstScreen);
    // The same for a list held in memory.
    void setRowSource(RowSource source);
    // Rows of the source not held (0 outside lazy mode); counts the list
    // when it was not counted yet.
    int pendingRows();
    // How many rows the source holds: -1 until counted (outside lazy mode,
    // the data rows).
    int listCount() const;
    // Reads every row of the source not held.
    void takeAllRows();
    // The same for what the user asked of the whole list (Select All,
    // Ctrl+Shift+End, the printout, the whole grid's text): a long list is
    // read a step at a time under a progress dialog whose Cancel gives it
    // up. False when cancelled: the grid holds what it held, as it was.
    bool takeEveryRow();
    // How takeEveryRow() goes: `stepRows` at a time, the progress shown once
    // it has run `progressDelayMs`. Returns the setting it replaces.
    struct ReadingAll {
        int stepRows = 2000;
        int progressDelayMs = 1500;
    };
    static ReadingAll setReadingAll(ReadingAll reading);

    // Columns
    void setColHidden(int col, bool hidden);
    bool isColHidden(int col) const;
    void setColFormat(int col, const QString& pattern);
    QString colFormat(int col) const;
    // What text typed into the column's data cells (by the user, or through
    // setText) becomes: for Money, Integer, Date and DateTime it is read once
    // by the format layer (Value::read), and the cell keeps the value and its
    // plain text ("$1,234.50" -> 1234.5 shown "1234.5"); text that is no such
    // value stays as typed with a Null value, for afterEdit to judge. Text
    // (the default) keeps the text.
    void setColKind(int col, Value::Kind kind);
    Value::Kind colKind(int col) const;
    // The field the column's data cells take a figure of: a number typed by
    // the user that the field does not take (beyond its limit, beyond what
    // money holds, a negative where none is valid) is refused with the
    // field's refusal ("Rolls must be a whole number from …") titled
    // "Invalid Entry"; the cell keeps what it held and afterEdit is not
    // emitted. Text that is no number is left to afterEdit.
    void setColField(int col, const format::NumberField& field);
    // Alignment of a column's cells, and of its header when `header` is true;
    // columns without one show numbers on the right, text on the left.
    void setColAlignment(int col, Qt::Alignment align, bool header = true);
    void setColsAlignment(int fromCol, int toCol, Qt::Alignment align, bool header = true);
    // A tick box column: ticked when the text is true ("True", "1", "-1"); a
    // tick by the user writes "True" or "False".
    void setColCheckBox(int col, bool on);
    bool isChecked(int row, int col) const;
    void setChecked(int row, int col, bool on);
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    void setUserResizeCols(bool on);
    // Fits every column to its contents and header, and keeps them so: a
    // row added or written afresh, and the grid shown, resized or restyled,
    // widen a column its header or cells no longer fit.
    void autoSizeCols();
    // Text wrapping, and every row's height fitted to its contents.
    void setWordWrap(bool on);
    void autoSizeRows();

    // Rows
    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const;
    void setRowBackColor(int row, const QColor& color);
    void setRowForeColor(int row, const QColor& color);
    void setRowBold(int row, bool bold);
    // Background of one cell or a range (rows and columns inclusive).
    void setCellBackColor(int row, int col, const QColor& color);
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& color);
    QColor cellBackColor(int row, int col) const;

    // Selection and position. row()/col() is the current cell (where a
    // selection started); selectionEndRow() where it ends. -1 when none.
    void setSelection(Selection mode);
    int row() const { return m_row; }
    int col() const { return m_col; }
    int selectionEndRow() const { return m_rowSel; }
    void setCurrentCell(int row, int col);
    bool isRowSelected(int row) const;
    QList<int> selectedRows() const;
    void setRowSelected(int row, bool selected);
    void selectAll();
    void clearSelection();
    // The first data row from `fromRow` whose text in `col` begins with
    // `prefix` (letter case ignored); -1 when none.
    int findRow(const QString& prefix, int col, int fromRow = -1) const;
    // Scrolls so that `row` is the first one shown under the header, as far as the grid can scroll.
    void setTopRow(int row);
    int topRow() const;
    // Scrolls as little as brings `row` into sight (a row just added or
    // written, or selected): the grid, and the page the grid lies on where
    // the window scrolls its page.
    void showRow(int row);
    // A quick search: scrolls to the first data row whose text in `col`
    // begins with `text` (letter case ignored), to the first data row when
    // `text` is empty; stays put when no row matches.
    void scrollToPrefix(const QString& text, int col);
    // The cell under the mouse pointer (-1 outside the cells).
    int mouseRow() const;
    int mouseCol() const;

    // Editing: an editable grid lets the user type into a cell (and tick tick
    // boxes); the before-edit hook may cancel, then afterEdit is emitted.
    void setEditable(bool on);
    bool isEditable() const { return m_model->editable; }
    void setBeforeEdit(std::function<void(int row, int col, bool& cancel)> hook) { m_beforeEdit = std::move(hook); }
    // Called on every mouse press before the grid acts on it; cancel stops the grid's own handling.
    void setBeforeMouseDown(std::function<void(Qt::MouseButton button, int row, int col, bool& cancel)> hook)
    {
        m_beforeMouseDown = std::move(hook);
    }
    // From a before-mouse-down hook: lets the user drag `row` to another
    // place; on release the grid moves it there and reports the position.
    void startRowDrag(int row, std::function<void(int dropRow)> dropped);

    // Sorting: a header click sorts by its column, a further click reverses;
    // whole rows move with their colours. Numbers compare by value, dates by
    // date, other text without regard to case; empty cells come first.
    // The header marks the column only while the rows stand in its order:
    // rows put in by code (a new list, rows added, inserted or moved, a
    // row's sorted cell written afresh) take the mark away.
    void setSortOnHeaderClick(bool on);
    void sort(int col, Qt::SortOrder order);
    // The column the rows stand sorted by, -1 when none.
    int sortCol() const { return m_sortCol; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Outline
    void subtotal(const SubtotalRule& rule);
    // Removes every summary line (and shows the rows they had folded away).
    void removeSubtotals();
    bool isSummaryRow(int row) const;
    // The column whose summary lines carry the fold buttons.
    void setOutlineCol(int col);
    void setGroupCollapsed(int summaryRow, bool collapsed);
    bool isGroupCollapsed(int summaryRow) const;
    // Folds or opens every group.
    void setAllCollapsed(bool collapsed);

    // Text of a range: cells separated by a tab, rows by "\r\n" (hidden
    // columns included, cells as they are held, not as shown).
    QString clipText(int row1, int col1, int row2, int col2) const;
    // The whole grid, header first (a lazy grid's every row); none when the
    // user cancelled reading them.
    std::optional<QString> clipText();
    // The selected range (in list-box mode, the selected rows).
    QString selectionClipText() const;

    // Prints the shown rows and columns through the print service after the
    // print dialog; false when the dialog or reading every row was
    // cancelled, or printing failed.
    bool print(const GridPrint& options);

    // Repainting stops while false; setting it true again repaints once.
    void setRedraw(bool on);

    QTableView* view() const { return m_view; }
    // The grid never gets less height than shows its header and `rows`
    // rows (with room for a horizontal scroll bar): a window too small for
    // that scrolls its page instead (ui::Form::setPage).
    void setMinimumRowsShown(int rows);
    GridModel* model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void afterEdit(int row, int col);
    void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void clicked();
    void doubleClicked();
    void afterSort(int col, Qt::SortOrder order);
    // The source's rows were counted (listCount).
    void listCounted(int count);

private:
    friend class GridView;
    // A read-only list whose double-click opens its row, on a data row:
    // Enter opens it too.
    bool opensRowOnEnter() const;
    void applyRowVisibility();
    // The same for grid rows first..last only (rows read from a source).
    void applyRowVisibility(int first, int last);
    // Shows or hides rows first..last, hidden ones and those a folded summary
    // line above them holds (`folded`: whether the line before first folds).
    void showRows(int first, int last, bool folded);
    void updateHeaderVisible();
    void currentChanged(int viewRow, int col);
    bool mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void headerClicked(int col);
    // Lazy mode: fits what autoSizeCols/autoSizeRows asked for to the rows
    // shown that are not fitted yet.
    void fitShownRows();
    // What autoSizeCols does once the rows are in: every row held measured,
    // or in lazy mode the rows shown (fitShown from the headers).
    void fitColumns();
    // Lazy mode: the rows shown (every one, or those not fitted yet) fitted
    // as autoSizeCols and autoSizeRows asked, their columns starting from
    // their headers or from their widths now, and marked fitted.
    void fitShown(bool fromHeaders);
    // Every column widened to its heading, and a column asked to fit
    // (autoSizeCols) to the cells of view rows first..last, where it does
    // not fit them now.
    void keepFitted(int firstViewRow, int lastViewRow);
    // Lazy mode: the count asked for once the first screen shows.
    void countLater();
    // Counts apart where the source can, else at once.
    void startCount();
    void countNow();
    void counted(int count);
    // Ends a count under way apart.
    void stopCount();
    // Lazy mode: the view reached the top of what it holds.
    void readAbove();
    void sorted(int col, Qt::SortOrder order);
    // The rows no longer stand in a sort's order: the header's mark goes.
    void forgetSort();

    GridModel* m_model;
    QTableView* m_view;
    Selection m_selection = Selection::Cells;
    int m_row = -1;
    int m_col = -1;
    int m_rowSel = -1;
    std::vector<bool> m_userHidden; // by grid row
    std::function<void(int, int, bool&)> m_beforeEdit;
    std::function<void(Qt::MouseButton, int, int, bool&)> m_beforeMouseDown;
    int m_dragRow = -1;
    std::function<void(int)> m_dropped;
    bool m_sortOnHeader = false;
    int m_sortCol = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_redrawOff = 0;
    bool m_autoSizeColsPending = false;
    bool m_keepFitted = false;
    bool m_autoSizeRowsPending = false;
    // Lazy mode: every row shown is fitted as the whole list was.
    bool m_fitShownCols = false;
    bool m_fitShownRows = false;
    int m_listCount = -1;
    // Counts the source's rows once the first screen is shown.
    QTimer* m_countTimer = nullptr;
    std::unique_ptr<db::CountApart> m_counting;
};

// A list a search has just filled starts at its first data row: the row is
// current (and selected) as a click makes it, so that Enter, the window's
// keys and the buttons that act on the row's record take it, and the lists
// that follow the row show its lines. A list without data rows, or with a
// row current already (a search that found nothing keeps the list it
// showed), stays as it is.
void firstRowCurrent(Grid& list);

// While it lives, a list read again comes back to where the clerk was in
// it: the same current row and column and the same first row shown, as far
// as the list now reaches (it may hold fewer rows).
class KeptPlace {
public:
    explicit KeptPlace(Grid& list);
    ~KeptPlace();
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    Grid& m_list;
    int m_row;
    int m_col;
    int m_top;
};

} // namespace grid
