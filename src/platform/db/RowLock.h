#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// Appended to a SELECT inside a transaction that reads rows before it writes
// over them: PostgreSQL locks the rows read until the commit ("FOR UPDATE");
// SQLite's immediate transaction holds the whole database already.
inline QString rowLock(const Connection& c)
{
    return c.dialect().isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace db
