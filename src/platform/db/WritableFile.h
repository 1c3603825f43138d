#pragma once

#include <QString>

namespace db {

// Why the user this program runs as may not work on the SQLite file at
// `path`, as the end of a sentence ("the user ann may not write to it, …"):
// the file is theirs to read but not to write (SQLite would open it and
// refuse the first save), or the folder it is in is not theirs to write
// (SQLite keeps its -wal and -shm files there). Empty when they may, and
// for a file that is not there yet. Asked of the system (access(2)), which
// also answers for a file system mounted read-only.
QString whyNotWritable(const QString& path);

} // namespace db
