#pragma once

#include "DocumentTest.h"
#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestGuards.h"
#include "TestWorkspace.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace partner {
class frmZuroveDataTxfr;
}

namespace testing_support {

class LoopbackFtpServer;

// The partner exchange on a fresh database with a clerk holding "Order
// Entry" (what the window and its actions require) signed in, the
// fixed clock (15 March 2026), a workspace for the window and a settings
// folder of the test's own ($XDG_CONFIG_HOME), which holds no partner.conf
// until the test writes one.
class PartnerTest : public DocumentTest<ProgramTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The one transfer window, opened as the menu opens it.
    partner::frmZuroveDataTxfr* open();

    // partner.conf in the user's settings folder, owner-only unless told
    // otherwise; Folder is filesFolder().
    void writePartnerConf(const QString& settings,
                          QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // partner.conf for the server's account.
    void connectTo(const LoopbackFtpServer& server, const QString& password = {});
    // Where partner.conf sends the partner files.
    QString filesFolder() const;
    QByteArray fileBytes(const QString& path) const;

    // Lets every transfer started end and delivers what it hands back.
    static void finishTransfers();

    int scalarInt(const QString& sql, std::initializer_list<QVariant> values = {});

    TestWorkspace workspace;

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_configHome;
};

} // namespace testing_support
