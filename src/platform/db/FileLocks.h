#pragma once

#include <QString>

namespace db {

// Files a run holds a lock on (flock, held by the open file, so none of
// SQLite's own locks on a database file come between, and let go by the
// system when the process ends, however it ends) for as long as it
// works with what they stand for: a copy it writes (PartFile), its rows of
// the shared work tables (RunLiveness). Whoever holds the lock may remove
// the file; its maker, once it has the lock, checks that the file still has
// its name (hasName), and makes it again where another run removed it in
// between.

// The file at `path` opened with its lock, when no run holds it: -1 when one
// does, or it is gone or no plain file.
int lockedIfFree(const QString& path);

// Whether the open file `fd` still has a name in its folder.
bool hasName(int fd);

} // namespace db
