#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;
class Schema;

// Counts a copy compares between the database copied and its copy: what
// each counts, and how many.
using CopyCounts = QList<QPair<QString, qint64>>;

struct CopyOptions {
    // Counts worked out on the source (in the snapshot the copy reads) and on
    // the target (in the copy's transaction, before it commits) alike,
    // besides every table's rows: the copy commits only where each is the
    // same on both. Not set: the rows alone.
    std::function<CopyCounts(Connection&)> check;
    // Told as the rows of a table are written: rows written, rows in all.
    std::function<void(const QString& table, qint64 done, qint64 total)> progress;
    // Told once the target has committed the copy, before the planner's
    // statistics of it are made.
    std::function<void()> committed;
};

struct CopyReport {
    CopyCounts rows;        // every table whose rows were copied and its rows, in the order copied
    CopyCounts checked;     // the check's counts, the same on both
    QStringList notCopied;  // tables and columns the source holds that are not the program's
    QStringList changed;    // each value the target's engine could not hold as it was, and what was done, in a sentence
    // Why the planner's statistics of a copy into PostgreSQL, made after it
    // committed, were not made; empty when they were.
    QString notAnalyzed;
    qint64 totalRows() const;
};

// Copies every table and row of `source`, a database of this program at
// `version` with `schema`'s tables (its stamp says so), into `target`, which
// holds no rows; the work tables are made empty, their rows being the runs'
// on the source. In one transaction on the target, the tables made as the
// schema declares them, the rows of each table in the order of its key, every
// value bound as the target's engine reads it exactly (money and yards as
// exact decimals, dates as their text, pictures as bytes, NULL as NULL; a
// text with a NUL character, which PostgreSQL cannot hold, without it, told
// in CopyReport::changed, and refused with db::Error, naming both rows and
// the NUL, where that makes it the same as another row's to a unique index
// or the table's key); each
// identity then hands out the ID the source's would have handed out next (one
// never handed out twice, also one of a row deleted since), and the stamp is
// the source's. The source is read in one snapshot and not written to, while
// other workstations may go on. Before the target commits, every table's rows
// are counted on both, and the check's counts compared; the first that
// differs throws db::Error, and nothing is copied. The planner's statistics
// of the copy are made before this returns: in its transaction on SQLite, on
// PostgreSQL once it has committed (CopyReport::notAnalyzed says why they
// were not, where they could not be). A target that holds rows,
// a source of another version or another schema, and the source itself as
// the target, are refused with db::Error before anything is written.
CopyReport copyDatabase(Connection& source, Connection& target, const Schema& schema, int version,
                        const CopyOptions& options = {});

} // namespace db
