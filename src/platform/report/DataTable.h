#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Value.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <utility>
#include <vector>

namespace db {
class Query;
class SqliteRows;
}

namespace report {

// Rows as a query returned them: the column names in order and the raw values.
struct DataTable {
    QStringList columns;
    std::vector<QVariantList> rows;

    // Reads every remaining row of an executed query.
    static DataTable fromQuery(db::Query& query);
};

// The rows bound to a layout's fields: one value per field, typed as the
// layout declares it (dates read from SQLite's text, money exact). Held by
// column, each kind as small as it goes: numbers, money, days and flags as
// eight bytes a row; texts (and the rarer times of day and bytes) as an
// index into the column's own values, where a text equal to the one above it
// is kept once (the rows come sorted, so a customer's name and address
// repeat row after row). A long report's rows are then a few bytes a value
// instead of a whole value each: reading them touches a fraction of the
// memory, and fresh memory is what a long result costs most.
class BoundTable {
public:
    BoundTable() = default;
    // Rows of values of these types, in the layout's order.
    explicit BoundTable(const std::vector<FieldType>& types);
    BoundTable(BoundTable&& other) noexcept : m_columns(std::move(other.m_columns)), m_size(std::exchange(other.m_size, 0)) {}
    BoundTable& operator=(BoundTable&& other) noexcept
    {
        m_columns = std::move(other.m_columns);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    std::size_t size() const { return m_size; }
    // The value of field `f` in row `r`.
    Value value(std::size_t r, int f) const;

    // Row `r`: a value for each field, in the layout's order.
    class Row {
    public:
        Row(const BoundTable& table, std::size_t r) : m_table(&table), m_r(r) {}
        Value operator[](int f) const { return m_table->value(m_r, f); }

    private:
        const BoundTable* m_table;
        std::size_t m_r;
    };
    Row row(std::size_t r) const { return Row(*this, r); }

    // A row more, its values set in the layout's order by set(), every one
    // it is not given Null.
    void appendRow();
    // Field `f` of the last row: Null or a value of the field's type, as fieldValue gives it.
    void set(int f, Value v);
    // Field `f` of the last row, a text: kept once with the text above it when they are equal.
    void setText(int f, QString&& text);
    // Field `f` of the last row, a text the caller knows equal to the one above it.
    void repeatAbove(int f);

private:
    // A column's values in blocks of a fixed size, filled one after the
    // other: a long report's rows never move once read. A vector grown to
    // tens of thousands of rows copies what it holds into fresh memory at
    // every doubling, touching twice the memory it ends with, and fresh
    // memory is what a long result costs most.
    template <typename T>
    class Blocks {
    public:
        static constexpr std::size_t Size = 1024;
        void push_back(T v)
        {
            if (m_size % Size == 0) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(Size);
            }
            m_blocks.back().push_back(std::move(v));
            ++m_size;
        }
        T& back() { return m_blocks.back().back(); }
        const T& operator[](std::size_t i) const { return m_blocks[i / Size][i % Size]; }
        std::size_t size() const { return m_size; }

    private:
        std::vector<std::vector<T>> m_blocks;
        std::size_t m_size = 0;
    };

    // Numbers, money, days and flags in place; anything else in `kept`.
    enum class Kind : char { Number, Money, Day, Flag, Kept };
    struct Column {
        Kind kind = Kind::Kept;
        Blocks<qint64> bits;     // in place: the value's bits
        Blocks<char> present;    // in place: 0 for Null
        Blocks<quint32> index;   // kept: the value's place in `kept` (0: Null)
        Blocks<Value> kept;      // kept: Null first
    };
    void keep(Column& c, Value&& v);
    // The text of field `f` in the last row but one, or nullptr.
    const QString* textAbove(int f) const;

    std::vector<Column> m_columns;
    std::size_t m_size = 0;
};

// Binds by column name without regard to case (a field's column, else its
// name); where the query repeats a name, the n-th field binding that name
// takes the n-th column of that name.
// Throws report::Error naming the layout and the column it lacks, or the
// field whose value does not convert.
BoundTable bindTable(const Layout& layout, const DataTable& data);
// The same, straight from an executed query, one row at a time: the raw
// rows are never all held at once.
BoundTable bindQuery(const Layout& layout, db::Query& query);
// The same from a SQLite statement's own rows: a text equal to the one
// above it, byte for byte, is not read again.
BoundTable bindRows(const Layout& layout, db::SqliteRows& rows);

// One raw value as a field of the given type (Null stays Null); `ok` false when it does not convert.
Value fieldValue(const QVariant& raw, FieldType type, bool* ok);

} // namespace report
