#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

// Writes a copy of the open SQLite database to the file `path`, as the
// database stands at one moment, while other workstations go on writing to
// it: the pages that sit in its -wal file are in the copy too, and a save
// that had not committed is not. The copy is one file, readable and
// writable by its owner only (0600), which this program and sqlite3 open as
// they open the database. It is written under a name of its own beside
// `path` and renamed to it once complete and on the disk, so `path` is never
// a half-written copy. Not inside a transaction. Throws db::Error, having
// written nothing: not a SQLite file, `path` there already, its folder
// missing.
void backUpSqlite(Connection& c, const QString& path);

// Before start-up upgrades a SQLite database file whose stamp is older than
// `version`, the copy it keeps beside it, named after it with the old
// version and `today` ("selvage-v20-2026-12-14.db" beside "selvage.db";
// "-2" and on after the date where that name is taken): the path of the
// copy, or nothing where no upgrade is due (a new database, a current one,
// not a file) or another workstation upgraded it meanwhile. Throws db::Error
// when it cannot be kept; the database is then not to be upgraded.
QString keepCopyBeforeUpgrade(Connection& c, int version, const QDate& today);

// Removes what runs killed half-way left beside the SQLite file at
// `databasePath` (see PartFile): a copy into it, the copies kept before its
// upgrades. Answers the paths removed.
QStringList removeScrapsBeside(const QString& databasePath);

} // namespace db
