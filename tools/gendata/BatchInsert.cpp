/*
 * Gathers rows in one flat list of values and writes them when a full batch is there, through a
 * statement prepared once and kept; flush writes the shorter rest through a statement of its own,
 * and must be called last or those rows are lost.
 */
#include "gendata/BatchInsert.h"

#include "platform/db/DbError.h"
#include "platform/db/RowWrites.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gendata {

BatchInsert::BatchInsert(db::Connection& c, const QString& table, const QStringList& columns)
    : m_c(c), m_table(table), m_columns(columns)
{
    m_batchRows = db::rowsPerInsert(c, int(columns.size()));
    m_pending.reserve(std::size_t(m_batchRows) * std::size_t(columns.size()));
}

QString BatchInsert::sql(int rows) const
{
    return db::insertSql(m_table, m_columns, rows);
}

void BatchInsert::add(std::initializer_list<QVariant> row)
{
    if (row.size() != std::size_t(m_columns.size()))
        throw db::Error(u"%1: %2 values for %3 columns."_s.arg(m_table).arg(row.size()).arg(m_columns.size()));
    // The values lie row after row without marks between them, so the count check above keeps
    // later rows from shifting.
    m_pending.insert(m_pending.end(), row.begin(), row.end());
    if (m_pending.size() == std::size_t(m_batchRows) * std::size_t(m_columns.size()))
        write(m_batchRows);
}

void BatchInsert::flush()
{
    const int rows = int(m_pending.size() / std::size_t(m_columns.size()));
    if (rows > 0)
        write(rows);
}

void BatchInsert::write(int rows)
{
    std::unique_ptr<db::Query> partial;
    db::Query* q = nullptr;
    if (rows == m_batchRows) {
        if (!m_full)
            m_full = std::make_unique<db::Query>(m_c, sql(rows));
        q = m_full.get();
    } else {
        partial = std::make_unique<db::Query>(m_c, sql(rows));
        q = partial.get();
    }
    // Binding follows the order of the list, which is the order of the placeholders.
    for (const QVariant& v : m_pending)
        q->bind(v);
    q->exec();
    m_rows += rows;
    m_pending.clear();
}

} // namespace gendata
