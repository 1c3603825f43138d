#include "BusinessFixture.h"
#include "DocumentTest.h"
#include "FigureCheck.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "ledger/InventoryRebuild.h"
#include "platform/db/Backup.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/file.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class BackUp : public DocumentTest<OnTwoWorkstations<DbTest>> {
protected:
    // The backup at `path` as the program opens it: its stamp, what it holds
    // of the order and the shipment, and its figures against its rebuild.
    struct Opened {
        int version = 0;
        int orderLines = 0;
        qint64 rolls = 0;
        std::size_t figuresOff = 0;
        qint64 rebuildWouldWrite = 0;
    };
    Opened open(const QString& path, int order, int shippedOrder)
    {
        db::ConnectionSettings settings = conn().settings();
        settings.database = path;
        db::Connection c;
        c.open(settings);
        Opened o;
        o.version = db::storedSchemaVersion(c);
        o.orderLines = db::scalar(c, u"SELECT COUNT(*) FROM OrderItems WHERE OrderID = ?"_s, {order}).toInt();
        o.rolls = db::scalar(c, u"SELECT COALESCE(SUM(d.Rolls), 0) FROM ShipmentItemsDetail d "
                                "JOIN Shipment s ON s.ID = d.ShipmentID WHERE s.OrderID = ?"_s,
                             {shippedOrder})
                      .toLongLong();
        o.figuresOff = differingFigures(c).size();
        for (const auto& [figure, rows] : ledger::figuresDifferingFromRebuild(c))
            o.rebuildWouldWrite += rows;
        return o;
    }

    QTemporaryDir m_dir;
};

// Another workstation saves a 200-line order and a 300-roll shipment in one
// go; a backup taken while its transaction is open finishes without waiting
// for it and holds neither, one taken after it holds both, and each opens
// with every stored figure what the rebuild computes.
TEST_F(BackUp, ACopyTakenWhileALargeOrderAndShipmentAreSavedOpensWithTheRebuildsFigures)
{
    if (conn().dialect().isPostgres()) {
        // pg_dump backs up a server's database.
        try {
            db::backUpSqlite(conn(), m_dir.filePath(u"copy.db"_s));
            ADD_FAILURE() << "backed up";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(u"pg_dump"_s)) << e.message().toStdString();
        }
        EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
        return;
    }
    Draw draw(7);
    Business business(conn(), draw);
    business.open();
    const int toShip = business.newOrderOf(30);
    const int ordersBefore = db::scalar(conn(), u"SELECT MAX(ID) FROM Orders"_s).toInt();

    std::mutex m;
    std::condition_variable changed;
    bool holding = false, backedUp = false, committed = false;
    std::string failure;
    std::thread saver([&] {
        try {
            const auto c = sharedDatabase().connect();
            Draw ownDraw(8);
            Business other(business, *c, ownDraw);
            db::Transaction tx(*c);
            other.newOrderOf(200);
            other.shipRollsOf(toShip, 300);
            std::unique_lock lock(m);
            holding = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return backedUp; });
            tx.commit();
            committed = true;
        } catch (const std::exception& e) {
            const std::lock_guard lock(m);
            failure = e.what();
            holding = true;
        }
        changed.notify_all();
    });
    {
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return holding; });
    }
    const QString during = m_dir.filePath(u"during.db"_s);
    try {
        db::backUpSqlite(conn(), during);
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    {
        const std::lock_guard lock(m);
        EXPECT_FALSE(committed) << "the backup waited for the save";
        backedUp = true;
    }
    changed.notify_all();
    saver.join();
    ASSERT_EQ(failure, "");
    const QString after = m_dir.filePath(u"after.db"_s);
    db::backUpSqlite(conn(), after);
    const int order = ordersBefore + 1;

    const struct {
        QString path;
        int orderLines;
        qint64 rolls;
    } backups[] = {{during, 0, 0}, {after, 200, 300}};
    for (const auto& expected : backups) {
        SCOPED_TRACE(expected.path.toStdString());
        const Opened o = open(expected.path, order, toShip);
        EXPECT_EQ(o.version, app::SchemaVersion);
        EXPECT_EQ(o.orderLines, expected.orderLines);
        EXPECT_EQ(o.rolls, expected.rolls);
        EXPECT_EQ(o.figuresOff, 0u);
        EXPECT_EQ(o.rebuildWouldWrite, 0);
    }
    // Readable and writable by their owner only: they hold every password.
    for (const QString& file : {during, after})
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner)
            << file.toStdString();

    // An existing file is never written over.
    const QFileInfo before(after);
    try {
        db::backUpSqlite(conn(), after);
        ADD_FAILURE() << "written over";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), u"The file %1 exists: nothing was written."_s.arg(after));
    }
    EXPECT_EQ(QFileInfo(after).lastModified(), before.lastModified());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{u"after.db"_s, u"during.db"_s}));
}

// A backup killed half-way leaves its part file (and SQLite's journal of
// it) beside the file it was to write: the next backup to that name removes
// them, but not a part file another backup still writes (it holds its lock).
TEST_F_ON(SQLiteOnly, BackUp, TheNextBackupRemovesWhatAKilledOneLeft)
{
    const QStringList scraps{u"copy.db.a1B2c3.part"_s, u"copy.db.a1B2c3.part-journal"_s, u"copy.db.Zz9Yy8.part-journal"_s};
    const QStringList kept{u"copy.db.Held01.part"_s, u"other.db.a1B2c3.part"_s};
    for (const QString& name : scraps + kept) {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    QFile held(m_dir.filePath(u"copy.db.Held01.part"_s));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    db::backUpSqlite(conn(), m_dir.filePath(u"copy.db"_s));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{u"copy.db"_s} + kept));
}

} // namespace
} // namespace testing_support
