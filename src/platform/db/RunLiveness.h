#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;

// A run of the program that keeps rows of its own in tables every
// workstation shares (the reports' work rows, tagged with the run's key)
// holds its key for as long as it lives, so that another run can tell the
// rows of a run that is gone (killed, crashed, a power cut) from those of a
// run that still works with them. On PostgreSQL the hold is an advisory lock
// of the connection's session, which the server lets go when the session
// ends, however the program ended and on whichever machine it ran; on a
// SQLite file (used from one machine) a lock on a file beside the database
// ("selvage.db-run-" and the key's number), which the system lets go when
// the process ends. An in-memory database has no run but this process's.

// Takes the hold where the connection does not have it yet: the first time,
// and again on a connection made anew after the server dropped it. Throws
// db::Error where the file beside a SQLite database cannot be made.
void holdRunKey(Connection& c, const QString& key);

// Lets go of it, as the run ends having removed its rows.
void releaseRunKey(Connection& c, const QString& key);

// Runs `remove` for each of `keys` whose run is gone, holding the key while
// it runs, so that no run takes it meanwhile; a key this process holds is
// never gone. On a SQLite file the files of runs that are gone go too,
// also those of runs that left no rows.
void forGoneRuns(Connection& c, const QStringList& keys, const std::function<void(const QString& key)>& remove);

} // namespace db
