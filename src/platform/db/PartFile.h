#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>

namespace db {

// A file written under a name of its own beside the one it is for
// ("books.db.Ab12Cd.part" for "books.db"), readable and writable by its
// owner only, which gets its name only once complete and on the disk: a run
// killed half-way never leaves a half-written file under that name, which
// the next start would take for an empty database. While it is written, its
// maker holds a lock on it, by which removeLeftoverParts tells the scrap of
// a killed run from a file another run is still writing. INT and TERM
// remove it under an InterruptGuard (see Interruption.h).
class PartFile {
public:
    // Throws db::Error naming `path` when the file cannot be made (its folder
    // missing or not writable).
    explicit PartFile(const QString& path);
    // Removes the file, and what SQLite kept beside it, unless published.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // The name it is written under.
    QString partPath() const { return m_part->fileName(); }
    // Puts what was written onto the disk and gives it its name; a file made
    // under that name meanwhile is not replaced. Throws db::Error, the name
    // left as it was.
    void publish();

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_part;
    bool m_published = false;
};

// Removes the scraps that runs killed while writing a PartFile left in
// `folder`: those for the files whose names match `namePattern` (a regular
// expression of the whole name), with the -wal, -shm and -journal files
// SQLite kept beside them. A part file another run still writes stays.
// Answers the paths removed.
QStringList removeLeftoverParts(const QString& folder, const QString& namePattern);
// The same for the file `path` alone.
QStringList removeLeftoverPartsOf(const QString& path);
// The same for every file of `folder`.
QStringList removeLeftoverPartsIn(const QString& folder);

} // namespace db
