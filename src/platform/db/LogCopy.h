#pragma once

#include "platform/db/SqliteSetting.h"

namespace db {

// A large write to a SQLite file, whose commit would otherwise copy every
// page it wrote from the write-ahead log into the file before it returned
// (the connection's own checkpoint, past a thousand pages in the log), inside
// the wait of whoever asked for the write. While this lives the connection
// leaves the log as it is; when it goes, the log is copied into the file at
// once by a connection of its own on a thread of its own, as the commit
// would have, while the program goes on. The log is emptied as before, the
// copy is as durable, and no other connection's commit finds the pages
// waiting for it. Nothing on PostgreSQL or on a database in memory.
class LogCopiedApart {
public:
    explicit LogCopiedApart(Connection& c);
    ~LogCopiedApart();
    LogCopiedApart(const LogCopiedApart&) = delete;
    LogCopiedApart& operator=(const LogCopiedApart&) = delete;

private:
    Connection& m_c;
    SqliteSetting m_leftAlone;
};

// Returns when no copy of the log is under way: before the connection
// closes, so that closing it is, as it should be, the last connection's close
// that puts what the log holds into the file.
void waitForLogCopy();

} // namespace db
