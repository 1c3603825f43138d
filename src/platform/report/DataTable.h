#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Value.h"

#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <vector>

namespace db {
class Query;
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
// layout declares it (dates read from SQLite's text, money exact). Kept in
// large chunks of memory that are never moved, so reading a long result
// allocates seldom, and on Linux the chunks are backed by huge pages: a long
// report's rows then cost a handful of page faults instead of thousands.
class BoundTable {
public:
    BoundTable() = default;
    explicit BoundTable(int fields) : m_fields(std::size_t(fields)) {}
    ~BoundTable();
    BoundTable(BoundTable&& other) noexcept;
    BoundTable& operator=(BoundTable&& other) noexcept;

    std::size_t size() const { return m_rows.size(); }
    // Row `r`: a value for each field, in the layout's order.
    const Value* row(std::size_t r) const { return m_rows[r]; }
    // A row more, every value Null, to be filled.
    Value* appendRow();

private:
    struct ChunkFree {
        std::size_t bytes;
        void operator()(std::byte* chunk) const;
    };
    using Chunk = std::unique_ptr<std::byte[], ChunkFree>;
    void destroyRows();

    std::size_t m_fields = 0;
    std::vector<Value*> m_rows;
    std::vector<Chunk> m_chunks;
    std::size_t m_chunkUsed = 0; // bytes of the last chunk given to rows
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

// One raw value as a field of the given type (Null stays Null); `ok` false when it does not convert.
Value fieldValue(const QVariant& raw, FieldType type, bool* ok);

} // namespace report
