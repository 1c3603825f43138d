#include "TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// A server of the test's own serves SSL with a certificate made for it. The
// connection text's SSLMode and SSLRootCert decide whether the password and
// everything after it cross the network encrypted, and to which server:
// libpq's default encrypts whenever the server can, so only the modes that
// refuse (or decline) show that the text reached the driver.
// (A SQLite file is reached through no network.)
TEST_ON(PostgreSQLOnly, EncryptedConnection, SslModeAndTheRootCertificateDecideHowTheServerIsReached)
{
    const OwnPostgresServer server(OwnPostgresServer::Ssl::On);
    const QTemporaryDir elsewhere;
    const QString wrongRoot = OwnPostgresServer::otherAuthority(elsewhere.path());
    const QString missingRoot = elsewhere.filePath(u"none/root.crt"_s);
    struct Case {
        const char* name;
        QString clauses;
        bool encrypted;
        QString refusal; // what the refusal says, after "Cannot open the database …: "
    };
    const Case cases[] = {
        {"declined", u"SSLMode=disable;"_s, false, {}},
        {"required", u"SSLMode=require;"_s, true, {}},
        {"the server's certificate checked", u"sslmode=Verify-Full;sslrootcert=%1;"_s.arg(server.rootCertificate()), true, {}},
        {"another authority trusted", u"SSLMode=verify-full;SSLRootCert=%1;"_s.arg(wrongRoot), false,
         u"certificate verify failed. The server's certificate is not signed by the authority of %1 (SSLRootCert)."_s.arg(wrongRoot)},
        {"no root certificate there", u"SSLMode=verify-full;SSLRootCert=%1;"_s.arg(missingRoot), false,
         u"root certificate file \"%1\" does not exist"_s.arg(missingRoot)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QString error;
        const auto settings = db::ConnectionSettings::parse(db::withPasswordClause(server.connectionText() + k.clauses), &error);
        ASSERT_TRUE(settings.has_value()) << error.toStdString();
        db::Connection c;
        try {
            c.open(*settings);
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(u"Cannot open the database %1: "_s.arg(settings->describe()))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(k.refusal) && !k.refusal.isEmpty()) << e.message().toStdString();
            continue;
        }
        EXPECT_TRUE(k.refusal.isEmpty()) << "opened";
        EXPECT_EQ(db::scalar(c, u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"_s).toBool(), k.encrypted);
    }
}

} // namespace
