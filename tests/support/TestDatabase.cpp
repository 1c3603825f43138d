#include "TestDatabase.h"

#include "app/AppSchema.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <thread>

namespace testing_support {

namespace {

QStringList& createdSchemas()
{
    static QStringList names;
    return names;
}

QString newSchemaName()
{
    static int counter = 0;
    const QString name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    createdSchemas() << name;
    return name;
}

db::ConnectionSettings postgresSettings(const QString& schema)
{
    QString error;
    auto settings = db::ConnectionSettings::parse(db::withPasswordClause(qEnvironmentVariable("SELVAGE_TEST_PG")), &error);
    if (!settings)
        throw db::Error(QStringLiteral("SELVAGE_TEST_PG: ") + error);
    settings->schema = schema;
    return *settings;
}

// Drops the PostgreSQL schemas this process made when the tests end.
class SchemaCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!onPostgres() || createdSchemas().isEmpty())
            return;
        db::Connection c;
        c.open(postgresSettings({}));
        for (const QString& s : createdSchemas())
            c.execDirect(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
    }
};

[[maybe_unused]] ::testing::Environment* const g_cleanup = ::testing::AddGlobalTestEnvironment(new SchemaCleanup);

} // namespace

bool onPostgres()
{
    return !qEnvironmentVariable("SELVAGE_TEST_PG").isEmpty();
}

db::ConnectionSettings blankDatabaseSettings()
{
    if (onPostgres())
        return postgresSettings(newSchemaName());
    db::ConnectionSettings settings;
    settings.driver = db::Driver::SQLite;
    settings.database = QStringLiteral(":memory:");
    return settings;
}

std::unique_ptr<db::Connection> openProgramDatabase()
{
    static QString sharedSchema;
    auto c = std::make_unique<db::Connection>();
    if (onPostgres()) {
        const bool fresh = sharedSchema.isEmpty();
        if (fresh)
            sharedSchema = newSchemaName();
        c->open(postgresSettings(sharedSchema));
        if (fresh)
            db::ensureSchema(*c, app::schema(), app::SchemaVersion);
        else
            db::resetData(*c, app::schema());
    } else {
        c->open(blankDatabaseSettings());
        db::ensureSchema(*c, app::schema(), app::SchemaVersion);
    }
    return c;
}

SharedDatabase::SharedDatabase() : m_settings(blankDatabaseSettings())
{
    if (m_settings.driver == db::Driver::SQLite)
        m_settings.database = m_dir.filePath(QStringLiteral("shared.db"));
    db::ensureSchema(*connect(), app::schema(), app::SchemaVersion);
}

std::unique_ptr<db::Connection> SharedDatabase::connect() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(m_settings);
    return c;
}

void runAsWorkstations(const SharedDatabase& shared, const std::vector<std::function<void(db::Connection&)>>& work)
{
    std::vector<QString> failures(work.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < work.size(); ++i)
        threads.emplace_back([&, i] {
            try {
                // A connection belongs to the thread that opened it.
                const auto c = shared.connect();
                work[i](*c);
            } catch (const std::exception& e) {
                failures[i] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < work.size(); ++i)
        EXPECT_TRUE(failures[i].isEmpty()) << "workstation " << i + 1 << ": " << failures[i].toStdString();
}

OwnPostgresServer::OwnPostgresServer()
{
    // Run as root, the server belongs to the postgres user, who must reach its folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    try {
        m_connectionText = run(QStringLiteral("start")).trimmed();
    } catch (const db::Error& e) {
        m_failure = e.message();
    }
}

OwnPostgresServer::~OwnPostgresServer()
{
    try {
        run(QStringLiteral("stop"));
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

db::ConnectionSettings OwnPostgresServer::settings() const
{
    if (!m_failure.isEmpty())
        throw db::Error(m_failure);
    return *db::ConnectionSettings::parse(db::withPasswordClause(m_connectionText));
}

void OwnPostgresServer::halt()
{
    run(QStringLiteral("halt"));
}

void OwnPostgresServer::resume()
{
    run(QStringLiteral("resume"));
}

QString OwnPostgresServer::run(const QString& command) const
{
    const QString script = QStringLiteral(SELVAGE_SOURCE_DIR "/tools/pg-test-server.sh");
    QProcess p;
    p.start(QStringLiteral("bash"), {script, command, m_dir.filePath(QStringLiteral("cluster"))});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw db::Error(QStringLiteral("%1 %2 failed: %3").arg(script, command, QString::fromUtf8(p.readAllStandardError())));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString testOutputDir()
{
    QString dir = qEnvironmentVariable("SELVAGE_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("selvage-test-output"));
    QDir().mkpath(dir);
    return dir;
}

void DbTest::SetUp()
{
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    m_conn = openDatabase();
}

void DbTest::TearDown()
{
    m_conn.reset();
    core::Clock::set({});
}

} // namespace testing_support
