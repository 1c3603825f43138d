#pragma once

#include <QList>
#include <QString>

namespace db {

class Connection;
class Schema;

// A table to analyze: its rows and its columns, by which its share of the
// work is judged.
struct AnalyzedTable {
    QString name;
    qint64 rows = 0;
    qsizetype columns = 0;
};

// Makes the planner's statistics of `tables` in the database `c` is open
// on, outside a transaction. On PostgreSQL the tables are shared among a few
// connections opened beside `c`, the most work first, which the server
// analyzes at the same time: the whole takes about as long as the largest
// share, not every table in turn. A connection that cannot be opened (the
// server's limit reached) leaves its share to `c`. On SQLite, ANALYZE.
// Throws db::Error.
void analyzeTables(Connection& c, const QList<AnalyzedTable>& tables);

// The statistics of every table `schema` declares, as analyzeTables makes
// them. Never a bare ANALYZE on PostgreSQL: that reaches every table of the
// server's database, other businesses' and schemas' too, and waits on any of
// them another workstation holds.
void analyzeSchema(Connection& c, const Schema& schema);

} // namespace db
