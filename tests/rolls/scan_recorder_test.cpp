// The scan recorder that fills the count's scans: each roll serial stored
// once, in the order read, through a busy database, a server that went
// away and a COMMIT whose answer was lost; a SQLite file removed or
// replaced under it takes no more; the program as the scanner runs it.
#include "DocumentTest.h"
#include "RunProgram.h"
#include "ServerRelay.h"
#include "TestDatabase.h"
#include "app/AppSchema.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "rolls/rules/RollCount.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace testing_support;
using namespace rolls;
using namespace Qt::StringLiterals;

namespace {

// What the program said, a line each, without the time it begins with.
QStringList withoutTimes(const QByteArray& text)
{
    static const QRegularExpression time(u"^\\d{1,2}:\\d\\d:\\d\\d [AP]M "_s);
    QStringList out;
    for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts))
        out << QString(line).remove(time);
    return out;
}

using ScanRecorderTest = DocumentTest<>;

// What the recorder tells, one "kind line text" entry each.
struct Told {
    QStringList said;
    std::function<void(const CountScanReport&)> tell()
    {
        return [this](const CountScanReport& r) {
            static const char* const kinds[] = {"not a label", "waiting", "stored", "not stored"};
            said << u"%1 %2 %3"_s.arg(QLatin1String(kinds[int(r.kind)])).arg(r.line).arg(r.text)
                        + (r.reason.isEmpty() ? QString() : u" (%1)"_s.arg(r.reason));
        };
    }
};

// The serials in the count's scans, ascending.
QStringList countScans(db::Connection& c)
{
    db::Query q(c, u"SELECT SN, Deleted FROM InventoryCountRoll ORDER BY SN"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << u"%1/%2"_s.arg(q.toInt64(u"SN"_s)).arg(q.toInt(u"Deleted"_s));
    return rows;
}

TEST_F(ScanRecorderTest, StoresEachRollSerialAndReportsOtherLines)
{
    Told told;
    CountScanRecorder recorder(conn(), told.tell());
    for (const QString& line : u"SN00001234\nsn00000077\n\nPT00000001\nSN12x\n  SN0005  \nhello"_s.split(u'\n'))
        recorder.read(line);
    recorder.finish();
    EXPECT_EQ(recorder.stored(), 3);
    EXPECT_EQ(recorder.notStored(), 0);
    EXPECT_EQ(told.said, (QStringList{u"not a label 4 PT00000001"_s, u"not a label 5 SN12x"_s, u"not a label 7 hello"_s}));
    EXPECT_EQ(countScans(conn()), (QStringList{u"5/0"_s, u"77/0"_s, u"1234/0"_s}));
}

// Another workstation's save that holds the count's scans: on SQLite the
// write lock; on PostgreSQL the table itself, as an upgrade of it would.
void holdCountScans(db::Connection& c)
{
    c.begin();
    if (onPostgres())
        c.execDirect(u"LOCK TABLE InventoryCountRoll IN EXCLUSIVE MODE"_s);
    else
        db::exec(c, u"UPDATE InventoryCountRoll SET Deleted = Deleted"_s);
}

using ScanRecorderBesideASave = OnTwoWorkstations<DocumentTest<>>;

// Serials read while the database is held wait, every later one behind the
// first, and are stored in the order read once it answers, each told; at
// the end of the input the one still held waits as a save waits and is then
// given up, told with the reason.
TEST_F(ScanRecorderBesideASave, SerialsWaitInOrderAndAreStoredOrGivenUp)
{
    conn().setBusyTimeout(300);
    Told told;
    CountScanRecorder recorder(conn(), told.tell());
    recorder.read(u"SN00000001"_s);
    holdCountScans(otherWorkstation());
    recorder.read(u"SN00000002"_s);
    recorder.read(u"hello"_s);
    recorder.read(u"SN00000003"_s);
    recorder.retry();
    EXPECT_TRUE(recorder.waiting());
    otherWorkstation().rollback();
    recorder.read(u"SN00000004"_s); // behind those that wait, though the database answers
    EXPECT_TRUE(recorder.waiting());
    recorder.retry();
    EXPECT_FALSE(recorder.waiting());
    holdCountScans(otherWorkstation());
    recorder.read(u"SN00000005"_s);
    recorder.finish();
    otherWorkstation().rollback();
    EXPECT_EQ(told.said, (QStringList{u"waiting 2 SN00000002"_s, u"not a label 3 hello"_s, u"waiting 4 SN00000003"_s,
                                      u"waiting 5 SN00000004"_s, u"stored 2 SN00000002"_s, u"stored 4 SN00000003"_s,
                                      u"stored 5 SN00000004"_s, u"waiting 6 SN00000005"_s,
                                      u"not stored 6 SN00000005 ("_s + QString::fromLatin1(db::BusyMessage) + u")"_s}));
    EXPECT_EQ(recorder.stored(), 4);
    EXPECT_EQ(recorder.notStored(), 1);
    EXPECT_EQ(countScans(conn()), (QStringList{u"1/0"_s, u"2/0"_s, u"3/0"_s, u"4/0"_s}));
}

// The count's scanner types twenty labels into the recorder at once, four
// of them no roll serial: the sixteen serials are stored, the four lines are
// named with the time they were refused, and the recorder reads on without
// waiting for anyone: no scan is lost.
TEST(ScanRecorder, TwentyQuickScansAreEachStoredOrNamedAsRefused)
{
    const SharedDatabase shared;
    QStringList labels;
    QStringList serials;
    for (int i = 1; i <= 16; ++i) {
        labels << (i % 3 ? u"SN%1"_s : u"sn%1"_s).arg(1000 + i, 8, 10, QChar(u'0'));
        serials << QString::number(1000 + i);
    }
    const QStringList refused = {u"PT00001043"_s, u"SN12x"_s, u"Łódź Textiles"_s, u"Ωμέγα Velvet"_s};
    labels.insert(2, refused[0]);
    labels.insert(7, refused[1]);
    labels.insert(8, refused[2]);
    labels.insert(19, refused[3]);
    ASSERT_EQ(labels.size(), 20);

    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 30000, Channels::Apart,
                                           (labels.join(u'\n') + u'\n').toUtf8());
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
    EXPECT_EQ(recorder.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(recorder.output).trimmed(), u"16 scans stored"_s);
    const QStringList said = QString::fromUtf8(recorder.errors).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), refused.size()) << said.join(u'\n').toStdString();
    static const QRegularExpression time(u"^\\d{1,2}:\\d\\d:\\d\\d [AP]M "_s);
    for (int i = 0; i < refused.size(); ++i) {
        const QRegularExpressionMatch at = time.match(said[i]);
        EXPECT_TRUE(at.hasMatch()) << said[i].toStdString();
        EXPECT_EQ(said[i].mid(at.capturedLength()),
                  u"line %1: not a roll label: %2"_s.arg(labels.indexOf(refused[i]) + 1).arg(refused[i]));
    }

    const std::unique_ptr<db::Connection> c = shared.connect();
    db::Query q(*c, u"SELECT SN FROM InventoryCountRoll WHERE Deleted = 0 ORDER BY SN"_s);
    q.exec();
    QStringList stored;
    while (q.next())
        stored << QString::number(q.toInt64(u"SN"_s));
    EXPECT_EQ(stored, serials);
}

// Another workstation holds the count's scans for 20 s, longer than any
// store waits. One scanner types labels into its recorder before, during
// and after the hold: every serial is stored, those that waited as soon as
// the hold ends, each said with its line. Another types only during the
// hold, and its input ends while the hold lasts: its recorder waits as a
// save waits, then names each serial it could not store and says so in its
// exit status. Neither stops reading or drops a label.
TEST(ScanRecorder, OutlastsADatabaseHeldTwentySeconds)
{
    const SharedDatabase shared;
    std::atomic<bool> held = false, released = false;
    std::atomic<qint64> heldAt = 0;
    QString holderFailure;
    std::thread holder([&] {
        try {
            const std::unique_ptr<db::Connection> c = shared.connect();
            // The labels typed before the hold are stored first.
            const QDeadlineTimer patience(60000);
            while (db::scalar(*c, u"SELECT COUNT(*) FROM InventoryCountRoll"_s).toInt() < 2 && !patience.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            holdCountScans(*c);
            heldAt = QDateTime::currentMSecsSinceEpoch();
            held = true;
            std::this_thread::sleep_for(std::chrono::seconds(20));
            c->rollback();
        } catch (const db::Error& e) {
            holderFailure = e.message();
        }
        held = true;
        released = true;
    });
    const auto joined = qScopeGuard([&] { holder.join(); });
    const auto heldFor = [&](qint64 ms) { return held && QDateTime::currentMSecsSinceEpoch() - heldAt >= ms; };

    ProgramRun cutShort;
    std::thread other([&] {
        cutShort = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 60000, Channels::Apart,
                              {{"SN00000101\nSN00000102\n", [&] { return heldFor(0); }}});
    });
    auto otherJoined = qScopeGuard([&] { other.join(); });
    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {shared.target()}, 60000,
                                           Channels::Apart,
                                           {{"SN00000001\nSN00000002\n", {}},
                                            {"SN00000003\nhello\nSN00000004\n", [&] { return heldFor(0); }},
                                            {"SN00000005\n", [&] { return heldFor(10000); }},
                                            {"SN00000006\nSN00000007\n", [&] { return bool(released); }}});
    ASSERT_TRUE(holderFailure.isEmpty()) << holderFailure.toStdString();
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();

    // Lines 6 and 7 may come before the retry that finds the database
    // answering again: then they wait too, behind the others.
    const QStringList errors = withoutTimes(recorder.errors), output = withoutTimes(recorder.output);
    const QStringList labels = {u"SN00000001"_s, u"SN00000002"_s, u"SN00000003"_s, u"hello"_s,
                                u"SN00000004"_s, u"SN00000005"_s, u"SN00000006"_s, u"SN00000007"_s};
    QStringList waited, stored;
    for (int line : {3, 5, 6, 7, 8}) {
        const QString waits = u"line %1: waiting for the database: %2"_s.arg(line).arg(labels[line - 1]);
        if (line <= 6 || errors.contains(waits)) {
            waited << waits;
            stored << u"line %1: stored: %2"_s.arg(line).arg(labels[line - 1]);
        }
    }
    QStringList expectedErrors = waited;
    expectedErrors.insert(1, u"line 4: not a roll label: hello"_s);
    EXPECT_EQ(errors, expectedErrors);
    EXPECT_EQ(output, stored + QStringList{u"7 scans stored"_s});
    EXPECT_EQ(recorder.exitCode, 1);

    other.join();
    otherJoined.dismiss();
    ASSERT_TRUE(cutShort.ran()) << cutShort.failure.toStdString();
    const QString busy = QString::fromLatin1(db::BusyMessage);
    EXPECT_EQ(withoutTimes(cutShort.errors), (QStringList{u"line 1: waiting for the database: SN00000101"_s,
                                                   u"line 2: waiting for the database: SN00000102"_s,
                                                   u"line 1: not stored (%1): SN00000101"_s.arg(busy),
                                                   u"line 2: not stored (%1): SN00000102"_s.arg(busy)}));
    EXPECT_EQ(withoutTimes(cutShort.output), QStringList{u"0 scans stored"_s});
    EXPECT_EQ(cutShort.exitCode, 3);

    const std::unique_ptr<db::Connection> c = shared.connect();
    EXPECT_EQ(countScans(*c), (QStringList{u"1/0"_s, u"2/0"_s, u"3/0"_s, u"4/0"_s, u"5/0"_s, u"6/0"_s, u"7/0"_s}));
}

// The scanner's program given a SQLite file that is not there refuses it and
// makes none: scans go only into the program's database.
TEST(ScanRecorder, RefusesASQLiteFileThatDoesNotExistAndCreatesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"missing.db"_s);
    const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), {path}, 30000, Channels::Apart, "SN00001234\n");
    ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
    EXPECT_EQ(recorder.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(recorder.errors).trimmed(), u"No database at "_s + path);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Its manual page gives 2 to arguments that cannot be used, whichever way.
TEST(ScanRecorder, ArgumentsThatCannotBeUsedAnswerTwo)
{
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{u"--bogus"_s, u"/tmp/x.db"_s}, 2},
        {{}, 2},
        {{u"/tmp/a.db"_s, u"/tmp/b.db"_s}, 2},
        {{u"--help"_s}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.arguments.join(u' ').toStdString());
        const ProgramRun recorder = runProgram(QStringLiteral(SELVAGE_SCAN_RECORDER), k.arguments, 30000);
        ASSERT_TRUE(recorder.ran()) << recorder.failure.toStdString();
        EXPECT_EQ(recorder.exitCode, k.exitCode);
    }
}

// A label as the scanner types it, and the labels `first` to `last` as
// lines of input.
QString label(int serial)
{
    return u"SN%1"_s.arg(serial, 8, 10, QChar(u'0'));
}
QByteArray typed(int first, int last)
{
    QByteArray lines;
    for (int serial = first; serial <= last; ++serial)
        lines += label(serial).toLatin1() + '\n';
    return lines;
}
// The count's scans of the serials `first` to `last`, as countScans lists them.
QStringList scansOf(int first, int last)
{
    QStringList rows;
    for (int serial = first; serial <= last; ++serial)
        rows << u"%1/0"_s.arg(serial);
    return rows;
}

// The program's database on a PostgreSQL server of the test's own, which
// the test stops and starts again (a SQLite file has no server to lose).
std::unique_ptr<db::Connection> programDatabaseOn(const OwnPostgresServer& server)
{
    auto c = std::make_unique<db::Connection>();
    c->open(server.settings());
    db::ensureSchema(*c, app::schema(), app::SchemaVersion);
    return c;
}

// The server stops while the scanner types on, and starts again: the
// labels read meanwhile wait, each said, and are stored in the order read
// once it answers, before those typed after; every label is stored once.
TEST_ON(PostgreSQLOnly, ScanRecorder, LabelsReadWhileTheServerIsDownAreStoredInOrderOnceItIsBack)
{
    OwnPostgresServer server;
    const std::unique_ptr<db::Connection> c = programDatabaseOn(server);
    bool halted = false, resumed = false;
    StartedProgram recorder(QStringLiteral(SELVAGE_SCAN_RECORDER), {server.connectionText()}, Channels::Apart,
                            {{typed(1, 3), {}},
                             {typed(4, 7), [&] { return halted; }},
                             {typed(8, 10), [&] { return resumed; }}});
    ASSERT_TRUE(recorder.waitUntil([&](const ProgramRun&) { return countScans(*c).size() == 3; }, 30000));
    server.halt();
    halted = true;
    ASSERT_TRUE(recorder.waitUntil([](const ProgramRun& r) { return r.errors.contains("line 7: waiting"); }, 30000));
    server.resume();
    ASSERT_TRUE(recorder.waitUntil([](const ProgramRun& r) { return r.output.contains("line 7: stored"); }, 30000));
    resumed = true;
    const ProgramRun run = recorder.finish(60000);
    ASSERT_TRUE(run.ran()) << run.failure.toStdString();

    QStringList waited, stored;
    for (int line = 4; line <= 7; ++line) {
        waited << u"line %1: waiting for the database: %2"_s.arg(line).arg(label(line));
        stored << u"line %1: stored: %2"_s.arg(line).arg(label(line));
    }
    EXPECT_EQ(withoutTimes(run.errors), waited);
    EXPECT_EQ(withoutTimes(run.output), stored + QStringList{u"10 scans stored"_s});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(countScans(*programDatabaseOn(server)), scansOf(1, 10));
}

// At the end of the input, serials waiting for a server gone away wait as a
// save waits: they are stored when it answers within the connection's busy
// time-out, and otherwise each is named with the reason.
TEST_ON(PostgreSQLOnly, ScanRecorder, AtTheEndOfItsInputItWaitsForTheServerAsASaveWaits)
{
    OwnPostgresServer server;
    const std::unique_ptr<db::Connection> c = programDatabaseOn(server);
    Told told;
    CountScanRecorder recorder(*c, told.tell());
    recorder.read(label(1));

    c->setBusyTimeout(60000);
    server.halt();
    recorder.read(label(2));
    recorder.read(label(3));
    QString resumeFailure;
    std::thread back([&] {
        try {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            server.resume();
        } catch (const db::Error& e) {
            resumeFailure = e.message();
        }
    });
    recorder.finish();
    back.join();
    ASSERT_TRUE(resumeFailure.isEmpty()) << resumeFailure.toStdString();

    c->setBusyTimeout(1000);
    server.halt();
    recorder.read(label(4));
    recorder.finish();
    server.resume();

    ASSERT_EQ(told.said.size(), 6) << told.said.join(u'\n').toStdString();
    EXPECT_EQ(told.said.first(5), (QStringList{u"waiting 2 SN00000002"_s, u"waiting 3 SN00000003"_s,
                                               u"stored 2 SN00000002"_s, u"stored 3 SN00000003"_s,
                                               u"waiting 4 SN00000004"_s}));
    EXPECT_TRUE(told.said[5].startsWith(
        u"not stored 4 SN00000004 (The connection to the database was lost and cannot be made again: "_s))
        << told.said[5].toStdString();
    EXPECT_EQ(recorder.stored(), 3);
    EXPECT_EQ(recorder.notStored(), 1);
    EXPECT_EQ(countScans(*c), scansOf(1, 3));
}

// At the end of the input a serial held up by another workstation's save
// waits as a save waits, and is stored once that save ends.
TEST(ScanRecorder, AtTheEndOfItsInputItWaitsForABusyDatabaseAsASaveWaits)
{
    const SharedDatabase shared;
    std::atomic<bool> held = false, finishing = false;
    QString holderFailure;
    std::thread holder([&] {
        try {
            const std::unique_ptr<db::Connection> other = shared.connect();
            holdCountScans(*other);
            held = true;
            while (!finishing)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            other->rollback();
        } catch (const db::Error& e) {
            holderFailure = e.message();
            held = true;
        }
    });
    const auto joined = qScopeGuard([&] {
        finishing = true;
        holder.join();
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(holderFailure.isEmpty()) << holderFailure.toStdString();

    const std::unique_ptr<db::Connection> c = shared.connect();
    Told told;
    CountScanRecorder recorder(*c, told.tell());
    recorder.read(label(1));
    finishing = true;
    recorder.finish();
    EXPECT_EQ(told.said, (QStringList{u"waiting 1 SN00000001"_s, u"stored 1 SN00000001"_s}));
    EXPECT_EQ(countScans(*c), scansOf(1, 1));
}

// The connection is cut as the server answers a scan's COMMIT: the scan is
// stored, and the recorder cannot know it. Connected again, it asks the
// server whether that transaction committed, and does not store the scan a
// second time; the next one goes on behind it.
TEST_F_ON(PostgreSQLOnly, ScanRecorderTest, AScanWhoseCommitLostItsAnswerIsStoredOnce)
{
    ServerRelay cutter(conn().settings().port ? conn().settings().port : 5432);
    ASSERT_NE(cutter.port(), 0);
    db::ConnectionSettings through = conn().settings();
    through.server = u"127.0.0.1"_s;
    through.port = cutter.port();
    db::Connection c;
    c.open(through);
    Told told;
    CountScanRecorder recorder(c, told.tell());
    recorder.read(label(1));
    cutter.cutAtNextCommit();
    recorder.read(label(2));
    EXPECT_TRUE(cutter.cut());
    recorder.read(label(3));
    recorder.finish();
    EXPECT_EQ(told.said, (QStringList{u"waiting 2 SN00000002"_s, u"waiting 3 SN00000003"_s, u"stored 2 SN00000002"_s,
                                      u"stored 3 SN00000003"_s}));
    EXPECT_EQ(recorder.stored(), 3);
    EXPECT_EQ(countScans(conn()), scansOf(1, 3));
}

// The SQLite file removed or replaced under the recorder: SQLite goes on
// writing into the file it opened, which nobody opens again. The scan
// whose store found it gone and every one after are named as not stored.
TEST_ON(SQLiteOnly, ScanRecorder, NoScanIsStoredOnceItsFileIsRemovedOrReplaced)
{
    enum class Way { Removed, Replaced, RemovedAsAScanIsStored };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"removed", Way::Removed},
        {"replaced by a copy, as a restore does", Way::Replaced},
        {"removed as a scan is stored", Way::RemovedAsAScanIsStored},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const SharedDatabase shared;
        const QString path = shared.settings().database;
        const std::unique_ptr<db::Connection> c = shared.connect();
        // Nothing is written once the file is found gone: its -wal file,
        // where the scans would go, may be the one of the file put in its place.
        int inserts = 0;
        c->watchStatements([&](const db::BoundStatement& s) {
            if (!s.sql.startsWith(u"INSERT INTO InventoryCountRoll"_s))
                return;
            ++inserts;
            if (k.way == Way::RemovedAsAScanIsStored && inserts == 2)
                QFile::remove(path);
        });
        Told told;
        CountScanRecorder recorder(*c, told.tell());
        recorder.read(label(1));
        switch (k.way) {
        case Way::Removed:
            ASSERT_TRUE(QFile::remove(path));
            break;
        case Way::Replaced:
            ASSERT_TRUE(QFile::copy(path, path + u".copy"_s));
            ASSERT_EQ(::rename(QFile::encodeName(path + u".copy"_s).constData(), QFile::encodeName(path).constData()), 0);
            break;
        case Way::RemovedAsAScanIsStored:
            break;
        }
        recorder.read(label(2));
        recorder.read(label(3));
        recorder.finish();
        const QString gone = u"The database file %1 was removed, moved or replaced: no more scans are stored."_s.arg(
            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        EXPECT_EQ(told.said, (QStringList{u"not stored 2 SN00000002 (%1)"_s.arg(gone), u"not stored 3 SN00000003 (%1)"_s.arg(gone)}));
        EXPECT_EQ(recorder.stored(), 1);
        EXPECT_EQ(recorder.notStored(), 2);
        EXPECT_EQ(inserts, k.way == Way::RemovedAsAScanIsStored ? 2 : 1);
    }
}

} // namespace
