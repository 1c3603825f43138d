#include "TestDatabase.h"

#include "app/AppSchema.h"
#include "platform/core/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdlib>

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
    m_conn = openProgramDatabase();
}

void DbTest::TearDown()
{
    m_conn.reset();
    core::Clock::set({});
}

} // namespace testing_support
