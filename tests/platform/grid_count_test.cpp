// A lazy grid on a database another connection reaches (a SQLite file, a
// PostgreSQL server) counts its list apart: on a connection and a thread of
// its own, never through the source's own connection on the window's
// thread. A new list cancels the count under way, and so does the grid's
// end; neither waits for the statement, which is interrupted, and a
// cancelled count is never told.
#include "TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "platform/grid/KeysetPages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

// Ends the run when what it guards is not done within its seconds: a cancel
// that never reaches the count leaves the grid waiting for a statement that
// never ends, and the test would otherwise hang until CTest's time-out.
class Deadline {
public:
    Deadline(int seconds, std::string what)
        : m_watch([this, seconds, what = std::move(what)] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_met; })) {
                  std::fprintf(stderr, "FAILED: %s took more than %d seconds: the count was not cancelled\n",
                               what.c_str(), seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_met = true;
        }
        m_done.notify_all();
        m_watch.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_met = false;
    std::thread m_watch;
};

// Bolts read a screen at a time whose count comes only from another
// connection: the source's own count fails the test. `counting` replaces
// the list's count statement.
class Bolts : public grid::RecordPages<int> {
public:
    Bolts(db::Connection& c, std::optional<db::BoundStatement> counting = std::nullopt)
        : RecordPages(
              c,
              {db::Keyset(u"ID"_s, u"Bolt"_s, {}), {{u"ID"_s}}, {u"ID"_s}, u"ID"_s},
              [](const db::Query& q) { return q.value(0).toInt(); },
              [](const int& id) { return grid::SourceRow{{id}, {}}; }),
          m_counting(std::move(counting))
    {
    }

    int count() override
    {
        ADD_FAILURE() << "counted on the window's thread";
        return RecordPages::count();
    }

protected:
    db::BoundStatement countStatement() const override
    {
        return m_counting ? *m_counting : RecordPages::countStatement();
    }

private:
    std::optional<db::BoundStatement> m_counting;
};

class GridCount : public ::testing::Test {
protected:
    static constexpr int Count = 250;

    void SetUp() override
    {
        c = shared.connect();
        c->execDirect(u"CREATE TABLE Bolt (ID INTEGER PRIMARY KEY)"_s);
        db::exec(*c, u"INSERT INTO Bolt (ID) SELECT n FROM (WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                      "SELECT n + 1 FROM s WHERE n < ?) SELECT n FROM s) r"_s,
                 {Count});
        g = std::make_unique<Grid>();
        g->resize(300, 300);
        g->setCols(1);
        g->addRow(QStringList{u"ID"_s});
        g->show();
    }

    void TearDown() override
    {
        g.reset();
        c.reset();
    }

    // A count that never ends on its own.
    db::BoundStatement endless() const
    {
        if (c->dialect().isPostgres())
            return {u"SELECT COUNT(*) FROM (SELECT pg_sleep(3600)) s"_s, {}};
        // It reads the list's table, as a count does: its snapshot shows it running.
        return {u"WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s) "
                "SELECT COUNT(*) FROM s CROSS JOIN Bolt WHERE Bolt.ID = 1"_s,
                {}};
    }

    // Lets the grid start its count and waits until its statement runs (on
    // PostgreSQL seen in the server's activity, on SQLite by the snapshot
    // its statement holds).
    void whileTheCountRuns()
    {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QApplication::processEvents();
            if (c->dialect().isPostgres() ? countsRunning() > 0 : aReaderHoldsTheFile())
                return;
            QThread::msleep(5);
        }
        ADD_FAILURE() << "the count never started";
    }

    // Statements of the endless count the server runs now (the driver runs
    // prepared statements, so the activity shows their EXECUTE, not their
    // text: the sleep shows as what they wait for).
    int countsRunning() const
    {
        return db::scalar(*c, u"SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' "
                               "AND wait_event = 'PgSleep' AND datname = current_database() "
                               "AND pid <> pg_backend_pid()"_s)
            .toInt();
    }

    // SQLite: whether another connection reads the file now (the count's
    // statement under way). A reader keeps the snapshot it started with: a
    // row written after it started stays in the write-ahead log, as no
    // checkpoint may copy it into the file the reader still reads.
    bool aReaderHoldsTheFile() const
    {
        db::exec(*c, u"UPDATE Bolt SET ID = ID WHERE ID = 1"_s);
        const auto probe = shared.connect();
        db::Query q(*probe, u"PRAGMA wal_checkpoint(PASSIVE)"_s);
        q.exec();
        return q.next() && q.value(2).toInt() < q.value(1).toInt();
    }

    // The server has stopped the endless count (its cancel takes a moment).
    void expectTheServerStopped() const
    {
        if (!c->dialect().isPostgres())
            return;
        QElapsedTimer t;
        t.start();
        while (countsRunning() > 0 && t.elapsed() < 10000)
            QThread::msleep(10);
        EXPECT_EQ(countsRunning(), 0) << "the count's statement was left running";
    }

    testing_support::SharedDatabase shared;
    std::unique_ptr<db::Connection> c;
    std::unique_ptr<Grid> g;
};

TEST_F(GridCount, ArrivesFromAConnectionOfItsOwn)
{
    QSignalSpy counted(g.get(), &Grid::listCounted);
    g->setPageSource(std::make_shared<Bolts>(*c));
    EXPECT_EQ(g->rows(), 1 + grid::GridModel::FirstScreenRows) << "the first screen";
    EXPECT_EQ(g->listCount(), -1) << "not counted before the window answers";
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().front().toInt(), Count);
    EXPECT_EQ(g->listCount(), Count);
    EXPECT_EQ(g->pendingRows(), Count - grid::GridModel::FirstScreenRows);
}

// The first list's count would never end: the second list cancels it, and
// only the second's count is told.
TEST_F(GridCount, ANewListCancelsTheCountUnderWay)
{
    QSignalSpy counted(g.get(), &Grid::listCounted);
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    db::exec(*c, u"DELETE FROM Bolt WHERE ID > 200"_s);
    {
        const Deadline deadline(20, "a new list");
        g->setPageSource(std::make_shared<Bolts>(*c));
    }
    expectTheServerStopped();
    ASSERT_TRUE(counted.wait(10000));
    QApplication::processEvents();
    ASSERT_EQ(counted.size(), 1) << "the cancelled count is never told";
    EXPECT_EQ(counted.front().front().toInt(), 200);
    EXPECT_EQ(g->listCount(), 200);
}

// The window closes while the count runs: the grid goes at once, the count
// with it, and nothing reaches the grid afterwards.
TEST_F(GridCount, TheGridGoingEndsTheCountUnderWay)
{
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    const bool sqlite = !c->dialect().isPostgres();
    {
        const Deadline deadline(20, "the grid's end");
        g.reset();
    }
    QApplication::processEvents();
    expectTheServerStopped();
    if (sqlite) {
        EXPECT_FALSE(aReaderHoldsTheFile()) << "the count's statement was left running";
    }
}

// Emptying the grid ends its list and the count with it; a list read to
// its end is its own count, the count under way not waited for.
TEST_F(GridCount, AListEndedOrReadWholeNeedsNoCount)
{
    QSignalSpy counted(g.get(), &Grid::listCounted);
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    {
        const Deadline deadline(20, "emptying the grid");
        g->clear();
    }
    expectTheServerStopped();
    EXPECT_EQ(counted.size(), 0);

    g->setCols(1);
    g->addRow(QStringList{u"ID"_s});
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    g->takeAllRows();
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().front().toInt(), Count);
    expectTheServerStopped();
}

} // namespace
