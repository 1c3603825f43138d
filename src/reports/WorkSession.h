#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace reports {

// This run of the program, as the work tables' SessionID column records it:
// every workstation fills and reads only its own rows of the shared tables.
QString workSession();

// Empties this session's rows of a work table (its name is the program's own, never the user's).
void clearWorkTable(db::Connection& connection, const QString& table);

} // namespace reports
