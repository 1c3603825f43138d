// File transfers over FTP and FTPS against a loopback server the tests
// start: uploads arrive byte for byte, a download is never seen half-done,
// and every failure is an outcome with words, never a crash or a hang.
#include "LoopbackFtpServer.h"
#include "QtPrinters.h"
#include "platform/transfer/Job.h"
#include "platform/transfer/Transfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using transfer::Outcome;

namespace {

// Bytes no text conversion leaves alone: CR LF, a lone LF, NUL, high bytes.
QByteArray awkwardBytes(int size)
{
    // The length 4 is given because the literal starts with NUL and would otherwise be read as
    // empty.
    QByteArray b = "PO,LINE\r\n1,\"a\nb\"\r\n"_ba + QByteArray("\0\xff\xfe\x80", 4);
    // The fixed start is 22 bytes long, so the first byte added is 22 * 7 % 256 = 154. As 7 and
    // 256 share no factor, every byte value turns up within any 256 added bytes.
    while (b.size() < size)
        b += char(b.size() * 7 % 256);
    // Cuts the fixed start when fewer than 22 bytes are asked for.
    return b.left(size);
}

// A failed ASSERT leaves only this helper, and the calling test goes on. Opening with WriteOnly
// empties an existing file first, and the bytes are flushed when f is destroyed on return, so a
// transfer started afterwards reads the whole file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text tells a file that cannot be opened from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// GoogleTest builds a new fixture for each test, so each has its own directory, removed with its
// files at the end.
class Transfers : public ::testing::Test {
protected:
    // Only composes the path; nothing is created there.
    QString local(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(Transfers, UploadsAndDownloadsKeepEveryByteOverFtpAndFtps)
{
    for (const auto mode : {LoopbackFtpServer::Mode::Plain, LoopbackFtpServer::Mode::Tls}) {
        const bool tls = mode == LoopbackFtpServer::Mode::Tls;
        SCOPED_TRACE(tls ? "FTPS" : "FTP");
        LoopbackFtpServer server(mode);
        REQUIRE_SERVER(server);
        const QByteArray bytes = awkwardBytes(70000);
        const QString sent = local(u"Vendor_to_zurove_05-Nov-2014.csv"_s);
        writeFile(sent, bytes);

        transfer::Result r = transfer::upload(server.endpoint(), sent);
        EXPECT_EQ(r.outcome, Outcome::Done) << r.message.toStdString();
        // The upload is given no remote name: the file arrives under the last part of its local
        // path.
        EXPECT_EQ(server.fileBytes(u"Vendor_to_zurove_05-Nov-2014.csv"_s), bytes);
        // A second send replaces the file.
        writeFile(sent, "shorter"_ba);
        EXPECT_EQ(transfer::upload(server.endpoint(), sent).outcome, Outcome::Done);
        // Seven bytes replace 70000, so a tail left from the first upload would show here.
        EXPECT_EQ(server.fileBytes(u"Vendor_to_zurove_05-Nov-2014.csv"_s), "shorter"_ba);

        server.put(u"Zurove_to_vendor_05-Jan-2015.csv"_s, bytes);
        // Both passes share one directory; a name for each mode keeps the second from finding the
        // first one's file.
        const QString fetched = local(tls ? u"secure.csv"_s : u"plain.csv"_s);
        r = transfer::download(server.endpoint(), u"Zurove_to_vendor_05-Jan-2015.csv"_s, fetched);
        EXPECT_EQ(r.outcome, Outcome::Done) << r.message.toStdString();
        EXPECT_EQ(readFile(fetched), bytes);
        EXPECT_FALSE(QFile::exists(fetched + u".part"_s));
    }
}

TEST_F(Transfers, FtpsTrustsOnlyTheCertificateItIsGiven)
{
    LoopbackFtpServer server(LoopbackFtpServer::Mode::Tls);
    REQUIRE_SERVER(server);
    server.put(u"orders.csv"_s, "1,2\r\n"_ba);
    // A copy that differs from the working endpoint only in its certificate file, so the failure
    // comes from that alone.
    transfer::Endpoint untrusting = server.endpoint();
    untrusting.caFile.clear(); // the system's certificates do not know the server's
    const transfer::Result r = transfer::download(untrusting, u"orders.csv"_s, local(u"orders.csv"_s));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains(u"certificate"_s, Qt::CaseInsensitive)) << r.message.toStdString();
    EXPECT_FALSE(QFile::exists(local(u"orders.csv"_s)));
    EXPECT_FALSE(QFile::exists(local(u"orders.csv.part"_s)));
}

TEST_F(Transfers, ADownloadIsInPlaceOnlyOnceItIsComplete)
{
    // Throttled: the server pauses about two seconds after 10 kB.
    LoopbackFtpServer server(LoopbackFtpServer::Mode::Plain, 5000);
    REQUIRE_SERVER(server);
    // More than the 10 kB after which the server pauses, so the pause falls inside the download.
    const QByteArray bytes = awkwardBytes(12000);
    server.put(u"slow.csv"_s, bytes);
    const QString target = local(u"slow.csv"_s);
    writeFile(target, "yesterday's"_ba);

    // While it runs, the bytes go to the .part file and the target is the old one.
    const transfer::Endpoint from = server.endpoint();
    // The work refers to from and target by reference, so both must outlive the job.
    const auto job = transfer::Job::start([&] { return transfer::download(from, u"slow.csv"_s, target); });
    // Bounded to 100 rounds: a download that never creates its .part file fails the checks below
    // instead of looping for ever.
    for (int i = 0; i < 100 && !QFile::exists(target + u".part"_s); ++i)
        job->waitFor(20);
    // Shows that the two checks after it look at a download still under way.
    EXPECT_FALSE(job->finished());
    EXPECT_TRUE(QFile::exists(target + u".part"_s));
    EXPECT_EQ(readFile(target), "yesterday's"_ba);
    ASSERT_TRUE(job->waitFor(30000));
    EXPECT_EQ(job->result().outcome, Outcome::Done) << job->result().message.toStdString();
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_FALSE(QFile::exists(target + u".part"_s));

    // Cut off half-way by its time-out: nothing new in place, no .part left.
    transfer::Endpoint hurried = server.endpoint();
    // One second is shorter than the server's pause of about two, so this download cannot
    // complete.
    hurried.totalSeconds = 1;
    // A name not used before, so a file found under it could only come from the download that was
    // cut off.
    const QString cut = local(u"cut.csv"_s);
    const transfer::Result r = transfer::download(hurried, u"slow.csv"_s, cut);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_FALSE(QFile::exists(cut + u".part"_s));
}

TEST_F(Transfers, AMissingFileAWrongPasswordAndAnUnknownAddressAreOutcomesWithWords)
{
    LoopbackFtpServer server;
    REQUIRE_SERVER(server);
    const QString target = local(u"none.csv"_s);

    // This name was never put on the server, and the outcome is its own value, apart from Failed.
    transfer::Result r = transfer::download(server.endpoint(), u"Zurove_to_vendor_01-Jan-2015.csv"_s, target);
    EXPECT_EQ(r.outcome, Outcome::NoSuchFile);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + u".part"_s));

    transfer::Endpoint wrong = server.endpoint();
    wrong.password = u"guess"_s;
    // The file does exist, which leaves the password as the only reason to fail.
    server.put(u"there.csv"_s, "x"_ba);
    r = transfer::download(wrong, u"there.csv"_s, target);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains(u"there.csv"_s)) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(u"guess"_s)) << "the password never shows";
    EXPECT_FALSE(QFile::exists(target));
    // The target now serves as the source of an upload, hence none.csv in the message and on the
    // server.
    writeFile(target, "data"_ba);
    r = transfer::upload(wrong, target);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains(u"none.csv"_s)) << r.message.toStdString();
    EXPECT_TRUE(server.fileBytes(u"none.csv"_s).isEmpty());

    transfer::Endpoint web = server.endpoint();
    // An address of a scheme that transfers do not take; the message lists those they do.
    web.url = u"https://127.0.0.1/"_s;
    r = transfer::upload(web, target);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains(u"ftp://, ftps:// or sftp://"_s)) << r.message.toStdString();

    // Here the local source is missing, and that too is reported as an outcome.
    r = transfer::upload(server.endpoint(), local(u"never-written.csv"_s));
    EXPECT_EQ(r.outcome, Outcome::Failed);
}

TEST_F(Transfers, AJobRunsOffTheCallingThreadAndHandsItsResultBackThroughTheEventLoop)
{
    std::thread::id ranOn;
    std::thread::id doneOn;
    transfer::Result delivered;
    // The first function is the work, run on another thread; the second receives its result on the
    // thread that started the job. Both write to locals by reference, so the test has to see both
    // through before it returns.
    const auto job = transfer::Job::start(
        [&] {
            ranOn = std::this_thread::get_id();
            return transfer::Result{Outcome::Failed, u"refused"_s};
        },
        [&](const transfer::Result& r) {
            doneOn = std::this_thread::get_id();
            delivered = r;
        });
    // Waits for the work to end but does not deliver the result, which stays queued for the event
    // loop.
    transfer::waitForRunning();
    EXPECT_TRUE(job->finished());
    EXPECT_FALSE(transfer::anyRunning());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(delivered.message.isEmpty()) << "not before the event loop runs";
    // Runs the queued delivery on this thread; without it the second function would not have been
    // called by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(doneOn, std::this_thread::get_id());
    EXPECT_EQ(delivered.message, u"refused"_s);
    // The job still holds its result after handing it over.
    EXPECT_EQ(job->result().outcome, Outcome::Failed);
}

} // namespace
