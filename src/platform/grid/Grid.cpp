#include "platform/grid/Grid.h"

#include "platform/db/CountApart.h"
#include "platform/format/Conversions.h"
#include "platform/format/Dates.h"
#include "platform/format/NumberFormat.h"
#include "platform/grid/GridPrinter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Ctrl+Tab (forward) and Ctrl+Shift+Tab (back): the keys that leave a
// control which takes Tab for itself, as Qt's own item views and text
// boxes have them; nothing for any other key.
std::optional<bool> leavingKey(const QKeyEvent* key)
{
    if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    if (key->key() == Qt::Key_Backtab)
        return false;
    if (key->key() == Qt::Key_Tab)
        return !(key->modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

// The cells' delegate, which remembers the sizes it measured: a cell is
// measured by laying its text out, and the same texts come again and again
// (a list found again, its dates, states and amounts, row after row), so
// each distinct text is laid out once for the sizes asked of the grid.
class MeasuringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Everything the style's measure reads: the width only where the
        // text wraps within it, the decoration's size only with one.
        Measure key{opt.text,
                    opt.font,
                    style,
                    int(opt.features),
                    int(opt.state),
                    int(opt.decorationPosition),
                    opt.features & QStyleOptionViewItem::HasDecoration ? opt.decorationSize : QSize(),
                    opt.features & QStyleOptionViewItem::WrapText ? opt.rect.size() : QSize()};
        if (const auto it = m_sizes.constFind(key); it != m_sizes.cend())
            return *it;
        const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        // Bounded: a long list read row by row keeps no more than a few screens' worth.
        if (m_sizes.size() >= MaxSizes)
            m_sizes.clear();
        m_sizes.insert(std::move(key), size);
        return size;
    }

private:
    struct Measure {
        QString text;
        QFont font;
        const QStyle* style;
        int features, state, position;
        QSize decoration, room;

        bool operator==(const Measure& o) const
        {
            return text == o.text && font == o.font && style == o.style && features == o.features && state == o.state
                && position == o.position && decoration == o.decoration && room == o.room;
        }
        friend size_t qHash(const Measure& m, size_t seed = 0)
        {
            return qHashMulti(seed, m.text, m.font, m.features, m.state, m.room.width());
        }
    };
    static constexpr qsizetype MaxSizes = 20000;
    mutable QHash<Measure, QSize> m_sizes;
};

} // namespace

// The table view inside a grid: it asks the grid before editing and before
// acting on a mouse press, and remembers the modifiers and the pointer of the
// last input so the grid can tell a selection's start from its end.
class GridView : public QTableView {
public:
    explicit GridView(Grid* grid) : QTableView(grid), m_grid(grid) {}

    Qt::KeyboardModifiers lastModifiers = Qt::NoModifier;
    QPoint mousePos{-1, -1};

    // The editor of the cell being typed into; none when none is.
    QWidget* cellEditor() const { return state() == EditingState ? indexWidget(currentIndex()) : nullptr; }

    // Leaves the grid for the next control of the window (or the one
    // before), as Tab leaves a box; a cell being typed into (its editor
    // `editor`) keeps what was typed.
    void leave(bool forward, QWidget* editor = nullptr)
    {
        if (editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        if (state() == EditingState)
            return;
        QWidget::focusNextPrevChild(forward);
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (!index.isValid() || !m_grid->isEditable())
            return QTableView::edit(index, trigger, event);
        const bool tickColumn = m_grid->m_model->column(index.column()).checkBox;
        const bool opensEditor = state() != QAbstractItemView::EditingState
            && (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger));
        if (!tickColumn && opensEditor && (m_grid->m_model->flags(index) & Qt::ItemIsEditable)) {
            bool cancel = false;
            if (m_grid->m_beforeEdit)
                m_grid->m_beforeEdit(m_grid->m_model->toGrid(index.row()), index.column(), cancel);
            if (cancel)
                return false;
        }
        return QTableView::edit(index, trigger, event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        lastModifiers = event->modifiers();
        mousePos = event->position().toPoint();
        if (m_grid->mousePressed(event))
            return;
        QTableView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        mousePos = event->position().toPoint();
        if (m_grid->m_dragRow >= 0)
            return;
        QTableView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        mousePos = event->position().toPoint();
        if (m_grid->m_dragRow >= 0) {
            m_grid->mouseReleased(event);
            return;
        }
        QTableView::mouseReleaseEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        lastModifiers = event->modifiers();
        mousePos = event->position().toPoint();
        QTableView::mouseDoubleClickEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        lastModifiers = event->modifiers();
        // Enter on a row of a list that opens its rows opens it, by the
        // double-click's own way, instead of pressing the window's default
        // button (a navigator's Find would read the list again).
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && state() != EditingState &&
            m_grid->opensRowOnEnter()) {
            event->accept();
            Q_EMIT m_grid->doubleClicked();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    // Tab walks the cells and goes on to the next control from the last
    // one, Shift+Tab to the control before from the first, instead of
    // coming round to the other end of the grid: the buttons below a grid
    // are reached by Tab too.
    bool focusNextPrevChild(bool next) override
    {
        if (tabKeyNavigation() && walksOut(next)) {
            leave(next);
            return true;
        }
        return QTableView::focusNextPrevChild(next);
    }

    // Tab in a cell being typed into goes on to the next cell, and out of
    // the grid from the last one.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && walksOut(next)) {
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            leave(next);
            return;
        }
        QTableView::closeEditor(editor, hint);
    }

    // A view grown taller shows rows no scroll brought in: fitted as shown.
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        m_grid->fitShownRows();
    }

    // A lazy grid takes its remaining rows before everything is selected or
    // the cursor goes to the last row (Ctrl+End, also extending the selection).
    void selectAll() override
    {
        if (m_grid->takeEveryRow())
            QTableView::selectAll();
    }

    // Ctrl+End in a lazy grid reads the last screen (with Shift, which
    // selects up to the last row, every row); Ctrl+Home from there the first
    // screen again; moving up from the top row held reads the rows above.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        GridModel* model = m_grid->m_model;
        const bool ctrl = modifiers & Qt::ControlModifier;
        const int col = std::max(0, currentIndex().column());
        if (action == MoveEnd && ctrl) {
            if (modifiers & Qt::ShiftModifier) {
                if (!m_grid->takeEveryRow())
                    return currentIndex();
            } else if (model->moreBelow()) {
                model->takeLast(GridModel::PageRows);
                return model->index(model->rowCount() - 1, col);
            }
        }
        if (action == MoveHome && ctrl && model->moreAbove()) {
            model->source()->restart();
            model->takeFirst(GridModel::PageRows);
            return model->index(0, col);
        }
        if ((action == MoveUp || action == MovePageUp) && currentIndex().row() == 0)
            m_grid->readAbove();
        return QTableView::moveCursor(action, modifiers);
    }

private:
    // Whether the cell Tab (Shift+Tab) would go to lies back at the other
    // end of the grid, or nowhere: the current cell is the last (first).
    bool walksOut(bool next)
    {
        const QModelIndex now = currentIndex();
        if (!now.isValid())
            return false;
        const QModelIndex to = QTableView::moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!to.isValid() || to == now)
            return true;
        const auto place = [this](const QModelIndex& i) {
            return std::pair(verticalHeader()->visualIndex(i.row()), horizontalHeader()->visualIndex(i.column()));
        };
        return next ? place(to) < place(now) : place(to) > place(now);
    }

    Grid* m_grid;
};

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab in a grid, or in the cell being typed into,
// leave it. The workspace (QMdiArea) takes Ctrl+Tab anywhere in a window for
// going to the next window, before the grid sees the key: the program looks
// at the keys first, ahead of it. Installed afresh whenever a grid takes the
// focus, so that it comes before every filter installed since.
class LeavingKeys final : public QObject {
public:
    static void putFirst()
    {
        static LeavingKeys* keys = new LeavingKeys(QCoreApplication::instance());
        QCoreApplication::instance()->removeEventFilter(keys);
        QCoreApplication::instance()->installEventFilter(keys);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        const std::optional<bool> forward = leavingKey(static_cast<QKeyEvent*>(event));
        if (!forward)
            return false;
        // The grid's view, or the editor of one of its cells within it.
        for (auto* w = static_cast<QWidget*>(receiver); w && !w->isWindow(); w = w->parentWidget()) {
            if (auto* view = dynamic_cast<GridView*>(w)) {
                view->leave(*forward, view->cellEditor());
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

Grid::Grid(QWidget* parent) : QWidget(parent), m_model(new GridModel(this))
{
    auto* view = new GridView(this);
    m_view = view;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new MeasuringDelegate(m_view));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setWordWrap(false);
    m_view->setTabKeyNavigation(false);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelection(Selection::Cells);
    setUserResizeCols(true);
    updateHeaderVisible();
    // However its window is squeezed, a grid shows a few rows beside the
    // horizontal scroll bar its columns may bring; a form that needs more
    // room than that scrolls its page.
    setMinimumRowsShown(3);
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(0);
    connect(m_countTimer, &QTimer::timeout, this, [this] {
        if (m_listCount < 0)
            startCount();
    });

    m_model->canEdit = [this](int r, int c) {
        bool cancel = false;
        if (m_beforeEdit)
            m_beforeEdit(r, c, cancel);
        return !cancel;
    };
    m_model->edited = [this](int r, int c) { Q_EMIT afterEdit(r, c); };
    m_model->refused = [](const format::NumberField& field) {
        ui::Messages::ok(format::refusalText(field), format::RangeError::title());
    };

    // A reset (a fill, a sort, a batch) forgets hidden rows, hidden columns
    // and widths in the view; they are kept in the model and put back.
    auto widths = std::make_shared<QList<int>>();
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int c = 0; c < m_view->horizontalHeader()->count(); ++c)
            widths->append(m_view->columnWidth(c));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this, widths] {
        for (int c = 0; c < cols(); ++c) {
            if (c < widths->size() && widths->at(c) > 0)
                m_view->setColumnWidth(c, widths->at(c));
            m_view->setColumnHidden(c, m_model->column(c).hidden);
        }
        applyRowVisibility();
        updateHeaderVisible();
        m_row = m_col = m_rowSel = -1;
        const bool sizeRows = std::exchange(m_autoSizeRowsPending, false);
        // A lazy grid fits the heights of the rows shown with its columns,
        // in one measuring of their cells (fitShown).
        if (sizeRows && !m_fitShownRows)
            m_view->resizeRowsToContents();
        if (std::exchange(m_autoSizeColsPending, false))
            fitColumns();
        fitShownRows();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        updateHeaderVisible();
        // A long list's rows are measured as they show (fitShownRows).
        if (!m_fitShownCols)
            keepFitted(first, last);
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { keepFitted(from.row(), to.row()); });
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_model, &GridModel::taken, this, [this](int first, int last) {
        applyRowVisibility(first, last);
        fitShownRows();
        // Every row held: they are the count, whatever a count under way says.
        if (m_listCount < 0 && !m_model->moreAbove() && !m_model->moreBelow())
            counted(m_model->held());
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == m_view->verticalScrollBar()->minimum() && m_model->moreAbove())
            readAbove();
        fitShownRows();
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitShownRows(); });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] {
        updateHeaderVisible();
        keepFitted(0, -1);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) { currentChanged(now.isValid() ? now.row() : -1, now.column()); });
    connect(m_view, &QAbstractItemView::clicked, this, [this] { Q_EMIT clicked(); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT doubleClicked(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
}

bool Grid::opensRowOnEnter() const
{
    return !isEditable() && m_view->currentIndex().isValid() && m_row >= fixedRows() && m_row < rows() &&
           isSignalConnected(QMetaMethod::fromSignal(&Grid::doubleClicked));
}

Grid::~Grid()
{
    stopCount();
    // The view and the model outlive this object by a moment (QWidget deletes
    // its children after our destructor); signals they send meanwhile, such
    // as the scroll bar's range shrinking, must not reach a half-destroyed Grid.
    m_view->removeEventFilter(this);
    m_view->viewport()->removeEventFilter(this);
    m_view->verticalScrollBar()->disconnect(this);
    m_view->horizontalHeader()->disconnect(this);
    m_view->selectionModel()->disconnect(this);
    m_view->disconnect(this);
    m_model->disconnect(this);
}

void Grid::setMinimumRowsShown(int rows)
{
    const int row = m_view->verticalHeader()->defaultSectionSize();
    const int header = std::max(m_view->horizontalHeader()->sizeHint().height(), row);
    const int scrollBar = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    m_view->setMinimumHeight(header + rows * row + scrollBar + 2 * m_view->frameWidth());
}

void Grid::setRows(int n)
{
    stopCount();
    forgetSort();
    m_fitShownCols = m_fitShownRows = false;
    m_model->setRows(n);
    updateHeaderVisible();
}

void Grid::setPageSource(std::shared_ptr<PageSource> source)
{
    PageSource* s = source.get();
    setPageSource(std::move(source), s ? s->next(GridModel::FirstScreenRows) : QList<SourceRow>());
}

void Grid::setPageSource(std::shared_ptr<PageSource> source, QList<SourceRow> firstScreen)
{
    stopCount();
    forgetSort();
    m_model->setSource(std::move(source));
    m_fitShownCols = m_fitShownRows = false;
    m_listCount = -1;
    if (m_model->source())
        m_model->appendRead(std::move(firstScreen), GridModel::FirstScreenRows);
    updateHeaderVisible();
    countLater();
}

void Grid::setRowSource(RowSource source) { setPageSource(listPages(std::move(source))); }

void Grid::countLater()
{
    if (!m_model->source() || m_listCount >= 0)
        return;
    // A list that fits on its first screen is counted already.
    if (!m_model->moreBelow()) {
        counted(m_model->held());
        return;
    }
    // A timer, unlike a queued call, fires once the events already posted
    // are handled: the first screen is painted before the count starts.
    m_countTimer->start();
}

void Grid::startCount()
{
    PageSource* source = m_model->source();
    if (!source)
        return;
    if (const std::optional<CountQuery> apart = source->countQuery();
        apart && db::CountApart::reachable(apart->settings)) {
        m_counting = std::make_unique<db::CountApart>(apart->settings, apart->statement, this,
                                                      [this](int n) { counted(n); });
        return;
    }
    countNow();
}

void Grid::countNow()
{
    stopCount();
    if (!m_model->source())
        return;
    counted(m_model->source()->count());
}

void Grid::counted(int count)
{
    m_counting.reset();
    m_listCount = count;
    Q_EMIT listCounted(m_listCount);
}

void Grid::stopCount()
{
    m_countTimer->stop();
    m_counting.reset();
}

int Grid::listCount() const
{
    return m_model->source() ? m_listCount : std::max(0, rows() - fixedRows());
}

int Grid::pendingRows()
{
    if (!m_model->source())
        return 0;
    if (m_listCount < 0)
        countNow();
    return std::max(0, m_listCount - m_model->held());
}

void Grid::takeAllRows() { m_model->takeAll(); }

namespace {
Grid::ReadingAll g_readingAll;
}

Grid::ReadingAll Grid::setReadingAll(ReadingAll reading) { return std::exchange(g_readingAll, reading); }

bool Grid::takeEveryRow()
{
    if (!m_model->moreAbove() && !m_model->moreBelow())
        return true;
    ui::WaitCursor wait(QStringLiteral("Reading every row of the list"), g_readingAll.progressDelayMs,
                        ui::WaitCursor::Stop::Cancellable);
    return m_model->takeAll(std::max(1, g_readingAll.stepRows), [&](int read) {
        // The count apart may arrive while the rows are read.
        if (m_listCount > 0)
            wait.progress(read, m_listCount);
        else
            wait.step(QStringLiteral("%1 rows read").arg(read));
        return !wait.cancelled();
    });
}

void Grid::readAbove()
{
    if (!m_model->moreAbove())
        return;
    const int top = m_view->rowAt(0);
    const int read = m_model->takePrevious(GridModel::PageRows);
    // The rows shown stay where they were on screen.
    if (read > 0 && top >= 0)
        m_view->scrollTo(m_model->index(top + read, 0), QAbstractItemView::PositionAtTop);
}

void Grid::fitShownRows()
{
    if ((!m_fitShownCols && !m_fitShownRows) || m_model->inBatch())
        return;
    fitShown(false);
}

void Grid::fitColumns()
{
    if (!m_fitShownCols) {
        m_view->ensurePolished();
        m_view->horizontalHeader()->ensurePolished();
        m_view->resizeColumnsToContents();
        return;
    }
    // A list read a screen at a time fits its columns to the rows shown,
    // as the view's own fit does to every row, and widens them as more rows
    // show (fitShownRows): the rows held below the screen are measured when
    // they show, not all at once before the first screen is painted.
    fitShown(true);
}

void Grid::fitShown(bool fromHeaders)
{
    m_view->ensurePolished();
    const QHeaderView* header = m_view->horizontalHeader();
    const int line = m_view->showGrid() ? 1 : 0;
    QList<int> widths(cols(), 0);
    for (int c = 0; c < cols() && m_fitShownCols; ++c)
        if (!m_model->column(c).hidden)
            widths[c] = fromHeaders ? header->sectionSizeHint(c) : m_view->columnWidth(c);
    // A cell is measured once, on one line, for its column and its row. Its
    // height on one line is the height the view's own fit of the row finds
    // when the cell fits its column (its column is widened to it here);
    // a row with a cell that may wrap otherwise (columns not fitted, a fold
    // button beside the text) is fitted by the view.
    QList<int> wrapped;
    int least = -1;
    const int first = m_view->rowAt(0);
    const int bottom = m_view->viewport()->height();
    for (int v = std::max(first, 0); first >= 0 && v < m_model->rowCount() && m_view->rowViewportPosition(v) < bottom;
         ++v) {
        GridModel::Row& row = m_model->row(m_model->toGrid(v));
        if (m_view->isRowHidden(v) || (row.fitted && !fromHeaders))
            continue;
        int height = 0;
        bool fits = true;
        for (int c = 0; c < cols(); ++c) {
            if (m_model->column(c).hidden)
                continue;
            const QSize wanted = m_view->sizeHintForIndex(m_model->index(v, c));
            height = std::max(height, wanted.height());
            if (m_fitShownCols)
                widths[c] = std::max(widths[c], wanted.width() + line);
            else if (wanted.width() + line > m_view->columnWidth(c))
                fits = false;
            if (row.summary && c == m_model->outlineCol)
                fits = false;
        }
        row.fitted = true;
        if (!m_fitShownRows)
            continue;
        if (!fits) {
            wrapped << v;
            continue;
        }
        if (least < 0)
            least = m_view->verticalHeader()->sectionSizeHint(v);
        m_view->setRowHeight(v, std::max(height + line, least));
    }
    if (m_fitShownCols)
        for (int c = 0; c < cols(); ++c)
            if (!m_model->column(c).hidden && (fromHeaders || widths[c] > m_view->columnWidth(c)))
                m_view->setColumnWidth(c,
                                       std::clamp(widths[c], header->minimumSectionSize(), header->maximumSectionSize()));
    for (int v : wrapped)
        m_view->resizeRowToContents(v);
}

void Grid::keepFitted(int firstViewRow, int lastViewRow)
{
    if (m_model->inBatch() || cols() == 0)
        return;
    // Every grid shows its headings whole; one asked to fit, its cells too.
    if (!m_keepFitted)
        lastViewRow = -1;
    m_view->ensurePolished();
    const QHeaderView* header = m_view->horizontalHeader();
    const int line = m_view->showGrid() ? 1 : 0;
    lastViewRow = std::min(lastViewRow, m_model->rowCount() - 1);
    // Many rows at once (a column written afresh) are measured as the
    // view's own fit measures them.
    const bool many = lastViewRow - firstViewRow >= 200;
    for (int c = 0; c < cols(); ++c) {
        if (m_model->column(c).hidden)
            continue;
        int wanted = header->isHidden() ? 0 : header->sectionSizeHint(c);
        if (many)
            wanted = std::max(wanted, static_cast<const QAbstractItemView*>(m_view)->sizeHintForColumn(c));
        else
            for (int v = std::max(firstViewRow, 0); v <= lastViewRow; ++v)
                if (!m_view->isRowHidden(v))
                    wanted = std::max(wanted, m_view->sizeHintForIndex(m_model->index(v, c)).width() + line);
        if (wanted > m_view->columnWidth(c))
            m_view->setColumnWidth(c, std::min(wanted, header->maximumSectionSize()));
    }
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, resized or restyled (a window opened again at the size it was
    // left, its fonts and style applied as it shows), a grid that fits its
    // columns measures again what it shows.
    const QEvent::Type t = event->type();
    if (watched == m_view && t == QEvent::FocusIn)
        LeavingKeys::putFirst();
    if ((watched == m_view && (t == QEvent::Show || t == QEvent::FontChange || t == QEvent::StyleChange))
        || (watched == m_view->viewport() && t == QEvent::Resize)) {
        if (m_fitShownCols)
            fitShownRows();
        keepFitted(0, m_fitShownCols ? -1 : m_model->rowCount() - 1);
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::setCols(int n)
{
    m_model->setCols(n);
    updateHeaderVisible();
}

void Grid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    updateHeaderVisible();
}

void Grid::updateHeaderVisible()
{
    // A grid with columns shows its header also while it has no rows.
    m_view->horizontalHeader()->setVisible(fixedRows() > 0 && cols() > 0);
}

QStringList Grid::rowCells(int row) const
{
    return row >= 0 && row < rows() ? m_model->row(row).cells : QStringList();
}

int Grid::addRow(const QString& tabText)
{
    return addRow(tabText.split(u'\t'));
}

int Grid::addRow(const QStringList& cells)
{
    takeAllRows();
    forgetSort();
    const int r = m_model->appendRow(cells);
    updateHeaderVisible();
    return r;
}

int Grid::addCells(const Cells& cells)
{
    takeAllRows();
    forgetSort();
    const int r = m_model->appendRow(cells);
    updateHeaderVisible();
    return r;
}

void Grid::replaceRow(int row, const SourceRow& source)
{
    if (row < fixedRows() || row >= rows())
        return;
    // A row whose sorted cell changes may stand out of the column's order.
    if (m_sortCol >= 0 && m_sortCol < source.cells.size() && source.cells.at(m_sortCol).text != text(row, m_sortCol))
        forgetSort();
    for (int c = 0; c < cols() && c < source.cells.size(); ++c)
        m_model->setCell(row, c, source.cells.at(c));
    setRowBackColor(row, source.back);
}

void Grid::addRows(const QList<QStringList>& list)
{
    takeAllRows();
    forgetSort();
    m_model->appendRows(list);
}

void Grid::addRows(const QList<Cells>& list)
{
    takeAllRows();
    forgetSort();
    m_model->appendRows(list);
}

void Grid::insertRow(int at, const QStringList& cells)
{
    takeAllRows();
    forgetSort();
    m_model->insertGridRow(at, cells);
}

void Grid::removeRow(int row)
{
    m_model->removeGridRow(row);
    updateHeaderVisible();
    // The view moves its current cell off a removed row before the rows
    // below it move up, so the row it named then is one too far: read the
    // current cell again, or the next Delete would take the wrong row.
    const QModelIndex now = m_view->selectionModel()->currentIndex();
    if (now.isValid()) {
        m_row = m_rowSel = m_model->toGrid(now.row());
        m_col = now.column();
    } else {
        m_row = m_col = m_rowSel = -1;
    }
}

void Grid::moveRow(int from, int to)
{
    forgetSort();
    m_model->moveGridRow(from, to);
}

void Grid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).hidden = hidden;
    if (!m_model->inBatch())
        m_view->setColumnHidden(col, hidden);
}

bool Grid::isColHidden(int col) const
{
    return col >= 0 && col < cols() && m_model->column(col).hidden;
}

void Grid::setColFormat(int col, const QString& pattern)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).format = pattern;
    m_model->touch(fixedRows(), col, rows() - 1, col);
}

QString Grid::colFormat(int col) const
{
    return col >= 0 && col < cols() ? m_model->column(col).format : QString();
}

void Grid::setColKind(int col, Value::Kind kind)
{
    if (col >= 0 && col < cols())
        m_model->column(col).kind = kind;
}

void Grid::setColField(int col, const format::NumberField& field)
{
    if (col >= 0 && col < cols())
        m_model->column(col).field = field;
}

Value::Kind Grid::colKind(int col) const
{
    return col >= 0 && col < cols() ? m_model->column(col).kind : Value::Kind::Text;
}

void Grid::setColAlignment(int col, Qt::Alignment align, bool header)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).align = align;
    if (header)
        m_model->column(col).headerAlign = align;
    m_model->touch(fixedRows(), col, rows() - 1, col);
    m_model->touchHeader();
}

void Grid::setColsAlignment(int fromCol, int toCol, Qt::Alignment align, bool header)
{
    for (int c = fromCol; c <= toCol; ++c)
        setColAlignment(c, align, header);
}

void Grid::setColCheckBox(int col, bool on)
{
    if (col < 0 || col >= cols())
        return;
    m_model->column(col).checkBox = on;
    m_model->touch(fixedRows(), col, rows() - 1, col);
}

bool Grid::isChecked(int row, int col) const
{
    return format::isTrue(text(row, col));
}

void Grid::setChecked(int row, int col, bool on)
{
    setText(row, col, on ? QStringLiteral("True") : QStringLiteral("False"));
}

void Grid::setColWidthTwips(int col, int twips)
{
    m_view->setColumnWidth(col, ui::Workspace::toPixels(twips));
}

int Grid::colWidthTwips(int col) const
{
    return ui::Workspace::toTwips(m_view->columnWidth(col));
}

void Grid::setUserResizeCols(bool on)
{
    m_view->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Grid::autoSizeCols()
{
    m_keepFitted = true;
    m_fitShownCols = m_model->moreAbove() || m_model->moreBelow();
    // Asked while repainting is off: done once the rows are shown.
    if (m_model->inBatch()) {
        m_autoSizeColsPending = true;
        return;
    }
    fitColumns();
}

void Grid::setWordWrap(bool on)
{
    m_view->setWordWrap(on);
    m_view->verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Grid::autoSizeRows()
{
    m_fitShownRows = m_model->moreAbove() || m_model->moreBelow();
    if (m_model->inBatch()) {
        m_autoSizeRowsPending = true;
        return;
    }
    m_view->resizeRowsToContents();
}

void Grid::setRowHidden(int row, bool hidden)
{
    if (row < fixedRows() || row >= rows())
        return;
    m_model->row(row).hidden = hidden;
    applyRowVisibility();
}

bool Grid::isRowHidden(int row) const
{
    return row >= fixedRows() && row < rows() && m_model->row(row).hidden;
}

void Grid::setRowBackColor(int row, const QColor& color)
{
    if (row < 0 || row >= rows())
        return;
    GridModel::Row& r = m_model->row(row);
    r.back = color;
    r.cellBack.clear(); // a later row colour paints over the cells
    m_model->touch(row, 0, row, cols() - 1);
}

void Grid::setRowForeColor(int row, const QColor& color)
{
    if (row < 0 || row >= rows())
        return;
    m_model->row(row).fore = color;
    m_model->touch(row, 0, row, cols() - 1);
}

void Grid::setRowBold(int row, bool bold)
{
    if (row < 0 || row >= rows())
        return;
    m_model->row(row).bold = bold;
    m_model->touch(row, 0, row, cols() - 1);
}

void Grid::setCellBackColor(int row, int col, const QColor& color)
{
    setCellBackColor(row, col, row, col, color);
}

void Grid::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& color)
{
    row1 = std::max(row1, 0);
    row2 = std::min(row2, rows() - 1);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            m_model->row(r).cellBack.insert(c, color);
    m_model->touch(row1, col1, row2, col2);
}

QColor Grid::cellBackColor(int row, int col) const
{
    if (row < 0 || row >= rows())
        return {};
    const GridModel::Row& r = m_model->row(row);
    return r.cellBack.value(col, r.back);
}

void Grid::setSelection(Selection mode)
{
    m_selection = mode;
    switch (mode) {
    case Selection::Cells:
        m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
        m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case Selection::Row:
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case Selection::ListBox:
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
}

void Grid::currentChanged(int viewRow, int col)
{
    auto* view = static_cast<GridView*>(m_view);
    const int gridRow = viewRow >= 0 ? m_model->toGrid(viewRow) : -1;
    const bool extending = m_selection != Selection::Row && (view->lastModifiers & Qt::ShiftModifier);
    if (gridRow < 0) {
        m_row = m_col = m_rowSel = -1;
        return;
    }
    m_rowSel = gridRow;
    if (extending && m_row >= 0)
        return;
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = gridRow;
    m_col = col;
    if (oldRow != m_row || oldCol != m_col)
        Q_EMIT afterRowColChange(oldRow, oldCol, m_row, m_col);
}

void Grid::setCurrentCell(int row, int col)
{
    auto* view = static_cast<GridView*>(m_view);
    view->lastModifiers = Qt::NoModifier;
    if (row < fixedRows() || row >= rows() || col < 0 || col >= cols()) {
        m_view->selectionModel()->clearCurrentIndex();
        return;
    }
    m_view->setCurrentIndex(m_model->index(m_model->toView(row), col));
}

bool Grid::isRowSelected(int row) const
{
    if (row < fixedRows() || row >= rows())
        return false;
    return m_view->selectionModel()->rowIntersectsSelection(m_model->toView(row), {});
}

QList<int> Grid::selectedRows() const
{
    QList<int> out;
    for (int r = fixedRows(); r < rows(); ++r)
        if (isRowSelected(r))
            out << r;
    return out;
}

void Grid::setRowSelected(int row, bool selected)
{
    if (row < fixedRows() || row >= rows() || cols() == 0)
        return;
    const int v = m_model->toView(row);
    const QItemSelection range(m_model->index(v, 0), m_model->index(v, cols() - 1));
    m_view->selectionModel()->select(range, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void Grid::selectAll()
{
    if (takeEveryRow())
        m_view->selectAll();
}

void Grid::clearSelection()
{
    m_view->clearSelection();
}

int Grid::findRow(const QString& prefix, int col, int fromRow) const
{
    for (int r = std::max(fromRow, fixedRows()); r < rows(); ++r)
        if (text(r, col).startsWith(prefix, Qt::CaseInsensitive))
            return r;
    return -1;
}

void Grid::setTopRow(int row)
{
    if (row < fixedRows() || row >= rows())
        return;
    // The scroll range must be current before scrolling (a fill may have just ended).
    m_view->doItemsLayout();
    m_view->scrollTo(m_model->index(m_model->toView(row), 0), QAbstractItemView::PositionAtTop);
}

void Grid::showRow(int row)
{
    if (row < fixedRows() || row >= rows())
        return;
    m_view->doItemsLayout();
    const QModelIndex at = m_model->index(m_model->toView(row), 0);
    m_view->scrollTo(at, QAbstractItemView::EnsureVisible);
    // A grid on a page that scrolls (a window on a small screen) may itself
    // lie partly out of sight: each page it lies on follows, so that the
    // row shows in the window, not only within the grid.
    QWidget* rows = m_view->viewport();
    const QRect cell = m_view->visualRect(at);
    if (!cell.isValid())
        return;
    const QRect line(0, cell.top(), rows->width(), cell.height());
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        auto* page = qobject_cast<QScrollArea*>(p);
        if (!page || !page->widget() || !page->widget()->isAncestorOf(rows))
            continue;
        const QRect onPage(rows->mapTo(page->widget(), line.topLeft()), line.size());
        // The row's start (its first columns) where the page is narrower than the row.
        const int halfWidth = std::min(onPage.width(), page->viewport()->width()) / 2;
        const int height = std::min(onPage.height(), page->viewport()->height());
        page->ensureVisible(onPage.left() + halfWidth, onPage.top() + height / 2, halfWidth, (height + 1) / 2);
    }
}

void Grid::scrollToPrefix(const QString& text, int col)
{
    if (text.isEmpty()) {
        setTopRow(fixedRows());
        return;
    }
    if (const int row = findRow(text, col); row >= 0)
        setTopRow(row);
}

int Grid::topRow() const
{
    const int v = m_view->rowAt(0);
    return v < 0 ? -1 : m_model->toGrid(v);
}

void firstRowCurrent(Grid& list)
{
    const int first = list.fixedRows();
    // A search that found nothing leaves the list it showed as it was.
    if (first >= list.rows() || (list.row() >= first && list.row() < list.rows()))
        return;
    // The first column shown: a hidden key column would take the keys away.
    for (int col = 0; col < list.cols(); ++col)
        if (!list.isColHidden(col)) {
            list.setCurrentCell(first, col);
            list.showRow(first);
            return;
        }
}

KeptPlace::KeptPlace(Grid& list) : m_list(list), m_row(list.row()), m_col(list.col()), m_top(list.topRow()) {}

KeptPlace::~KeptPlace()
{
    const int last = m_list.rows() - 1;
    if (m_row < m_list.fixedRows() || last < m_list.fixedRows())
        return;
    m_list.setCurrentCell(std::min(m_row, last), std::max(0, m_col));
    if (m_top >= m_list.fixedRows())
        m_list.setTopRow(std::min(m_top, last));
}

int Grid::mouseRow() const
{
    const int v = m_view->rowAt(static_cast<GridView*>(m_view)->mousePos.y());
    return v < 0 ? -1 : m_model->toGrid(v);
}

int Grid::mouseCol() const
{
    return m_view->columnAt(static_cast<GridView*>(m_view)->mousePos.x());
}

void Grid::setEditable(bool on)
{
    m_model->editable = on;
    // Tab walks the cells of a grid that is typed into; a list only read
    // is left by Tab at once (its rows are walked by the arrow keys).
    m_view->setTabKeyNavigation(on);
}

bool Grid::mousePressed(QMouseEvent* event)
{
    const QModelIndex index = m_view->indexAt(event->position().toPoint());
    const int row = index.isValid() ? m_model->toGrid(index.row()) : -1;
    const int col = index.isValid() ? index.column() : -1;
    // The fold button of a summary line.
    if (row >= 0 && col == m_model->outlineCol && isSummaryRow(row) && event->button() == Qt::LeftButton) {
        const QRect cell = m_view->visualRect(index);
        if (event->position().x() - cell.left() <= 20) {
            setGroupCollapsed(row, !isGroupCollapsed(row));
            return true;
        }
    }
    if (m_beforeMouseDown) {
        bool cancel = false;
        m_beforeMouseDown(event->button(), row, col, cancel);
        if (cancel)
            return true;
    }
    // A plain click on the cell the view holds as current already (the end
    // of a shift-click selection) starts a selection there too: the view
    // reports no change of its current cell for it.
    if (index.isValid() && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && index == m_view->currentIndex() && (m_row != row || m_col != col || m_rowSel != row)) {
        const int oldRow = std::exchange(m_row, row);
        const int oldCol = std::exchange(m_col, col);
        m_rowSel = row;
        if (oldRow != m_row || oldCol != m_col)
            Q_EMIT afterRowColChange(oldRow, oldCol, m_row, m_col);
    }
    return false;
}

void Grid::startRowDrag(int row, std::function<void(int dropRow)> dropped)
{
    if (row < fixedRows() || row >= rows())
        return;
    m_dragRow = row;
    m_dropped = std::move(dropped);
    m_view->viewport()->setCursor(Qt::ClosedHandCursor);
}

void Grid::mouseReleased(QMouseEvent* event)
{
    const int from = m_dragRow;
    m_dragRow = -1;
    m_view->viewport()->unsetCursor();
    auto dropped = std::move(m_dropped);
    m_dropped = nullptr;
    const int v = m_view->rowAt(int(event->position().y()));
    const int to = v < 0 ? (event->position().y() < 0 ? fixedRows() : rows() - 1) : m_model->toGrid(v);
    if (to != from)
        moveRow(from, to);
    if (dropped)
        dropped(to);
}

void Grid::setSortOnHeaderClick(bool on)
{
    m_sortOnHeader = on;
    // The header's own mark starts on its first column: it shows only
    // where the grid sorted its rows.
    m_view->horizontalHeader()->setSortIndicator(m_sortCol, m_sortOrder);
    m_view->horizontalHeader()->setSortIndicatorShown(on);
}

void Grid::headerClicked(int col)
{
    if (!m_sortOnHeader)
        return;
    const Qt::SortOrder order =
        col == m_sortCol && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(col, order);
}

void Grid::sort(int col, Qt::SortOrder order)
{
    if (col < 0 || col >= cols())
        return;
    // A lazy list the source orders by the column starts again in that order.
    if (PageSource* source = m_model->source(); source && source->orderBy(col, order)) {
        m_model->takeFirst(GridModel::PageRows);
        sorted(col, order);
        return;
    }
    takeAllRows();
    // Decide once for the column how its cells compare: a cell with a value
    // by its value, a text cell by what its text reads as.
    enum Kind { Number, Date, Text };
    struct Key {
        int row;
        bool empty;
        std::optional<Money> number;
        std::optional<QDateTime> when;
        QString text;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(std::max(0, rows() - fixedRows())));
    bool numbers = true;
    for (int r = fixedRows(); r < rows(); ++r) {
        const GridModel::Row& row = m_model->row(r);
        Key k{r, false, {}, {}, row.cells[col].trimmed()};
        if (const Value* v = row.typedValue(col); v && !v->isNull()) {
            k.number = v->number();
            k.when = v->dateTime();
        } else if (k.text.isEmpty()) {
            k.empty = true;
        } else {
            k.number = format::toMoney(k.text);
            if (!k.number)
                if (const auto d = format::toNumber(k.text))
                    // A number beyond what money holds sorts past every amount of its sign.
                    k.number = std::fabs(*d) < 9e14 ? Money::fromDouble(*d)
                                                    : Money::fromUnits(*d < 0 ? -Money::MaxUnits : Money::MaxUnits);
        }
        numbers = numbers && (k.empty || k.number);
        keys.push_back(std::move(k));
    }
    Kind kind = Number;
    if (!numbers) {
        kind = Date;
        for (Key& k : keys) {
            if (k.empty || k.when)
                continue;
            // A number held as a value is no date; text may read as one.
            if (k.number || !(k.when = format::parseDateTime(k.text))) {
                kind = Text;
                break;
            }
        }
    }
    auto less = [kind](const Key& a, const Key& b) {
        if (a.empty != b.empty)
            return a.empty;
        if (a.empty)
            return false;
        if (kind == Number)
            return *a.number < *b.number;
        if (kind == Date)
            return *a.when < *b.when;
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    std::vector<int> orderRows;
    orderRows.reserve(keys.size());
    for (const Key& k : keys)
        orderRows.push_back(k.row);
    m_model->reorder(orderRows);
    sorted(col, order);
}

void Grid::sorted(int col, Qt::SortOrder order)
{
    m_sortCol = col;
    m_sortOrder = order;
    m_view->horizontalHeader()->setSortIndicator(col, order);
    Q_EMIT afterSort(col, order);
}

void Grid::forgetSort()
{
    if (m_sortCol < 0)
        return;
    m_sortCol = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_view->horizontalHeader()->setSortIndicator(-1, m_sortOrder);
}

void Grid::subtotal(const SubtotalRule& rule)
{
    if (rule.groupCol < 0 || rule.groupCol >= cols())
        return;
    const int fixed = fixedRows();
    m_model->rebuild([&](std::vector<GridModel::Row>& all) {
        std::vector<GridModel::Row> out;
        out.reserve(all.size() * 2);
        for (int r = 0; r < fixed && r < int(all.size()); ++r)
            out.push_back(std::move(all[size_t(r)]));
        size_t i = size_t(fixed);
        while (i < all.size()) {
            if (all[i].summary) {
                out.push_back(std::move(all[i++]));
                continue;
            }
            const GridModel::Row& first = all[i];
            const QString key = first.cells.value(rule.groupCol);
            size_t end = i;
            while (end < all.size() && !all[end].summary && all[end].cells.value(rule.groupCol) == key)
                ++end;
            GridModel::Row summary = GridModel::makeRow(
                summaryCells(rule, cols(), qsizetype(end - i), [&](qsizetype k, int c) {
                    const GridModel::Row& row = all[i + size_t(k)];
                    return Cell(row.value(c), row.cells[c]);
                }));
            summary.summary = true;
            summary.back = rule.back;
            summary.bold = rule.bold;
            out.push_back(std::move(summary));
            for (size_t k = i; k < end; ++k)
                out.push_back(std::move(all[k]));
            i = end;
        }
        all = std::move(out);
    });
    if (m_model->outlineCol < 0)
        m_model->outlineCol = rule.groupCol;
}

void Grid::removeSubtotals()
{
    m_model->rebuild([](std::vector<GridModel::Row>& all) {
        all.erase(std::remove_if(all.begin(), all.end(), [](const GridModel::Row& r) { return r.summary; }), all.end());
    });
}

bool Grid::isSummaryRow(int row) const
{
    return row >= fixedRows() && row < rows() && m_model->row(row).summary;
}

void Grid::setOutlineCol(int col)
{
    m_model->outlineCol = col;
    m_model->touch(fixedRows(), 0, rows() - 1, cols() - 1);
}

void Grid::setGroupCollapsed(int summaryRow, bool collapsed)
{
    if (!isSummaryRow(summaryRow))
        return;
    m_model->row(summaryRow).collapsed = collapsed;
    m_model->touch(summaryRow, 0, summaryRow, cols() - 1);
    applyRowVisibility();
}

bool Grid::isGroupCollapsed(int summaryRow) const
{
    return isSummaryRow(summaryRow) && m_model->row(summaryRow).collapsed;
}

void Grid::setAllCollapsed(bool collapsed)
{
    for (int r = fixedRows(); r < rows(); ++r)
        if (m_model->row(r).summary)
            m_model->row(r).collapsed = collapsed;
    m_model->touch(fixedRows(), 0, rows() - 1, cols() - 1);
    applyRowVisibility();
}

void Grid::applyRowVisibility()
{
    if (m_model->inBatch())
        return;
    showRows(fixedRows(), rows() - 1, false);
}

void Grid::applyRowVisibility(int first, int last)
{
    // Only an outline folds rows a source brings; the rows of others show.
    if (m_model->inBatch() || m_model->outlineCol < 0)
        return;
    first = std::max(first, fixedRows());
    bool folded = false;
    for (int r = first - 1; r >= fixedRows() && first < rows() && !m_model->row(first).summary; --r)
        if (m_model->row(r).summary) {
            folded = m_model->row(r).collapsed;
            break;
        }
    showRows(first, last, folded);
}

void Grid::showRows(int first, int last, bool folded)
{
    for (int r = first; r <= last && r < rows(); ++r) {
        const GridModel::Row& row = m_model->row(r);
        if (row.summary)
            folded = row.collapsed;
        const bool hide = row.hidden || (!row.summary && folded);
        const int v = m_model->toView(r);
        if (m_view->isRowHidden(v) != hide)
            m_view->setRowHidden(v, hide);
    }
}

QString Grid::clipText(int row1, int col1, int row2, int col2) const
{
    QStringList lines;
    for (int r = std::max(0, row1); r <= std::min(row2, rows() - 1); ++r) {
        QStringList cells;
        for (int c = std::max(0, col1); c <= std::min(col2, cols() - 1); ++c)
            cells << text(r, c);
        lines << cells.join(u'\t');
    }
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QString> Grid::clipText()
{
    if (!takeEveryRow())
        return std::nullopt;
    return clipText(0, 0, rows() - 1, cols() - 1);
}

QString Grid::selectionClipText() const
{
    if (m_selection == Selection::ListBox) {
        QStringList lines;
        for (int r : selectedRows())
            lines << clipText(r, 0, r, cols() - 1);
        return lines.join(QStringLiteral("\r\n"));
    }
    const QModelIndexList sel = m_view->selectionModel()->selectedIndexes();
    if (sel.isEmpty())
        return QString();
    int r1 = INT_MAX, r2 = -1, c1 = INT_MAX, c2 = -1;
    for (const QModelIndex& i : sel) {
        r1 = std::min(r1, i.row());
        r2 = std::max(r2, i.row());
        c1 = std::min(c1, i.column());
        c2 = std::max(c2, i.column());
    }
    return clipText(m_model->toGrid(r1), c1, m_model->toGrid(r2), c2);
}

bool Grid::print(const GridPrint& options)
{
    if (!takeEveryRow())
        return false;
    // Every row printed fitted, not only those shown.
    if (m_fitShownCols)
        m_view->resizeColumnsToContents();
    if (m_fitShownRows)
        m_view->resizeRowsToContents();
    return printGrid(*this, options);
}

void Grid::setRedraw(bool on)
{
    // What a batch changes is painted by the views of its cells and
    // captions, whose backgrounds are their own: held off and repainted,
    // they repaint nothing behind them (the grid's frame, its parents).
    const QList<QWidget*> painted = {m_view->viewport(), m_view->horizontalHeader(), m_view->verticalHeader()};
    if (!on) {
        if (m_redrawOff++ == 0) {
            for (QWidget* w : painted)
                w->setUpdatesEnabled(false);
            m_model->beginBatch();
        }
        return;
    }
    if (m_redrawOff > 0 && --m_redrawOff == 0) {
        m_model->endBatch();
        for (QWidget* w : painted)
            w->setUpdatesEnabled(true);
    }
}

} // namespace grid
