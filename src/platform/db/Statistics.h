#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

class Connection;

// Makes the planner's statistics of `tables` (each with its rows) in the
// database `c` is open on, outside a transaction. On PostgreSQL the tables
// are shared among a few connections opened beside `c`, the largest first,
// which the server analyzes at the same time: the whole takes about as long
// as the largest share, not every table in turn. A connection that cannot be
// opened (the server's limit reached) leaves its share to `c`. On SQLite,
// ANALYZE. Throws db::Error.
void analyzeTables(Connection& c, const QList<QPair<QString, qint64>>& tables);

} // namespace db
