#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

int zones(db::Connection& c)
{
    return db::scalar(c, u"SELECT COUNT(*) FROM Zone"_s).toInt();
}

void addZone(db::Connection& c, const QString& name)
{
    db::exec(c, u"INSERT INTO Zone (Name) VALUES (?)"_s, {name});
}

// The message a statement fails with ("" when it goes through).
template <typename F>
QString failure(F&& statement)
{
    try {
        statement();
        return {};
    } catch (const db::Error& e) {
        return e.message();
    }
}

// Workstation A is in the middle of a save; B's save waits its busy time-out
// for it, then gives up with one clear sentence and stores nothing; once A is
// done, B's next save goes through.
TEST(SharedDatabaseTest, ASaveWaitsForAnotherAndPastTheBusyTimeOutSaysTheDatabaseIsBusy)
{
    const SharedDatabase shared;
    const auto a = shared.connect(), b = shared.connect();
    addZone(*a, u"NORTH"_s);
    b->setBusyTimeout(200);
    const auto bSaves = [&] {
        db::Transaction tx(*b);
        // A save reads before it writes: on SQLite that read lock could not
        // be raised to a write lock while A writes, and failed at once.
        db::scalar(*b, u"SELECT COUNT(*) FROM Zone WHERE Name = 'NORTH'"_s);
        db::exec(*b, u"UPDATE Zone SET Name = 'NORTH EAST' WHERE Name = 'NORTH'"_s);
        addZone(*b, u"SOUTH"_s);
        tx.commit();
    };
    {
        db::Transaction tx(*a);
        db::exec(*a, u"UPDATE Zone SET Name = 'NORTH' WHERE Name = 'NORTH'"_s);
        EXPECT_EQ(failure(bSaves), QString::fromLatin1(db::BusyMessage));
        EXPECT_EQ(b->transactionDepth(), 0);
        tx.commit();
    }
    EXPECT_EQ(zones(*a), 1) << "the refused save wrote nothing";
    EXPECT_EQ(failure(bSaves), QString());
    EXPECT_EQ(zones(*a), 2);
}

// The driver lost its connection (as when the server went away). Outside a
// transaction the next statement makes it again; inside one, the statements
// after the loss fail and nothing of the transaction remains.
TEST(SharedDatabaseTest, ALostConnectionIsMadeAgainOnlyOutsideATransaction)
{
    const SharedDatabase shared;
    const auto c = shared.connect();
    c->setBusyTimeout(300);
    c->database().close();
    EXPECT_EQ(failure([&] { addZone(*c, u"NORTH"_s); }), QString());
    EXPECT_EQ(c->busyTimeout(), 300);

    EXPECT_EQ(failure([&] {
                  db::Transaction tx(*c);
                  addZone(*c, u"SOUTH"_s);
                  c->database().close();
                  addZone(*c, u"WEST"_s);
                  tx.commit();
              }),
              QString::fromLatin1(db::ConnectionLostMessage));
    EXPECT_EQ(c->transactionDepth(), 0);
    EXPECT_EQ(zones(*c), 1);
    const auto other = shared.connect();
    EXPECT_EQ(zones(*other), 1);
}

// The files this process has mapped into its memory (/proc/self/maps).
QStringList mappedFiles()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (const qsizetype at = line.indexOf('/'); at >= 0)
            files << QString::fromLocal8Bit(line.mid(at));
    return files;
}

// A page missed through a mapping is read with the pages around it, as much
// as the disk reads ahead: the first Find of the morning read a good part of
// a large file. Rows are read page by page: nothing of the file itself is
// mapped, while a workstation reads and writes (SQLite's shared index of the
// log, the -shm file, is mapped as it must be). The PostgreSQL server reads
// its own files.
TEST_ON(SQLiteOnly, SharedDatabaseTest, ASqliteFileIsReadPageByPageNeverThroughAMapping)
{
    const SharedDatabase shared;
    const auto a = shared.connect();
    for (const QString& name : {u"Łódź"_s, u"Ωμέγα"_s, u"NORTH"_s})
        addZone(*a, name);
    // Into the file itself: rows still in the log are read from there.
    a->execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    const auto b = shared.connect();
    EXPECT_EQ(zones(*b), 3);
    const QString file = QFileInfo(shared.settings().database).canonicalFilePath();
    const QStringList mapped = mappedFiles();
    EXPECT_TRUE(mapped.contains(file + u"-shm"_s)) << "the maps were not read";
    EXPECT_FALSE(mapped.contains(file)) << "the database file is mapped into memory";
}

// The PostgreSQL server stops in the middle of a session and starts again.
TEST_ON(PostgreSQLOnly, ServerRestart, TheServersReasonIsShownAndTheConnectionComesBackWhenItAnswers)
{
    OwnPostgresServer server;
    db::Connection c;
    c.open(server.settings());
    c.execDirect(u"CREATE TABLE Zone (Name TEXT)"_s);
    addZone(c, u"NORTH"_s);

    // Cut off in the middle of a transaction: the server's reason, never an empty text.
    const QString cutOff = failure([&] {
        db::Transaction tx(c);
        addZone(c, u"SOUTH"_s);
        server.halt();
        addZone(c, u"WEST"_s);
        tx.commit();
    });
    EXPECT_TRUE(cutOff.startsWith(u"The connection to the database was lost"_s)) << cutOff.toStdString();
    EXPECT_GT(cutOff.size(), 40) << "names the server's reason: " << cutOff.toStdString();
    EXPECT_EQ(c.transactionDepth(), 0);

    // While it is down, every action says so.
    const QString down = failure([&] { addZone(c, u"EAST"_s); });
    EXPECT_TRUE(down.startsWith(u"The connection to the database was lost and cannot be made again: "_s)) << down.toStdString();

    // Back up: the next action connects again, with the session as it was.
    server.resume();
    EXPECT_EQ(failure([&] { addZone(c, u"EAST"_s); }), QString());
    EXPECT_EQ(db::scalar(c, u"SELECT current_setting('lock_timeout')"_s).toString(), u"15s"_s);
    EXPECT_EQ(db::scalar(c, u"SELECT COUNT(*) FROM Zone"_s).toInt(), 2) << "NORTH and EAST; nothing of the cut-off transaction";
}

} // namespace
