#pragma once

#include "RunProgram.h"
#include "TestRun.h"
#include "platform/transfer/Transfer.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace testing_support {

// An FTP server of the test's own on 127.0.0.1 (tests/support/ftp_server.py:
// pyftpdlib under /usr/bin/python3), on a free port, serving a temporary
// folder to one user; stopped and removed with the object. Tls: FTP over
// explicit TLS with a self-signed certificate the server makes, which
// certificate() names for the client to trust. A throttle slows the data to
// that many bytes a second.
class LoopbackFtpServer {
public:
    enum class Mode { Plain, Tls };
    static constexpr auto User = "partner";
    static constexpr auto Password = "pa55:w0rd";

    explicit LoopbackFtpServer(Mode mode = Mode::Plain, int throttleBytesPerSecond = 0);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Whether it serves; else why not.
    bool running() const { return m_port != 0; }
    const QString& failure() const { return m_failure; }

    int port() const { return m_port; }
    // The folder it serves (the user's root).
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    // Tls: the certificate the client trusts.
    QString certificate() const;
    // Its root folder's address ("ftp://127.0.0.1:port/", or ftps://) with
    // the user and password, and short time-outs.
    transfer::Endpoint endpoint() const;

    // A file in its root, as a client will find it.
    void put(const QString& name, const QByteArray& bytes) const;
    QByteArray fileBytes(const QString& name) const;

private:
    Mode m_mode;
    QTemporaryDir m_dir;
    std::optional<StartedProgram> m_server; // killed with the object
    int m_port = 0;
    QString m_failure;
};

} // namespace testing_support

// Skips the test when the server did not start, saying why; fails it in CI.
#define REQUIRE_SERVER(server)                                                                                          \
    do {                                                                                                                \
        if (!(server).running()) {                                                                                      \
            if (::testing_support::inCi())                                                                              \
                FAIL() << "The loopback FTP server did not start: " << (server).failure().toStdString();                \
            GTEST_SKIP() << "The loopback FTP server did not start: " << (server).failure().toStdString();              \
        }                                                                                                               \
    } while (false)
