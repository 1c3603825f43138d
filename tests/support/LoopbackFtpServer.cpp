#include "LoopbackFtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

namespace {

// The interpreter of the Debian package python3 (pulled in by python3-pyftpdlib).
const QString Python = QStringLiteral("/usr/bin/python3");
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
    // Its log would fill a pipe nobody reads while a transfer blocks the test.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(Python, args);
    if (!m_process.waitForStarted(StartMs)) {
        m_failure = Python + QStringLiteral(" did not start: ") + m_process.errorString();
        return;
    }
    while (!m_process.canReadLine() && m_process.waitForReadyRead(StartMs)) {
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    bool isNumber = false;
    const int port = line.toInt(&isNumber);
    if (!isNumber) {
        m_failure = line.isEmpty() ? QStringLiteral("it said nothing within %1 s").arg(StartMs / 1000) : line;
        return;
    }
    m_port = port;
}

LoopbackFtpServer::~LoopbackFtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
