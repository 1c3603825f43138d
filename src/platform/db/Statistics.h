#pragma once

#include <QList>
#include <QString>

namespace db {

class Connection;

// A table to analyze: its rows and its columns, by which its work is
// guessed.
struct AnalyzedTable {
    QString name;
    qint64 rows = 0;
    qsizetype columns = 0;
};

// Makes the planner's statistics of `tables` in the database `c` is open
// on, outside a transaction. On PostgreSQL the tables are analyzed one at a
// time on each of a few connections opened beside `c`, which the server
// analyzes at the same time, the most work first: the whole takes about as
// long as the table of the most work, not every table in turn. A connection
// that cannot be opened (the server's limit reached) leaves its tables to the
// others. On SQLite, ANALYZE. Throws db::Error.
void analyzeTables(Connection& c, const QList<AnalyzedTable>& tables);

} // namespace db
