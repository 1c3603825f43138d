#pragma once

#include <QString>

namespace db {

// Table and column names are written unquoted (PostgreSQL folds them to lower
// case), except the few that are reserved words, such as the table "user".
QString quoteIdentifier(const QString& name);

} // namespace db
