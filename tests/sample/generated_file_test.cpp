// A business generated into a SQLite file: written whole or not at all, and
// left in the mode every workstation opens it in, its log empty.
#include "app/AppSchema.h"
#include "gendata/Generator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

constexpr auto Generating = SELVAGE_GENDATA;

class GeneratedFile : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(u"Łódź business.db"_s); }

    static db::ConnectionSettings file(const QString& p)
    {
        db::ConnectionSettings s;
        s.driver = db::Driver::SQLite;
        s.database = p;
        return s;
    }

    // What a workstation finds in the file: its orders and SQLite's own check.
    struct Found {
        qint64 orders = -1;
        QString integrity;
    };
    Found found()
    {
        db::Connection c;
        c.open(file(path()));
        return {db::scalar(c, u"SELECT COUNT(*) FROM Orders"_s).toLongLong(),
                db::scalar(c, u"PRAGMA integrity_check"_s).toString()};
    }

    QTemporaryDir m_dir;
};

// The whole business goes into the file itself: the log a workstation's
// WAL mode keeps beside it holds none of it once the generation is done (a
// business of gigabytes was written twice, into a log as large, before).
TEST_F(GeneratedFile, IsInWalModeWithTheBusinessInTheFileAndItsLogEmpty)
{
    ASSERT_TRUE(m_dir.isValid());
    db::Connection c;
    c.open(file(path()));
    db::ensureSchema(c, app::schema(), app::SchemaVersion);
    gendata::Options o;
    o.scale = gendata::Scale().scaled(0.005);
    gendata::generate(c, o);

    // Still open, as the generator leaves it: the log is what a checkpoint
    // would leave (the last connection closing removes it anyway).
    const QFileInfo log(path() + u"-wal"_s);
    EXPECT_LE(log.exists() ? log.size() : 0, 64 * 1024) << "bytes in the log";
    EXPECT_EQ(db::scalar(c, u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    EXPECT_EQ(db::scalar(c, u"PRAGMA cache_size"_s).toLongLong(), -32768) << "the connection's own cache again";
    c.close();

    const Found f = found();
    EXPECT_GE(f.orders, o.scale.orders);
    EXPECT_EQ(f.integrity, u"ok"_s);
}

// Killed half-way (SIGKILL, while it writes the documents): the next opening
// finds the file as it was before, whole and without a document, and a
// generation run again fills it.
TEST_F(GeneratedFile, AGenerationKilledHalfWayLeavesTheFileAsItWas)
{
    ASSERT_TRUE(m_dir.isValid());
    QProcess gen;
    gen.start(QString::fromUtf8(Generating), {u"--scale"_s, u"0.02"_s, path()});
    ASSERT_TRUE(gen.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    QString said;
    while (!said.contains(u"sales orders, shipments"_s) && gen.state() == QProcess::Running && waited.elapsed() < 120000) {
        gen.waitForReadyRead(100);
        said += QString::fromUtf8(gen.readAllStandardError());
    }
    ASSERT_EQ(gen.state(), QProcess::Running) << "the generation ended before it could be killed: " << said.toStdString();
    ::kill(pid_t(gen.processId()), SIGKILL);
    ASSERT_TRUE(gen.waitForFinished());
    ASSERT_EQ(gen.exitStatus(), QProcess::CrashExit);

    const Found killed = found();
    EXPECT_EQ(killed.orders, 0);
    EXPECT_EQ(killed.integrity, u"ok"_s);

    QProcess again;
    again.start(QString::fromUtf8(Generating), {u"--scale"_s, u"0.02"_s, path()});
    ASSERT_TRUE(again.waitForFinished(300000));
    ASSERT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    const Found generated = found();
    EXPECT_GE(generated.orders, gendata::Scale().scaled(0.02).orders);
    EXPECT_EQ(generated.integrity, u"ok"_s);
}

} // namespace
