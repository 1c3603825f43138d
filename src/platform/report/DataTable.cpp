#include "platform/report/DataTable.h"

#include "platform/db/Query.h"
#include "platform/report/ReportError.h"

#include <QSqlRecord>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace report {

DataTable DataTable::fromQuery(db::Query& query)
{
    DataTable t;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        t.columns << rec.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(t.columns.size());
        for (int i = 0; i < t.columns.size(); ++i)
            row << query.value(i);
        t.rows.push_back(std::move(row));
    }
    return t;
}

namespace {

// A chunk is as large as a huge page, and aligned to one, so that the
// kernel can back it by one.
constexpr std::size_t ChunkBytes = std::size_t(2) << 20;

std::byte* allocateChunk(std::size_t bytes)
{
#ifdef Q_OS_LINUX
    // Mapped with room to align, then trimmed to the aligned part.
    const std::size_t mapped = bytes + ChunkBytes;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + ChunkBytes - 1) & ~(std::uintptr_t(ChunkBytes) - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    if (const std::uintptr_t end = start + mapped, used = aligned + bytes; end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE); // advice only: without it, small pages
    return reinterpret_cast<std::byte*>(aligned);
#else
    return static_cast<std::byte*>(::operator new(bytes, std::align_val_t(alignof(Value))));
#endif
}

} // namespace

void BoundTable::ChunkFree::operator()(std::byte* chunk) const
{
#ifdef Q_OS_LINUX
    munmap(chunk, bytes);
#else
    ::operator delete(chunk, std::align_val_t(alignof(Value)));
#endif
}

BoundTable::~BoundTable() { destroyRows(); }

BoundTable::BoundTable(BoundTable&& other) noexcept
    : m_fields(other.m_fields), m_rows(std::move(other.m_rows)), m_chunks(std::move(other.m_chunks)),
      m_chunkUsed(other.m_chunkUsed)
{
    other.m_rows.clear();
    other.m_chunks.clear();
}

BoundTable& BoundTable::operator=(BoundTable&& other) noexcept
{
    if (this != &other) {
        destroyRows();
        m_fields = other.m_fields;
        m_rows = std::move(other.m_rows);
        m_chunks = std::move(other.m_chunks);
        m_chunkUsed = other.m_chunkUsed;
        other.m_rows.clear();
        other.m_chunks.clear();
    }
    return *this;
}

void BoundTable::destroyRows()
{
    for (Value* row : m_rows)
        std::destroy_n(row, m_fields);
    m_rows.clear();
}

Value* BoundTable::appendRow()
{
    const std::size_t rowBytes = std::max<std::size_t>(1, m_fields) * sizeof(Value);
    if (m_chunks.empty() || m_chunkUsed + rowBytes > m_chunks.back().get_deleter().bytes) {
        const std::size_t bytes = std::max(ChunkBytes, (rowBytes + ChunkBytes - 1) / ChunkBytes * ChunkBytes);
        m_chunks.push_back(Chunk(allocateChunk(bytes), ChunkFree{bytes}));
        m_chunkUsed = 0;
    }
    auto* row = reinterpret_cast<Value*>(m_chunks.back().get() + m_chunkUsed);
    std::uninitialized_default_construct_n(row, m_fields);
    m_chunkUsed += rowBytes;
    m_rows.push_back(row);
    return row;
}

namespace {

// The kinds the drivers hand back read in place (a report reads hundreds of
// thousands of values); any other through QVariant's conversions.
double toNumber(const QVariant& v, bool* ok)
{
    switch (v.metaType().id()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        const bool padded = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
        return padded ? s.trimmed().toDouble(ok) : s.toDouble(ok);
    }
    default: return v.toDouble(ok);
    }
}

} // namespace

Value fieldValue(const QVariant& raw, FieldType type, bool* ok)
{
    *ok = true;
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (type) {
    case FieldType::String:
        return Value::string(raw.metaType().id() == QMetaType::QString ? *static_cast<const QString*>(raw.constData()) : raw.toString());
    case FieldType::Integer:
    case FieldType::Number: {
        const double d = toNumber(raw, ok);
        return *ok ? Value::number(d) : Value();
    }
    case FieldType::Money: {
        if (raw.metaType().id() == QMetaType::Double)
            return Value::money(::Money::fromDouble(*static_cast<const double*>(raw.constData())));
        if (raw.metaType().id() == QMetaType::LongLong)
            return Value::money(::Money::fromWhole(*static_cast<const qlonglong*>(raw.constData())));
        if (raw.metaType().id() == QMetaType::QString) {
            const auto m = ::Money::parse(raw.toString().trimmed());
            *ok = m.has_value();
            return m ? Value::money(*m) : Value();
        }
        toNumber(raw, ok);
        // Whole numbers and doubles from SQLite's REAL storage: nearest ten-thousandth.
        return *ok ? Value::money(::Money::fromVariant(raw)) : Value();
    }
    case FieldType::Date: {
        const QDate d = db::toDate(raw);
        *ok = d.isValid();
        return Value::date(d);
    }
    case FieldType::DateTime: {
        const QDateTime d = db::toDateTime(raw);
        *ok = d.isValid();
        return Value::dateTime(d);
    }
    case FieldType::Bool: {
        if (raw.metaType().id() == QMetaType::QString) {
            const QString s = raw.toString().trimmed().toLower();
            if (s == QStringLiteral("true") || s == QStringLiteral("t"))
                return Value::boolean(true);
            if (s == QStringLiteral("false") || s == QStringLiteral("f"))
                return Value::boolean(false);
        }
        const double d = toNumber(raw, ok);
        return *ok ? Value::boolean(d != 0.0) : Value();
    }
    case FieldType::Bytes:
        return Value::bytes(raw.toByteArray());
    }
    return {};
}

namespace {

// The column each field binds: the n-th field binding a column name takes
// the n-th column of that name.
std::vector<int> columnsOf(const Layout& layout, const QStringList& columns)
{
    std::vector<int> columnOf;
    for (int f = 0; f < int(layout.fields.size()); ++f) {
        const QString& name = layout.fields[f].columnName();
        int occurrence = 0;
        for (int e = 0; e < f; ++e)
            if (layout.fields[e].columnName().compare(name, Qt::CaseInsensitive) == 0)
                ++occurrence;
        int found = -1;
        for (int c = 0, seen = 0; c < columns.size(); ++c) {
            if (columns[c].compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (seen++ == occurrence) {
                found = c;
                break;
            }
        }
        if (found < 0)
            throw Error(QStringLiteral("The report layout %1 needs the column \"%2\", which its query does not return.")
                            .arg(layout.name, name));
        columnOf.push_back(found);
    }
    return columnOf;
}

// One row's fields, typed as the layout declares them, into `row`. A text
// equal to the one above it (the rows come sorted, so names repeat row
// after row) shares that one's characters: a long result holds each run of
// a name once.
template <typename RawAt>
void bindRow(const Layout& layout, const std::vector<int>& columnOf, RawAt rawAt, const Value* above, Value* row)
{
    for (int f = 0; f < int(columnOf.size()); ++f) {
        bool ok = true;
        QVariant v = rawAt(columnOf[f]);
        // A text read is taken over, not copied once more.
        if (layout.fields[f].type == FieldType::String && v.metaType().id() == QMetaType::QString && !v.isNull()) {
            QString& text = *static_cast<QString*>(v.data());
            const QString* textAbove = above ? above[f].stringIf() : nullptr;
            row[f] = textAbove && *textAbove == text ? above[f] : Value::string(std::move(text));
            continue;
        }
        Value value = fieldValue(v, layout.fields[f].type, &ok);
        if (!ok)
            throw Error(QStringLiteral("The report layout %1 cannot read \"%2\" as the field \"%3\".")
                            .arg(layout.name, v.toString(), layout.fields[f].name));
        const QString* text = value.stringIf();
        const QString* textAbove = above && text ? above[f].stringIf() : nullptr;
        row[f] = textAbove && *textAbove == *text ? above[f] : std::move(value);
    }
}

} // namespace

BoundTable bindTable(const Layout& layout, const DataTable& data)
{
    const std::vector<int> columnOf = columnsOf(layout, data.columns);
    BoundTable bound(int(columnOf.size()));
    const Value* above = nullptr;
    for (const QVariantList& raw : data.rows) {
        Value* row = bound.appendRow();
        bindRow(layout, columnOf, [&](int c) { return raw.value(c); }, above, row);
        above = row;
    }
    return bound;
}

BoundTable bindQuery(const Layout& layout, db::Query& query)
{
    QStringList columns;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    const std::vector<int> columnOf = columnsOf(layout, columns);
    BoundTable bound(int(columnOf.size()));
    const Value* above = nullptr;
    while (query.next()) {
        Value* row = bound.appendRow();
        bindRow(layout, columnOf, [&](int c) { return query.value(c); }, above, row);
        above = row;
    }
    return bound;
}

} // namespace report
