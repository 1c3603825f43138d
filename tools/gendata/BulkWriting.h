#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace gendata {

// The connection set for writing a whole business in one transaction, and
// put back as it was after.
//
// A SQLite file is written through a rollback journal rather than its WAL:
// a transaction of gigabytes overflows the cache many times over, and in WAL
// mode every overflow appends the pages again to the log (which cannot be
// checkpointed before the commit), so the log grew to gigabytes and every
// read looked through it. With a rollback journal the pages of an empty file
// go straight into the file (pages past its size at the start need no
// journal), and a generation killed half-way is rolled back by the next
// opening as ever. The file is in WAL mode again once the business is
// committed. A larger cache keeps the indexes' pages that inserts revisit.
// Each multi-row insert keeps the pages it changes aside until it ends (to
// undo that insert alone): in memory, not in a temporary file written
// gigabytes over.
//
// PostgreSQL commits without waiting for its log to reach the disk: a lost
// generation is run again.
class BulkWriting {
public:
    explicit BulkWriting(db::Connection& c);
    ~BulkWriting();
    BulkWriting(const BulkWriting&) = delete;
    BulkWriting& operator=(const BulkWriting&) = delete;

private:
    db::Connection& m_c;
    QString m_journal;
    qint64 m_cache = 0;
    int m_temp = 0;
};

} // namespace gendata
