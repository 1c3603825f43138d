/*
 * Implements a Qt table model over one vector of rows, in which the first row may serve as the
 * header and the rest are what the view sees. Changes to data rows are announced as exact inserts,
 * removals, moves or cell updates; changes that touch the header row's place or many rows go
 * through nested batches ending in one model reset. Rows can also come page by page from a source,
 * with two flags recording whether its first and last rows have been reached. Display and edit
 * roles then read the stored text, or the typed value beside it, under the column's settings.
 */
#include "platform/grid/GridModel.h"

#include "platform/format/Conversions.h"
#include "platform/format/NumberFormat.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace grid {

namespace {

// Draws a box with a horizontal bar, which reads as a minus; a collapsed group also gets the
// vertical bar, making it a plus. A one-pixel pen on a rectangle of width 10 covers pixels 0 to
// 10, hence the 11-pixel pixmap.
QPixmap foldButton(bool collapsed)
{
    QPixmap pm(11, 11);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(0, 0, 10, 10);
    p.drawLine(2, 5, 8, 5);
    if (collapsed)
        p.drawLine(5, 2, 5, 8);
    return pm;
}

// What a row's values hold for a cell whose value is its text.
const Value TextMark{QString()};

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
}

Value GridModel::Row::value(int c) const
{
    const Value* v = typedValue(c);
    return v ? *v : Value(cells[c]);
}

// The pointer goes into the row's own vector, so use it before the row is written, resized or
// moved. There is no range check: the caller ensures that c is a column of the row.
const Value* GridModel::Row::typedValue(int c) const
{
    if (values.empty())
        return nullptr;
    const Value& v = values[size_t(c)];
    return v.kind() == Value::Kind::Text ? nullptr : &v;
}

// The row must already have its full width, because the values vector takes its size from cells
// the first time a typed value arrives.
void GridModel::Row::set(int c, const Cell& cell)
{
    cells[c] = cell.text;
    if (cell.value.kind() == Value::Kind::Text) {
        // A value left from before must not outlive the new text, so its slot goes back to the
        // text mark. A row without values needs nothing.
        if (!values.empty())
            values[size_t(c)] = TextMark;
        return;
    }
    if (values.empty())
        values.assign(size_t(cells.size()), TextMark);
    values[size_t(c)] = cell.value;
}

// Brings a row to exactly m_cols cells, cutting or padding with empty text. The accessors check c
// against m_cols alone, so a shorter row in m_rows would be read past its end.
void GridModel::fit(QStringList& cells) const
{
    if (cells.size() > m_cols)
        cells.resize(m_cols);
    while (cells.size() < m_cols)
        cells.append(QString());
}

void GridModel::fit(Row& row) const
{
    fit(row.cells);
    // An empty vector stays empty, which keeps the rule that values holds either nothing or one
    // entry per column.
    if (!row.values.empty())
        row.values.resize(size_t(m_cols), TextMark);
}

// Batches nest: just the outermost one starts the reset, so methods that open their own batch can
// be called inside another. Every call needs its matching endBatch.
void GridModel::beginBatch()
{
    if (m_batch++ == 0)
        beginResetModel();
}

void GridModel::endBatch()
{
    if (m_batch > 0 && --m_batch == 0)
        endResetModel();
}

void GridModel::setRows(int n)
{
    n = std::max(0, n);
    // The source is let go even when the row count stays the same, so calling this with the
    // current count still ends lazy filling.
    m_source.reset();
    m_atStart = m_atEnd = true;
    if (n == rows())
        return;
    beginBatch();
    const int cols = m_cols;
    // With a header and n = 0 the header row is about to go; its texts are saved first so
    // headerData can still show the captions.
    if (n < m_fixedRows && rows() >= m_fixedRows)
        m_emptyHeader = m_rows.front().cells;
    m_rows.resize(size_t(n));
    // Rows added by the resize have no cells yet and are brought to the column count here.
    for (Row& r : m_rows)
        if (r.cells.size() != cols)
            fit(r);
    endBatch();
}

// Reads nothing yet. Rows held now stay above the source's rows, and m_sourceTop marks the border.
// A null source counts as already at its end.
void GridModel::setSource(std::shared_ptr<PageSource> source)
{
    m_source = std::move(source);
    m_sourceTop = rows();
    m_atStart = true;
    m_atEnd = !m_source;
}

std::vector<GridModel::Row> GridModel::made(QList<SourceRow> rows) const
{
    std::vector<Row> out;
    out.reserve(size_t(rows.size()));
    for (SourceRow& source : rows) {
        Row row = makeRow(source.cells);
        fit(row);
        row.back = source.back;
        row.summary = source.summary;
        row.collapsed = source.collapsed;
        row.bold = source.bold;
        out.push_back(std::move(row));
    }
    return out;
}

int GridModel::takeNext(int limit)
{
    if (!moreBelow())
        return 0;
    return appendRead(m_source->next(limit), limit);
}

// A page shorter than asked for marks the end. With 200 rows and a limit of 100, two full pages
// leave the end open, and a third, empty read closes it. A limit of 0 means the page holds all
// that was left.
int GridModel::appendRead(QList<SourceRow> page, int limit)
{
    std::vector<Row> read = made(std::move(page));
    if (limit <= 0 || int(read.size()) < limit)
        m_atEnd = true;
    return insertRead(rows(), std::move(read));
}

int GridModel::takePrevious(int limit)
{
    // While takeAll is between its steps it is reading from the same source, so a read backwards
    // is turned away.
    if (!moreAbove() || limit <= 0 || m_takingAll)
        return 0;
    std::vector<Row> read = made(m_source->previous(limit));
    if (int(read.size()) < limit)
        m_atStart = true;
    // The earlier rows go in at the top of the source's part, so the rows already held move down
    // by the number read.
    return insertRead(m_sourceTop, std::move(read));
}

// With one fixed row, 100 rows put at grid row 1 are announced as view rows 0 to 99. If the grid
// is still empty, the first row read lands at grid row 0 and becomes the header, which an insert
// signal can't express, so that case resets.
int GridModel::insertRead(int at, std::vector<Row> read)
{
    const int count = int(read.size());
    if (count == 0)
        return 0;
    // Rows under the header arrive as inserted rows; the view keeps its place.
    const bool inserted = at >= m_fixedRows && !inBatch();
    if (inserted)
        beginInsertRows({}, toView(at), toView(at + count - 1));
    else
        beginBatch();
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    if (inserted)
        endInsertRows();
    else
        endBatch();
    Q_EMIT taken(at, at + count - 1);
    return count;
}

// Sends no signals itself, so the caller must have a batch open. Rows above m_sourceTop stay.
void GridModel::dropSourceRows()
{
    if (rows() > m_sourceTop)
        m_rows.resize(size_t(m_sourceTop));
}

void GridModel::takeLast(int limit)
{
    if (!m_source)
        return;
    beginBatch();
    dropSourceRows();
    std::vector<Row> read = made(m_source->last(limit));
    m_atEnd = true;
    // Fewer rows than the limit means the source's first row is among them: a limit of 50 that
    // yields 30 rows has reached the start.
    m_atStart = int(read.size()) < limit;
    for (Row& row : read)
        m_rows.push_back(std::move(row));
    endBatch();
    if (held() > 0)
        Q_EMIT taken(m_sourceTop, rows() - 1);
}

void GridModel::takeFirst(int limit)
{
    if (!m_source)
        return;
    beginBatch();
    dropSourceRows();
    // The flags must be set before takeNext, which reads nothing while m_atEnd is still true. It
    // sets m_atEnd again if the page comes up short.
    m_atStart = true;
    m_atEnd = false;
    takeNext(limit);
    endBatch();
    if (held() > 0)
        Q_EMIT taken(m_sourceTop, rows() - 1);
}

// Pages are collected aside and reach the model after the last one, so giving up leaves the held
// rows untouched. If the rows held begin at the source's first, just the remainder is read and
// appended; otherwise the source restarts and its rows are replaced.
bool GridModel::takeAll(int step, const std::function<bool(int read)>& goOn)
{
    if (!m_source || (m_atStart && m_atEnd) || m_takingAll)
        return true;
    // Held from the middle: read again from the top, in one piece.
    const bool fromTop = !m_atStart;
    // Remembered before the restart, so that giving up can put the source back where it was.
    const QVariant place = m_source->place();
    if (fromTop)
        m_source->restart();
    QList<SourceRow> read;
    // goOn may let the view run; this flag makes canFetchMore answer false, so the view doesn't
    // take pages out of the middle of this read.
    m_takingAll = true;
    for (;;) {
        QList<SourceRow> page = m_source->next(step);
        // With a step of 100 and 250 rows the pages are 100, 100 and 50: goOn hears 100 and 200,
        // and the short page ends the loop without asking.
        const bool end = step <= 0 || page.size() < step;
        read.append(std::move(page));
        if (end)
            break;
        if (goOn && !goOn(int(read.size()))) {
            m_takingAll = false;
            m_source->setPlace(place);
            return false;
        }
    }
    m_takingAll = false;
    if (!fromTop) {
        // The limit of 0 marks the end as reached, whatever the number of rows collected.
        appendRead(std::move(read), 0);
        return true;
    }
    beginBatch();
    dropSourceRows();
    m_atStart = m_atEnd = true;
    for (Row& row : made(std::move(read)))
        m_rows.push_back(std::move(row));
    endBatch();
    if (held() > 0)
        Q_EMIT taken(m_sourceTop, rows() - 1);
    return true;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && moreBelow() && !inBatch() && !m_takingAll;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        takeNext(PageRows);
}

void GridModel::setCols(int n)
{
    n = std::max(0, n);
    beginBatch();
    // Set before the loop, because fit works from m_cols.
    m_cols = n;
    m_columns.resize(size_t(n));
    for (Row& r : m_rows) {
        fit(r);
        // Colours of removed columns are erased, or they would come back on new columns if the
        // grid were widened later.
        for (auto it = r.cellBack.begin(); it != r.cellBack.end();)
            it = it.key() >= n ? r.cellBack.erase(it) : std::next(it);
    }
    endBatch();
}

void GridModel::setFixedRows(int n)
{
    // There is one header row at most. Changing this moves no row in m_rows; row 0 turns from
    // header to data or back, and every view row shifts by one, hence the reset.
    n = std::clamp(n, 0, 1);
    if (n == m_fixedRows)
        return;
    beginBatch();
    m_fixedRows = n;
    endBatch();
}

QString GridModel::text(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols)
        return QString();
    return m_rows[size_t(r)].cells[c];
}

void GridModel::setText(int r, int c, const QString& text)
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols)
        return;
    const Value::Kind kind = m_columns[size_t(c)].kind;
    // Header cells stay plain text whatever the column's kind, so a caption is not read as a
    // number or other value.
    if (r < m_fixedRows || kind == Value::Kind::Text) {
        setCell(r, c, Cell(text));
        return;
    }
    const std::optional<Value> typed = Value::read(kind, text);
    setCell(r, c, typed ? Cell(*typed) : Cell(Value(), text));
}

Value GridModel::value(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols)
        return Value();
    return m_rows[size_t(r)].value(c);
}

void GridModel::setCell(int r, int c, const Cell& cell)
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols)
        return;
    m_rows[size_t(r)].set(c, cell);
    // The header row has no view row, so its changes are told through the header signal instead of
    // dataChanged.
    if (r < m_fixedRows)
        touchHeader();
    else
        touch(r, c, r, c);
}

// Returns the new row's grid index. With one fixed row, a row appended to an empty grid becomes
// the header and is told as a header change; a row appended at grid row 3 is told as view row 2.
int GridModel::appendMade(Row row)
{
    fit(row);
    const int r = rows();
    const bool visible = r >= m_fixedRows && !inBatch();
    if (visible)
        beginInsertRows({}, toView(r), toView(r));
    m_rows.push_back(std::move(row));
    if (visible)
        endInsertRows();
    else if (r < m_fixedRows)
        touchHeader();
    return r;
}

int GridModel::appendRow(QStringList cells)
{
    return appendMade(makeRow(std::move(cells)));
}

int GridModel::appendRow(const Cells& cells)
{
    return appendMade(makeRow(cells));
}

void GridModel::appendRows(const QList<QStringList>& list)
{
    // One reset covers the whole list, instead of an insert signal for every row.
    beginBatch();
    m_rows.reserve(m_rows.size() + size_t(list.size()));
    for (QStringList cells : list) {
        fit(cells);
        m_rows.push_back(makeRow(std::move(cells)));
    }
    endBatch();
}

void GridModel::appendRows(const QList<Cells>& list)
{
    beginBatch();
    m_rows.reserve(m_rows.size() + size_t(list.size()));
    for (const Cells& cells : list) {
        m_rows.push_back(makeRow(cells));
        fit(m_rows.back());
    }
    endBatch();
}

void GridModel::insertGridRow(int at, QStringList cells)
{
    at = std::clamp(at, 0, rows());
    fit(cells);
    // Inserting at the header's place pushes the old header down into the data, so both the
    // captions and the view's rows change.
    if (at < m_fixedRows) {
        beginBatch();
        m_rows.insert(m_rows.begin() + at, makeRow(std::move(cells)));
        endBatch();
        return;
    }
    const bool signal = !inBatch();
    if (signal)
        beginInsertRows({}, toView(at), toView(at));
    m_rows.insert(m_rows.begin() + at, makeRow(std::move(cells)));
    if (signal)
        endInsertRows();
}

void GridModel::removeGridRow(int r)
{
    if (r < 0 || r >= rows())
        return;
    // Once the header row is removed, the row after it takes its place as the header, so the views
    // are reset.
    if (r < m_fixedRows) {
        beginBatch();
        m_rows.erase(m_rows.begin() + r);
        endBatch();
        return;
    }
    const bool signal = !inBatch();
    if (signal)
        beginRemoveRows({}, toView(r), toView(r));
    m_rows.erase(m_rows.begin() + r);
    if (signal)
        endRemoveRows();
}

void GridModel::moveGridRow(int from, int to)
{
    if (from < m_fixedRows || to < m_fixedRows || from >= rows() || to >= rows() || from == to)
        return;
    const bool signal = !inBatch();
    // Qt counts the destination before the move; the grid counts where the row ends up.
    const int dest = to > from ? toView(to) + 1 : toView(to);
    if (signal)
        beginMoveRows({}, toView(from), toView(from), {}, dest);
    // Because the row is taken out first, inserting at `to` makes it end at that index in both
    // directions. With one fixed row, moving 1 to 3 gives Qt source 0 and destination 3; moving 3
    // to 1 gives source 2 and destination 0.
    Row moving = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moving));
    if (signal)
        endMoveRows();
}

GridModel::Row GridModel::makeRow(QStringList cells)
{
    Row r;
    r.cells = std::move(cells);
    return r;
}

GridModel::Row GridModel::makeRow(const Cells& cells)
{
    Row r;
    r.cells.reserve(cells.size());
    // All texts go in before any value, since set sizes the values vector by the number of cells.
    for (const Cell& cell : cells)
        r.cells.append(cell.text);
    // Text cells are passed over, so a row of text alone gets no values vector.
    for (qsizetype c = 0; c < cells.size(); ++c)
        if (cells[c].value.kind() != Value::Kind::Text)
            r.set(int(c), cells[c]);
    return r;
}

void GridModel::rebuild(const std::function<void(std::vector<Row>&)>& change)
{
    beginBatch();
    change(m_rows);
    // The callback may leave rows of any width, so all are brought back to the column count before
    // the reset ends. It is handed the header row too.
    for (Row& r : m_rows)
        fit(r);
    endBatch();
}

// The order must name each data row exactly once: rows are moved out, so an index left out loses
// its row and a repeated one yields an emptied row. With a header and three data rows, {3, 1, 2}
// puts old row 3 at grid row 1.
void GridModel::reorder(const std::vector<int>& order)
{
    beginBatch();
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int r = 0; r < m_fixedRows && r < rows(); ++r)
        sorted.push_back(std::move(m_rows[size_t(r)]));
    for (int r : order)
        sorted.push_back(std::move(m_rows[size_t(r)]));
    m_rows = std::move(sorted);
    endBatch();
}

void GridModel::touch(int r1, int c1, int r2, int c2)
{
    if (inBatch())
        return;
    // A range that starts in the header is cut to the data rows; one lying wholly in the header
    // becomes empty and is dropped by the next test.
    r1 = std::max(r1, m_fixedRows);
    if (r2 < r1 || m_cols == 0)
        return;
    Q_EMIT dataChanged(index(toView(r1), std::max(0, c1)), index(toView(r2), std::min(c2, m_cols - 1)));
}

void GridModel::touchHeader()
{
    if (!inBatch() && m_cols > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // An empty grid with one fixed row would give -1, hence the lower bound.
    return parent.isValid() ? 0 : std::max(0, rows() - m_fixedRows);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QString GridModel::shownText(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= m_cols)
        return QString();
    const QString& t = m_rows[size_t(r)].cells[c];
    if (r < m_fixedRows)
        return t;
    const Column& col = m_columns[size_t(c)];
    // The state is shown as a tick through CheckStateRole, so the stored text stays off the
    // screen.
    if (col.checkBox)
        return QString();
    // A figure with no format of its column's is a quantity (yards,
    // weights, counts of stock), shown as every quantity is: "7,200",
    // "-172.5", never "7200.00" beside "7,200".
    if (col.format.isEmpty()) {
        if (const Value* v = m_rows[size_t(r)].typedValue(c); v && v->kind() == Value::Kind::Money)
            return format::quantity(*v->money());
        return t;
    }
    // A number is shown from its value; text under the format as it reads.
    if (const Value* v = m_rows[size_t(r)].typedValue(c))
        if (const auto number = v->number())
            return format::number(*number, col.format);
    return format::displayText(t, col.format);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = toGrid(index.row());
    const int c = index.column();
    const Row& row = m_rows[size_t(r)];
    const Column& col = m_columns[size_t(c)];
    switch (role) {
    case Qt::DisplayRole:
        return shownText(r, c);
    case Qt::EditRole:
        // Editing starts from the stored text, not the formatted one shown.
        return row.cells[c];
    case Qt::CheckStateRole:
        if (col.checkBox)
            return format::isTrue(row.cells[c]) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        // A colour set for the cell wins over the row's.
        const auto it = row.cellBack.constFind(c);
        if (it != row.cellBack.cend())
            return *it;
        return row.back.isValid() ? QVariant(row.back) : QVariant();
    }
    case Qt::ForegroundRole:
        return row.fore.isValid() ? QVariant(row.fore) : QVariant();
    case Qt::FontRole:
        if (row.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        // The column's own alignment comes first. Without one, a typed value decides by its kind,
        // and a plain text cell by whether it reads as a number.
        if (col.align)
            return int(col.align | Qt::AlignVCenter);
        const Value* v = row.typedValue(c);
        const bool number = v ? v->isNumber() : format::isNumeric(row.cells[c]);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::DecorationRole:
        if (row.summary && c == outlineCol) {
            // Drawn on first use and then kept; a QPixmap needs the running GUI application, so
            // these can't be globals built at start-up.
            static const QPixmap open = foldButton(false);
            static const QPixmap closed = foldButton(true);
            return row.collapsed ? closed : open;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        if (m_fixedRows == 0)
            return QString();
        // The saved captions may be fewer than the columns now; value() then gives an empty
        // string.
        return rows() > 0 ? m_rows[0].cells[section] : m_emptyHeader.value(section);
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = m_columns[size_t(section)].headerAlign;
        return int((a ? a : Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) {
        // A tick column offers the check box and no text editor.
        if (m_columns[size_t(index.column())].checkBox)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !editable)
        return false;
    const int r = toGrid(index.row());
    const int c = index.column();
    if (role == Qt::CheckStateRole && m_columns[size_t(c)].checkBox) {
        if (canEdit && !canEdit(r, c))
            return false;
        const bool on = Qt::CheckState(value.toInt()) == Qt::Checked;
        // Ticks are stored as text through setText, so they follow the column's kind like typed
        // text does.
        setText(r, c, on ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (role == Qt::EditRole) {
        const QString typed = value.toString();
        const std::optional<format::NumberField>& field = m_columns[size_t(c)].field;
        // Checked before anything is stored, so a refused number leaves the cell as it was.
        if (field && r >= m_fixedRows && format::checkTyped(*field, typed) == format::TypedCheck::Refused) {
            if (refused)
                refused(*field);
            return false;
        }
        setText(r, c, typed);
    } else {
        return false;
    }
    // Reached by view edits that were stored; code calling setText directly does not trigger it.
    if (edited)
        edited(r, c);
    return true;
}

} // namespace grid
