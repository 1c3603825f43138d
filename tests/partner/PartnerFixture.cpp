/*
 * Runs a partner test against a settings folder of its own: XDG_CONFIG_HOME points at a temporary
 * directory, where partner.conf is written and which also holds the folder for the partner files.
 * Set-up starts with the base fixture and then signs the clerk in; tear-down ends transfers and
 * windows before the variable is restored and the base is torn down.
 */
#include "PartnerFixture.h"

#include "LoopbackFtpServer.h"
#include "partner/frmZuroveDataTxfr.h"
#include "platform/db/Query.h"
#include "platform/transfer/Job.h"
#include "platform/ui/Workspace.h"
#include "shell/PermissionNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace testing_support {

void PartnerTest::SetUp()
{
    DocumentTest::SetUp();
    signIn({QString::fromLatin1(perm::OrderEntry)});
    m_configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    QDir().mkpath(QDir(m_dir.path()).filePath(QStringLiteral("selvage")));
}

void PartnerTest::TearDown()
{
    finishTransfers();
    ui::Workspace::closeAll();
    // Closed windows may be waiting for a deferred delete; no event loop runs here to carry it
    // out, so those deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_configHome.reset();
    DocumentTest::TearDown();
}

partner::frmZuroveDataTxfr* PartnerTest::open() { return ui::Workspace::open<partner::frmZuroveDataTxfr>().first; }

void PartnerTest::writePartnerConf(const QString& settings, QFileDevice::Permissions permissions)
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("selvage/partner.conf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((settings + QStringLiteral("\nFolder = ") + filesFolder() + u'\n').toUtf8());
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

void PartnerTest::connectTo(const LoopbackFtpServer& server, const QString& password)
{
    const transfer::Endpoint e = server.endpoint();
    // An empty password stands for the server's own; a test passes another to have the sign-in
    // refused.
    writePartnerConf(QStringLiteral("# the test's server\nUrl = %1\nUser = %2\nPassword = %3\nCaFile = %4")
                         .arg(e.url, e.user, password.isEmpty() ? e.password : password, e.caFile));
}

QString PartnerTest::filesFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("files")); }

QByteArray PartnerTest::fileBytes(const QString& path) const
{
    QFile f(path);
    // A file that cannot be opened reads as (missing), which keeps it apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void PartnerTest::finishTransfers()
{
    transfer::waitForRunning();
    QCoreApplication::processEvents();
}

int PartnerTest::scalarInt(const QString& sql, std::initializer_list<QVariant> values)
{
    return db::scalar(conn(), sql, values).toInt();
}

} // namespace testing_support
