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

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using grid::Grid;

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
        return {u"WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s) SELECT COUNT(*) FROM s"_s, {}};
    }

    // Lets the grid start its count and waits until its statement runs (on
    // PostgreSQL seen in the server's activity; SQLite shows nothing to
    // another connection, so it is given a moment).
    void whileTheCountRuns()
    {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            QApplication::processEvents();
            if (c->dialect().isPostgres() ? countsRunning() > 0 : t.elapsed() > 300)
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
    EXPECT_EQ(g->rows(), 1 + grid::GridModel::PageRows) << "the first screen";
    EXPECT_EQ(g->listCount(), -1) << "not counted before the window answers";
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.front().front().toInt(), Count);
    EXPECT_EQ(g->listCount(), Count);
    EXPECT_EQ(g->pendingRows(), Count - grid::GridModel::PageRows);
}

// The first list's count would never end: the second list cancels it, and
// only the second's count is told.
TEST_F(GridCount, ANewListCancelsTheCountUnderWay)
{
    QSignalSpy counted(g.get(), &Grid::listCounted);
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    db::exec(*c, u"DELETE FROM Bolt WHERE ID > 200"_s);
    g->setPageSource(std::make_shared<Bolts>(*c));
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
    g.reset();
    QApplication::processEvents();
    expectTheServerStopped();
}

// Emptying the grid ends its list and the count with it; a list read to
// its end is its own count, the count under way not waited for.
TEST_F(GridCount, AListEndedOrReadWholeNeedsNoCount)
{
    QSignalSpy counted(g.get(), &Grid::listCounted);
    g->setPageSource(std::make_shared<Bolts>(*c, endless()));
    whileTheCountRuns();
    g->clear();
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
