#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace gendata {

// Collects rows of one table and writes them as multi-row INSERTs, one
// prepared statement reused for every full batch.
class BatchInsert {
public:
    BatchInsert(db::Connection& c, const QString& table, const QStringList& columns);
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // One row, its values in the order of the columns.
    void add(std::initializer_list<QVariant> row);
    // Writes what is still pending.
    void flush();
    qint64 rows() const { return m_rows; }
    const QString& table() const { return m_table; }

private:
    QString sql(int rows) const;
    void write(int rows);

    db::Connection& m_c;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    std::vector<QVariant> m_pending;
    std::unique_ptr<db::Query> m_full;
    qint64 m_rows = 0;
};

} // namespace gendata
