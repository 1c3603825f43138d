/*
 * Turns query results into a typed table that stores a report's values compactly. bindTable,
 * bindQuery and bindRows differ in their source but take the same path: columnsOf pairs the
 * layout's fields with result columns, appendRow opens a row, and each field is converted and
 * written into that last row. Numbers, money, days and flags are stored as bits with a mark for
 * presence. Other types store an index into a list of kept values, so a text equal to the one
 * directly above can share its entry.
 */
#include "platform/report/DataTable.h"

#include "platform/db/Query.h"
#include "platform/db/SqliteRows.h"
#include "platform/report/ReportError.h"

#include <QSqlRecord>

#include <bit>
#include <cstring>
#include <optional>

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

BoundTable::BoundTable(const std::vector<FieldType>& types)
{
    m_columns.resize(types.size());
    for (std::size_t f = 0; f < types.size(); ++f) {
        switch (types[f]) {
        case FieldType::Integer:
        case FieldType::Number: m_columns[f].kind = Kind::Number; break;
        case FieldType::Money: m_columns[f].kind = Kind::Money; break;
        case FieldType::Date: m_columns[f].kind = Kind::Day; break;
        case FieldType::Bool: m_columns[f].kind = Kind::Flag; break;
        default: m_columns[f].kind = Kind::Kept; break;
        }
        // Entry 0 of each such list is Null, which is what an index of 0 means everywhere below.
        if (m_columns[f].kind == Kind::Kept)
            m_columns[f].kept.push_back(Value());
    }
}

Value BoundTable::value(std::size_t r, int f) const
{
    const Column& c = m_columns[std::size_t(f)];
    if (c.kind == Kind::Kept)
        return c.kept[c.index[r]];
    if (!c.present[r])
        return {};
    const qint64 bits = c.bits[r];
    switch (c.kind) {
    case Kind::Number: return Value::number(std::bit_cast<double>(bits));
    case Kind::Money: return Value::money(::Money::fromUnits(bits));
    case Kind::Day: return Value::date(QDate::fromJulianDay(bits));
    case Kind::Flag: return Value::boolean(bits != 0);
    case Kind::Kept: break;
    }
    return {};
}

// Opens a row in which each field reads as Null until it is set. The setters write to the last
// element of a column, so this must run once before the fields of each row.
void BoundTable::appendRow()
{
    for (Column& c : m_columns) {
        if (c.kind == Kind::Kept) {
            c.index.push_back(0);
        } else {
            c.bits.push_back(0);
            c.present.push_back(0);
        }
    }
    ++m_size;
}

// Nulls all point to entry 0 and add nothing to the list; any other value gets an entry of its
// own.
void BoundTable::keep(Column& c, Value&& v)
{
    if (v.isNull()) {
        c.index.back() = 0;
        return;
    }
    c.kept.push_back(std::move(v));
    c.index.back() = quint32(c.kept.size() - 1);
}

// Stores a value in the last row. Only texts are compared with the row above; other kept values,
// such as date-times, are added each time. For the packed kinds the presence mark decides whether
// the bits are read at all, so what a Null leaves in them does not matter.
void BoundTable::set(int f, Value v)
{
    Column& c = m_columns[std::size_t(f)];
    if (c.kind == Kind::Kept) {
        const QString* text = v.stringIf();
        const QString* above = text ? textAbove(f) : nullptr;
        if (above && *above == *text)
            c.index.back() = c.index[m_size - 2];
        else
            keep(c, std::move(v));
        return;
    }
    c.present.back() = v.isNull() ? 0 : 1;
    switch (c.kind) {
    // The double's own bit pattern is stored, not a rounded integer, and value turns it back into
    // the same number.
    case Kind::Number: c.bits.back() = std::bit_cast<qint64>(v.toDouble()); break;
    case Kind::Money: c.bits.back() = v.toMoney().units(); break;
    case Kind::Day: c.bits.back() = v.toDate().toJulianDay(); break;
    case Kind::Flag: c.bits.back() = v.toBool() ? 1 : 0; break;
    case Kind::Kept: break;
    }
}

// Compares before building a Value, so a repeated text costs no new entry. Only the row directly
// above counts: Oslo, Oslo, Rome, Oslo get the indexes 1, 1, 2, 3.
void BoundTable::setText(int f, QString&& text)
{
    Column& c = m_columns[std::size_t(f)];
    const QString* above = c.kind == Kind::Kept ? textAbove(f) : nullptr;
    if (above && *above == text)
        c.index.back() = c.index[m_size - 2];
    else
        set(f, Value::string(std::move(text)));
}

// Needs at least two rows and a column of kept values; the caller has to know that the value above
// is the same.
void BoundTable::repeatAbove(int f)
{
    Column& c = m_columns[std::size_t(f)];
    c.index.back() = c.index[m_size - 2];
}

// The pointer leads into the kept list, so it must not be used after an entry has been added. The
// last row is at m_size - 1, the one above it at m_size - 2.
const QString* BoundTable::textAbove(int f) const
{
    const Column& c = m_columns[std::size_t(f)];
    if (m_size < 2 || c.kind != Kind::Kept)
        return nullptr;
    return c.kept[c.index[m_size - 2]].stringIf();
}

namespace {

// The kinds the drivers hand back read in place (a report reads hundreds of
// thousands of values); any other through QVariant's conversions.
double toNumber(const QVariant& v, bool* ok)
{
    switch (v.metaType().id()) {
    // These direct reads leave ok as it was, so the caller must have set it to true.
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

// Converts one raw value to the field's type. A database NULL is no error: it gives Null with ok
// left true. A value that does not fit, such as "abc" for a number, sets ok to false, which
// bindField turns into an exception.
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
            // Text is parsed as money directly, without a detour through a double.
            const auto m = ::Money::parse(raw.toString().trimmed());
            *ok = m.has_value();
            return m ? Value::money(*m) : Value();
        }
        // Called only for its verdict in ok; the amount itself is taken from the raw value below.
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
        // Text that is none of these four words goes on to the number test: "1" is true, "0" is
        // false, and "yes" fails.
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
        // With the columns Id, Name, Name and two fields that bind Name, the first field has
        // occurrence 0 and takes column 1, the second has occurrence 1 and takes column 2. A third
        // such field would find none and throw.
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

// Field `f` of the last row, typed as the layout declares it. A text equal
// to the one above it shares that one's characters.
void bindField(const Layout& layout, int f, QVariant&& v, BoundTable& table)
{
    // A text read is taken over, not copied once more.
    if (layout.fields[f].type == FieldType::String && v.metaType().id() == QMetaType::QString && !v.isNull()) {
        // data() detaches a shared QVariant first, so the move empties only this copy and not the
        // row it came from.
        table.setText(f, std::move(*static_cast<QString*>(v.data())));
        return;
    }
    bool ok = true;
    Value value = fieldValue(v, layout.fields[f].type, &ok);
    if (!ok)
        throw Error(QStringLiteral("The report layout %1 cannot read \"%2\" as the field \"%3\".")
                        .arg(layout.name, v.toString(), layout.fields[f].name));
    table.set(f, std::move(value));
}

// rawAt maps a column number to its raw value, which lets a stored list and a live query share
// this loop.
template <typename RawAt>
void bindRow(const Layout& layout, const std::vector<int>& columnOf, RawAt rawAt, BoundTable& table)
{
    for (int f = 0; f < int(columnOf.size()); ++f)
        bindField(layout, f, rawAt(columnOf[f]), table);
}

std::vector<FieldType> typesOf(const Layout& layout)
{
    std::vector<FieldType> types;
    for (const FieldDef& field : layout.fields)
        types.push_back(field.type);
    return types;
}

} // namespace

BoundTable bindTable(const Layout& layout, const DataTable& data)
{
    const std::vector<int> columnOf = columnsOf(layout, data.columns);
    BoundTable bound(typesOf(layout));
    for (const QVariantList& raw : data.rows) {
        bound.appendRow();
        // value answers an invalid QVariant for a column past the end of a short row, and that
        // binds as Null.
        bindRow(layout, columnOf, [&](int c) { return raw.value(c); }, bound);
    }
    return bound;
}

// Converts each row as it is fetched, so the raw rows are never all held at once as they are with
// a DataTable.
BoundTable bindQuery(const Layout& layout, db::Query& query)
{
    QStringList columns;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    const std::vector<int> columnOf = columnsOf(layout, columns);
    BoundTable bound(typesOf(layout));
    while (query.next()) {
        bound.appendRow();
        bindRow(layout, columnOf, [&](int c) { return query.value(c); }, bound);
    }
    return bound;
}

BoundTable bindRows(const Layout& layout, db::SqliteRows& rows)
{
    QStringList columns;
    for (int i = 0; i < rows.columnCount(); ++i)
        columns << rows.columnName(i);
    const std::vector<int> columnOf = columnsOf(layout, columns);
    BoundTable bound(typesOf(layout));
    // Each text field's bytes in the row above; none when it held no text.
    // The rows come sorted, and a customer's name and address repeat row
    // after row: compared as SQLite holds them, they are not made into text
    // again only to be found equal.
    std::vector<std::optional<QByteArray>> above(columnOf.size());
    while (rows.next()) {
        bound.appendRow();
        for (int f = 0; f < int(columnOf.size()); ++f) {
            const int c = columnOf[f];
            if (layout.fields[f].type == FieldType::String && rows.storage(c) == db::SqliteRows::Text) {
                const QByteArrayView bytes = rows.bytes(c);
                // Equal bytes mean equal text, so the decoding can be skipped. That above holds
                // something also proves there is an earlier row, as repeatAbove requires.
                if (above[f] && above[f]->size() == bytes.size()
                    && std::memcmp(above[f]->constData(), bytes.data(), std::size_t(bytes.size())) == 0) {
                    bound.repeatAbove(f);
                    continue;
                }
                // Copied, because the bytes SQLite lends for a row do not outlast the step to the
                // next one.
                above[f] = bytes.toByteArray();
                bound.setText(f, QString::fromUtf8(bytes));
                continue;
            }
            // Forgets the text, since the row above no longer ends in it. For the rows "A", NULL,
            // "A" the third would otherwise match the first and then repeat the index of the
            // second, which is Null.
            above[f].reset();
            bindField(layout, f, rows.value(c), bound);
        }
    }
    return bound;
}

} // namespace report
