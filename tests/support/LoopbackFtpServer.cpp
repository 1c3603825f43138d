/*
 * Runs an FTP server script as a child process and gives tests what they need to reach it. The
 * constructor prepares the folder, starts the script and waits for the port number it prints; the
 * port is stored last, so a failure at any step leaves it 0 and running() false, with the reason
 * in failure(). put and fileBytes work on the served folder directly, without going through FTP.
 */
#include "LoopbackFtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

namespace {

// The interpreter of the Debian package python3 (pulled in by python3-pyftpdlib).
const QString Python = QStringLiteral("/usr/bin/python3");
// The longest wait for the server's first line, in milliseconds.
constexpr int StartMs = 20000;

} // namespace

LoopbackFtpServer::LoopbackFtpServer(Mode mode, int throttleBytesPerSecond) : m_mode(mode)
{
    if (!m_dir.isValid() || !QDir().mkpath(root())) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    if (!QFileInfo::exists(Python)) {
        m_failure = Python + QStringLiteral(" is missing (Debian package python3)");
        return;
    }
    QStringList args{QStringLiteral(SELVAGE_SOURCE_DIR "/tests/support/ftp_server.py"),
                     QStringLiteral("--root"), root(),
                     QStringLiteral("--user"), QString::fromLatin1(User),
                     QStringLiteral("--password"), QString::fromLatin1(Password)};
    if (mode == Mode::Tls)
        args << QStringLiteral("--tls") << m_dir.path();
    if (throttleBytesPerSecond > 0)
        args << QStringLiteral("--throttle") << QString::number(throttleBytesPerSecond);
    // Its first line is its port. It logs errors only: the few lines a pipe
    // holds while nobody reads it during a transfer.
    QElapsedTimer waited;
    // Started before the program, so the time it takes to start counts towards the limit.
    waited.start();
    m_server.emplace(Python, args);
    QByteArray output;
    const bool said = m_server->waitUntil(
        [&](const ProgramRun& sofar) {
            output = sofar.output;
            return output.contains('\n');
        },
        StartMs);
    bool isNumber = false;
    // Output of "40123\n" gives port 40123. Without a full line, or with a line that is no number,
    // isNumber stays false and the start counts as failed.
    const int port = said ? output.left(output.indexOf('\n')).trimmed().toInt(&isNumber) : 0;
    if (!isNumber) {
        // Measured before finish, which could add time of its own. The reason is then picked from
        // the most telling down: the program's own words, the time limit, a program that could not
        // be run, and last its exit status.
        const bool late = waited.elapsed() >= StartMs;
        const ProgramRun run = m_server->finish(0);
        const QString words = QString::fromUtf8(run.output + run.errors).trimmed();
        m_failure = !words.isEmpty() ? words
            : late                   ? QStringLiteral("it said nothing within %1 s").arg(StartMs / 1000)
            : !run.ran()             ? run.failure
                                     : QStringLiteral("it ended at once with status %1").arg(run.exitCode);
        m_server.reset();
        return;
    }
    m_port = port;
}

// m_server is declared after m_dir and so destroyed before it: the server is gone when its folder
// is removed.
LoopbackFtpServer::~LoopbackFtpServer() = default;

QString LoopbackFtpServer::certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

transfer::Endpoint LoopbackFtpServer::endpoint() const
{
    transfer::Endpoint e;
    e.url = QStringLiteral("%1://127.0.0.1:%2/").arg(m_mode == Mode::Tls ? QStringLiteral("ftps") : QStringLiteral("ftp")).arg(m_port);
    e.user = QString::fromLatin1(User);
    e.password = QString::fromLatin1(Password);
    if (m_mode == Mode::Tls)
        e.caFile = certificate();
    e.connectSeconds = 10;
    e.stallSeconds = 10;
    e.totalSeconds = 60;
    return e;
}

void LoopbackFtpServer::put(const QString& name, const QByteArray& bytes) const
{
    QFile f(QDir(root()).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray LoopbackFtpServer::fileBytes(const QString& name) const
{
    QFile f(QDir(root()).filePath(name));
    // A file that cannot be opened gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
