#pragma once

#include "platform/grid/Cell.h"
#include "platform/grid/Grid.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace grid {

// The typed rows of a screen: its lines are records (plain structs of IDs,
// Money, dates and text, as the subsystem's records and postings use them),
// and a RecordColumns says which column shows which field. It fills a row
// from a record and reads the record back from the row's values; nothing is
// read back from display text.
//
//   struct OrderLine { qint64 ID = 0; QString Item; Money Qty; Money Price; Money Amount; };
//   enum OrderLineCol : int { ColID, ColItem, ColQty, ColPrice, ColAmount, ColCount };
//
//   const grid::RecordColumns<OrderLine> lineColumns = grid::RecordColumns<OrderLine>()
//       .field(ColID, &OrderLine::ID)
//       .field(ColItem, &OrderLine::Item)
//       .field(ColQty, &OrderLine::Qty)
//       .field(ColPrice, &OrderLine::Price)
//       .field(ColAmount, &OrderLine::Amount);
//
//   // Fill: the columns, then each field column's kind, then the lines.
//   vsfgItems->setCols(ColCount);
//   lineColumns.setColKinds(*vsfgItems);
//   vsfgItems->addRows(lineColumns.cells(lines));
//
//   // An edit: the grid has read the typed text once into the cell's value
//   // (a Money column: "$1,234.50" -> 1234.5); the line is read back from
//   // the values, worked out, and written back with its texts.
//   void frmOrderEntry::vsfgItems_AfterEdit(int row, int col)
//   {
//       OrderLine line = lineColumns.read(*vsfgItems, row);
//       line.Amount = format::lineAmount(line.Qty, line.Price);
//       lineColumns.write(*vsfgItems, row, line);
//   }
//
//   // Save: every line, summary lines left out.
//   const QList<OrderLine> lines = lineColumns.readAll(*vsfgItems);
//
// Field types: QString (a text column: read from the cell's text), int and
// qint64 (Integer), Money (Money), QDate (Date), QDateTime (DateTime), and
// std::optional of any of them (an empty cell is nullopt). A cell that does
// not hold its field's kind (an edit that was no number) reads as the
// field's empty value: 0, an invalid date, nullopt.
template <typename T>
struct FieldValue;

template <>
struct FieldValue<QString> {
    static constexpr Value::Kind kind = Value::Kind::Text;
    static std::optional<QString> get(const Value&, const QString& text) { return text; }
};
template <>
struct FieldValue<qint64> {
    static constexpr Value::Kind kind = Value::Kind::Integer;
    static std::optional<qint64> get(const Value& v, const QString&) { return v.integer(); }
};
template <>
struct FieldValue<int> {
    static constexpr Value::Kind kind = Value::Kind::Integer;
    static std::optional<int> get(const Value& v, const QString&)
    {
        if (const auto n = v.integer())
            return int(*n);
        return std::nullopt;
    }
};
template <>
struct FieldValue<Money> {
    static constexpr Value::Kind kind = Value::Kind::Money;
    static std::optional<Money> get(const Value& v, const QString&) { return v.money(); }
};
template <>
struct FieldValue<QDate> {
    static constexpr Value::Kind kind = Value::Kind::Date;
    static std::optional<QDate> get(const Value& v, const QString&) { return v.date(); }
};
template <>
struct FieldValue<QDateTime> {
    static constexpr Value::Kind kind = Value::Kind::DateTime;
    static std::optional<QDateTime> get(const Value& v, const QString&) { return v.dateTime(); }
};

// A field of either kind of type: plain (its empty value when the cell does
// not hold it) or optional (nullopt).
template <typename Field>
struct FieldOf {
    static constexpr Value::Kind kind = FieldValue<Field>::kind;
    static Field read(const Value& v, const QString& text) { return FieldValue<Field>::get(v, text).value_or(Field{}); }
};
template <typename Field>
struct FieldOf<std::optional<Field>> {
    static constexpr Value::Kind kind = FieldValue<Field>::kind;
    static std::optional<Field> read(const Value& v, const QString& text)
    {
        if (v.isNull())
            return std::nullopt;
        return FieldValue<Field>::get(v, text);
    }
};

template <typename Record>
class RecordColumns {
public:
    // A column showing a field: its cells hold the field's value, shown as
    // the value's plain text, and an edit of the column is read as the
    // field's kind.
    template <typename Field>
    RecordColumns& field(int col, Field Record::*member)
    {
        Column c;
        c.col = col;
        c.kind = FieldOf<Field>::kind;
        c.show = [member](const Record& r) { return Cell(r.*member); };
        c.take = [member](Record& r, const Value& v, const QString& text) {
            r.*member = FieldOf<Field>::read(v, text);
        };
        return add(std::move(c));
    }

    // A field column whose typed figures a field's limit holds (see
    // Grid::setColField): set with the kinds.
    template <typename Field>
    RecordColumns& field(int col, Field Record::*member, const format::NumberField& limit)
    {
        field(col, member);
        m_columns.back().limit = limit;
        return *this;
    }

    // A field column whose cells show the field as the record shows it (a
    // roll's serial as its label prints it) beside the field's value, from
    // which read() takes the field back, a text field included. What is
    // typed into the column is its value as typed.
    template <typename Field>
    RecordColumns& field(int col, Field Record::*member, std::function<QString(const Record&)> shownText)
    {
        field(col, member);
        Column& c = m_columns.back();
        c.show = [member, shownText = std::move(shownText)](const Record& r) {
            return Cell(Value(r.*member), shownText(r));
        };
        c.take = [member](Record& r, const Value& v, const QString& text) {
            r.*member = FieldOf<Field>::read(v, v.kind() == Value::Kind::Text ? v.text() : text);
        };
        return *this;
    }

    // A column showing what the record makes of itself (a name and a date in
    // one text); read() leaves the record alone for it.
    RecordColumns& shown(int col, std::function<Cell(const Record&)> cell)
    {
        Column c;
        c.col = col;
        c.show = std::move(cell);
        return add(std::move(c));
    }

    // One past the highest column named.
    int colCount() const { return m_count; }

    // The cells of a row showing the record, one per named column (columns
    // not named stay empty).
    Cells cells(const Record& record) const
    {
        Cells out(m_count);
        for (const Column& c : m_columns)
            out[c.col] = c.show(record);
        return out;
    }
    QList<Cells> cells(const QList<Record>& records) const
    {
        QList<Cells> out;
        out.reserve(records.size());
        for (const Record& r : records)
            out.append(cells(r));
        return out;
    }

    // Writes the record into an existing row.
    void write(Grid& g, int row, const Record& record) const
    {
        for (const Column& c : m_columns)
            g.setCell(row, c.col, c.show(record));
    }

    // The record a row shows: every field read from its cell's value.
    Record read(const Grid& g, int row) const
    {
        Record r{};
        for (const Column& c : m_columns)
            if (c.take)
                c.take(r, g.value(row, c.col), g.text(row, c.col));
        return r;
    }

    // The record of every data row, in order, summary lines left out.
    QList<Record> readAll(const Grid& g) const
    {
        QList<Record> out;
        for (int row = g.fixedRows(); row < g.rows(); ++row)
            if (!g.isSummaryRow(row))
                out.append(read(g, row));
        return out;
    }

    // Rebuilds the grid whole: no rows, its columns with `headers` as the one
    // fixed row, each field column's kind, then a row for each record.
    void refill(Grid& g, const QStringList& headers, const QList<Record>& records) const
    {
        start(g, headers);
        g.addRows(cells(records));
    }

    // The same for a long list read a screen at a time (Grid::setPageSource;
    // `firstScreen` is what the source read first).
    void refill(Grid& g, const QStringList& headers, std::shared_ptr<PageSource> source,
                QList<SourceRow> firstScreen) const
    {
        start(g, headers);
        g.setPageSource(std::move(source), std::move(firstScreen));
    }
    // A row showing the record, for a source of records.
    SourceRow row(const Record& record) const { return {cells(record), {}}; }

    // Gives each field column its field's kind, so text typed into its cells
    // becomes a value of the field's type (see Grid::setColKind), and its
    // limit (Grid::setColField). Call it after the grid has its columns.
    void setColKinds(Grid& g) const
    {
        for (const Column& c : m_columns) {
            if (c.take)
                g.setColKind(c.col, c.kind);
            if (c.limit)
                g.setColField(c.col, *c.limit);
        }
    }

private:
    void start(Grid& g, const QStringList& headers) const
    {
        g.setRows(0);
        g.setCols(int(headers.size()));
        g.setFixedRows(1);
        g.addRow(headers);
        setColKinds(g);
    }

    struct Column {
        int col = 0;
        Value::Kind kind = Value::Kind::Text;
        std::function<Cell(const Record&)> show;
        std::function<void(Record&, const Value&, const QString&)> take; // none for a shown column
        std::optional<format::NumberField> limit;
    };

    RecordColumns& add(Column c)
    {
        m_count = std::max(m_count, c.col + 1);
        m_columns.push_back(std::move(c));
        return *this;
    }

    std::vector<Column> m_columns;
    int m_count = 0;
};

} // namespace grid
